/*
 * Wraps one read of the shared `Files` as an object that sends events. `load` drops the previous
 * read, resets the counters and bytes, and hands over handlers that copy each report into the
 * fields before dispatching the matching event. The id in `_read` ties the two together: it is
 * non-zero while a read runs and is what `close` cancels.
 */
#include "runtime/load/DataLoader.hpp"

#include "runtime/event/IOErrorEvent.hpp"
#include "runtime/event/ProgressEvent.hpp"
#include "runtime/event/SecurityErrorEvent.hpp"
#include "runtime/load/LoadEvents.hpp"

namespace rt {

DataLoader::~DataLoader() { close(); }

void DataLoader::describe(ClassBuilder<DataLoader>& b) {
    b.property("data", &DataLoader::data)
        .property("url", [](DataLoader& l) { return Value(l.url()); })
        .property("bytesLoaded", &DataLoader::bytesLoaded)
        .property("bytesTotal", &DataLoader::bytesTotal)
        .property(
            "dataFormat", [](DataLoader& l) { return Value(l.dataFormat() == Format::Text ? "text" : "binary"); },
            [](DataLoader& l, const Value& v) { l.setDataFormat(v.toString() == "binary" ? Format::Binary : Format::Text); })
        .method("load", [](DataLoader& l, const Args& a) {
            l.load(a.empty() ? std::string() : a[0].toString());
            return Value();
        })
        .method("close", [](DataLoader& l, const Args&) {
            l.close();
            return Value();
        });
}

void DataLoader::load(const std::string& address) {
    // The old read must go first: its handlers point at this same object and would mix its
    // progress and bytes into the new load.
    close();
    _url = address;
    _bytesLoaded = _bytesTotal = 0;
    _bytes.clear();
    // The handlers hold the loader weakly, so a pending read does not keep it alive; each locks it
    // for the length of its dispatch. The loader must already be owned by a shared pointer here.
    std::weak_ptr<DataLoader> weak = std::static_pointer_cast<DataLoader>(shared_from_this());
    Files::ReadHandlers h;
    h.onOpen = [weak] {
        if (auto self = weak.lock()) self->dispatchEvent(Event::OPEN);
    };
    h.onProgress = [weak](std::size_t loaded, std::size_t total) {
        if (auto self = weak.lock()) {
            self->_bytesLoaded = static_cast<double>(loaded);
            self->_bytesTotal = static_cast<double>(total);
            self->dispatchEvent(progressEvent(loaded, total));
        }
    };
    h.onComplete = [weak](std::vector<std::uint8_t> bytes) {
        if (auto self = weak.lock()) {
            // Cleared before the dispatch: a listener may call `load` again, and clearing
            // afterwards would wipe the new read's id.
            self->_read = 0;
            self->_bytes = std::move(bytes);
            self->dispatchEvent(Event::COMPLETE);
        }
    };
    h.onIoError = [weak](const std::string& text) {
        if (auto self = weak.lock()) {
            self->_read = 0;
            self->dispatchEvent(ioErrorEvent(text));
        }
    };
    h.onSecurityError = [weak](const std::string& text) {
        if (auto self = weak.lock()) {
            self->_read = 0;
            self->dispatchEvent(securityErrorEvent(text));
        }
    };
    _read = Files::main().read(address, std::move(h));
}

void DataLoader::close() {
    // Ids start at 1, so 0 can stand for no read.
    if (_read) Files::main().cancel(_read);
    _read = 0;
}

}  // namespace rt
