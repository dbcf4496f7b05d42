#include "src/load/URLLoader.hpp"

#include "runtime/event/IOErrorEvent.hpp"
#include "runtime/event/ProgressEvent.hpp"
#include "runtime/event/SecurityErrorEvent.hpp"

namespace lorvane::load {

void URLLoader::onCreate() {
    _loader = rt::make<rt::DataLoader>();
    std::weak_ptr<URLLoader> self = std::static_pointer_cast<URLLoader>(shared_from_this());
    // Each notice is sent again from this object, which is what the bank listens on.
    auto forward = [self](const rt::Args& args) -> rt::Value {
        auto loader = self.lock();
        auto event = args.empty() ? nullptr : args[0].as<rt::Event>();
        if (!loader || !event) return {};
        if (event->type() == rt::Event::COMPLETE) loader->_complete = true;
        loader->dispatchEvent(event->clone());
        return {};
    };
    rt::Callback relay(forward);
    for (const char* type : {rt::ProgressEvent::PROGRESS, rt::IOErrorEvent::IO_ERROR,
                             rt::SecurityErrorEvent::SECURITY_ERROR, rt::Event::COMPLETE})
        _loader->addEventListener(type, relay);
}

rt::Value URLLoader::getItem() const { return _complete ? _loader->data() : rt::Value(); }

void URLLoader::setDataFormat(DataFormat format) {
    _loader->setDataFormat(format == DataFormat::Binary ? rt::DataLoader::Format::Binary : rt::DataLoader::Format::Text);
}

bool URLLoader::load(const std::string& address) {
    _complete = false;
    _loader->load(address);
    return true;
}

}  // namespace lorvane::load
