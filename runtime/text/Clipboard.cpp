/*
 * Keeps one clipboard text for the process and sends reads and writes to the provider functions
 * where they are set.
 */
#include "runtime/text/Clipboard.hpp"

namespace rt {
namespace {

struct Store {
    std::string text;
    std::function<std::string()> read;
    std::function<void(const std::string&)> write;
};

Store& store() {
    static Store s;
    return s;
}

}  // namespace

std::string Clipboard::text() {
    return store().read ? store().read() : store().text;
}

void Clipboard::setText(const std::string& text) {
    if (store().write)
        store().write(text);
    else
        store().text = text;
}

// The two functions are checked separately, so an empty one leaves its direction on the built-in
// text.
void Clipboard::setProvider(std::function<std::string()> read,
                            std::function<void(const std::string&)> write) {
    store().read = std::move(read);
    store().write = std::move(write);
}

}  // namespace rt
