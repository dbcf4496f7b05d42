#pragma once
#include <functional>
#include <memory>

namespace rt {

/// A handle on one listener (or other subscription): `disconnect()` ends it; copies share the same
/// subscription. It does not keep the dispatcher alive.
class Connection {
public:
    Connection() = default;
    explicit Connection(std::function<void()> disconnect)
        : _disconnect(std::make_shared<std::function<void()>>(std::move(disconnect))) {}

    void disconnect() {
        if (_disconnect && *_disconnect) {
            auto fn = std::move(*_disconnect);
            *_disconnect = nullptr;
            fn();
        }
    }
    [[nodiscard]] bool connected() const { return _disconnect && *_disconnect; }

private:
    std::shared_ptr<std::function<void()>> _disconnect;
};

/// A Connection that disconnects when it goes out of scope (a member of the listening object).
class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(Connection c) : _c(std::move(c)) {}
    ScopedConnection(ScopedConnection&&) = default;
    ScopedConnection& operator=(ScopedConnection&& o) noexcept {
        if (this != &o) {
            _c.disconnect();
            _c = std::move(o._c);
        }
        return *this;
    }
    ScopedConnection& operator=(Connection c) {
        _c.disconnect();
        _c = std::move(c);
        return *this;
    }
    ~ScopedConnection() { _c.disconnect(); }
    void disconnect() { _c.disconnect(); }

private:
    Connection _c;
};

}  // namespace rt
