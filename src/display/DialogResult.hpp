#pragma once

namespace lorvane::display {

/// The labels of the message box's buttons, which are also their names and the `result` of the
/// "dialogResult" event a click sends.
struct DialogResult {
    static constexpr const char* OK = "OK";
    static constexpr const char* CANCEL = "Cancel";
    static constexpr const char* RETRY = "Retry";
    static constexpr const char* YES = "Yes";
    static constexpr const char* NO = "No";
    static constexpr const char* CONTINUE = "Continue";
};

}  // namespace lorvane::display
