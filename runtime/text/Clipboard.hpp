#pragma once
#include <functional>
#include <string>

namespace rt {

/// The text clipboard that fields copy to and paste from. A process-wide text by default; a window
/// backend installs the system's clipboard with `setProvider`. Main thread only.
class Clipboard {
public:
    [[nodiscard]] static std::string text();
    static void setText(const std::string& text);
    /// Replaces where the text is kept (empty functions give back the built-in store).
    static void setProvider(std::function<std::string()> read, std::function<void(const std::string&)> write);
};

}  // namespace rt
