#pragma once
#include <stdexcept>
#include <string>

namespace rt {

/// An error the app or the runtime raises with its own message text; the loop's error boundary traces
/// the message and goes on with the next event.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
    [[nodiscard]] std::string message() const { return what(); }
};

}  // namespace rt
