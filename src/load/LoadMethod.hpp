#pragma once

namespace lorvane::load {

/// Whether a bank shows its progress.
struct LoadMethod {
    /// No progress shown.
    static constexpr int SILENT = 0;
    /// The bank drives its progress bar and the loading symbol's tip.
    static constexpr int VISUAL = 1;
};

}  // namespace lorvane::load
