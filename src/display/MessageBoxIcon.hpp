#pragma once

namespace lorvane::display {

/// The icons of the message box: the frame labels of its `mcIcons` clip.
struct MessageBoxIcon {
    static constexpr const char* NONE = "None";
    static constexpr const char* QUESTION = "Question";
    static constexpr const char* EXCLAMATION = "Exclamation";
    static constexpr const char* ERROR = "Error";
    static constexpr const char* INFORMATION = "Information";
};

}  // namespace lorvane::display
