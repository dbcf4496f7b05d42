#pragma once
#include <cstddef>
#include <string>

#include "runtime/event/IOErrorEvent.hpp"
#include "runtime/event/ProgressEvent.hpp"
#include "runtime/event/SecurityErrorEvent.hpp"

namespace rt {

/// The events every loader sends, made in one place so all loaders fill them alike.
[[nodiscard]] inline Ptr<ProgressEvent> progressEvent(std::size_t loaded, std::size_t total) {
    auto e = make<ProgressEvent>(ProgressEvent::PROGRESS);
    e->bytesLoaded = static_cast<double>(loaded);
    e->bytesTotal = static_cast<double>(total);
    return e;
}

[[nodiscard]] inline Ptr<IOErrorEvent> ioErrorEvent(const std::string& text) {
    auto e = make<IOErrorEvent>(IOErrorEvent::IO_ERROR);
    e->text = text;
    return e;
}

[[nodiscard]] inline Ptr<SecurityErrorEvent> securityErrorEvent(const std::string& text) {
    auto e = make<SecurityErrorEvent>(SecurityErrorEvent::SECURITY_ERROR);
    e->text = text;
    return e;
}

}  // namespace rt
