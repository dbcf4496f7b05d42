/*
 * Loads a file's data through a runtime data loader, and holds the event relay that the package
 * loader uses too. `onCreate` first hooks up the completion mark and then the relay, and `getItem`
 * depends on that mark.
 */
#include "src/load/URLLoader.hpp"

#include "runtime/event/IOErrorEvent.hpp"
#include "runtime/event/ProgressEvent.hpp"
#include "runtime/event/SecurityErrorEvent.hpp"

namespace lorvane::load {

// `target` must already be owned by a shared pointer, or `shared_from_this` fails; hence the calls
// from `onCreate`, not from a constructor.
void forwardLoadEvents(rt::EventDispatcher& source, ILoader& target) {
    std::weak_ptr<ILoader> self = std::static_pointer_cast<ILoader>(target.shared_from_this());
    rt::Callback relay([self](const rt::Args& args) -> rt::Value {
        auto loader = self.lock();
        auto event = args.empty() ? nullptr : args[0].as<rt::Event>();
        // A clone is sent, so the event still being handled by `source` is not dispatched a second
        // time.
        if (loader && event) loader->dispatchEvent(event->clone());
        return {};
    });
    for (const char* type : {rt::ProgressEvent::PROGRESS, rt::IOErrorEvent::IO_ERROR,
                             rt::SecurityErrorEvent::SECURITY_ERROR, rt::Event::COMPLETE})
        source.addEventListener(type, relay);
}

void URLLoader::onCreate() {
    _loader = rt::make<rt::DataLoader>();
    std::weak_ptr<URLLoader> self = std::static_pointer_cast<URLLoader>(shared_from_this());
    // Marked complete before the notice goes on to the bank, which then reads the item.
    _loader->addEventListener(rt::Event::COMPLETE, rt::Callback::from([self] {
        if (auto loader = self.lock()) loader->_complete = true;
    }), false, 1);
    forwardLoadEvents(*_loader, *this);
}

rt::Value URLLoader::getItem() const { return _complete ? _loader->data() : rt::Value(); }

void URLLoader::setDataFormat(DataFormat format) {
    _loader->setDataFormat(format == DataFormat::Binary ? rt::DataLoader::Format::Binary : rt::DataLoader::Format::Text);
}

bool URLLoader::load(const std::string& address) {
    // Cleared first, so that during a reload `getItem` gives undefined and not the previous file's
    // data.
    _complete = false;
    _loader->load(address);
    return true;
}

}  // namespace lorvane::load
