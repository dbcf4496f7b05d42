#pragma once
#include <string_view>
#include <vector>

#include "src/display/DialogResult.hpp"

namespace lorvane::display {

/// The button sets of the message box, by the text `MessageBox::show` takes.
struct MessageBoxButtons {
    static constexpr const char* OK = "OK";
    static constexpr const char* OK_CANCEL = "OKCancel";
    static constexpr const char* YES_NO_CANCEL = "YesNoCancel";
    static constexpr const char* YES_NO = "YesNo";
    static constexpr const char* RETRY_CANCEL = "RetryCancel";
    static constexpr const char* CONTINUE = "Continue";

    /// The labels of the set's buttons, left to right; none for a text that names no set.
    [[nodiscard]] static std::vector<const char*> labels(std::string_view set) {
        using R = DialogResult;
        if (set == OK) return {R::OK};
        if (set == OK_CANCEL) return {R::OK, R::CANCEL};
        if (set == YES_NO_CANCEL) return {R::YES, R::NO, R::CANCEL};
        if (set == YES_NO) return {R::YES, R::NO};
        if (set == RETRY_CANCEL) return {R::RETRY, R::CANCEL};
        if (set == CONTINUE) return {R::CONTINUE};
        return {};
    }
};

}  // namespace lorvane::display
