/*
 * Keeps one shared overlay per type in a static slot and makes it on demand. The getters go
 * through `instance`, which fills an empty slot; the setters and `gc` use the slot directly, so
 * cleaning up does not build an overlay. Art is found by the same full class names that
 * `registerClasses` registers, so the two sets of strings have to stay in step.
 */
#include "src/data/symbols/Referee.hpp"

#include <string>

#include "runtime/load/ClassDomain.hpp"
#include "runtime/load/ClassRegistry.hpp"
#include "src/Global.hpp"
#include "src/data/symbols/HiddenItem.hpp"
#include "src/data/symbols/RefereeBase.hpp"
#include "src/data/symbols/RefereeNormal.hpp"
#include "src/data/symbols/RefereeStopwatch.hpp"
#include "src/data/symbols/RefereeStrategy.hpp"

namespace lorvane::data::symbols {

namespace {

constexpr const char* PACKAGE = "com.lorvane.data.symbols.";

// The slot is chosen by `T` alone; the class name given to `instance` matters just for the call
// that makes the object.
template <class T>
rt::Ptr<T>& slot() {
    static rt::Ptr<T> instance;
    return instance;
}

/// The one instance of `T`, made from the art of its class name when a loaded package has it.
template <class T>
rt::Ptr<T> instance(const char* className) {
    // A reference to the slot, so assigning to `made` below is what stores the instance for later
    // calls.
    auto& made = slot<T>();
    if (made) return made;
    const std::string full = std::string(PACKAGE) + className;
    // Art that turns out not to be a `T` leaves `made` null and the search goes on to the next
    // domain, then to the bare object.
    for (const auto& domain : {Global::mainDomain(), rt::ClassDomain::main()})
        if (domain && domain->hasDefinition(full))
            if ((made = std::dynamic_pointer_cast<T>(domain->instantiate(full)))) return made;
    made = rt::make<T>();
    return made;
}

}  // namespace

rt::Ptr<RefereeNormal> Referee::normal() { return instance<RefereeNormal>("RefereeNormal"); }
// Null empties the slot, and the next `normal()` makes a new referee. The former one is let go
// without its `gc` being run; the other setters work alike.
void Referee::setNormal(rt::Ptr<RefereeNormal> referee) { slot<RefereeNormal>() = std::move(referee); }
rt::Ptr<RefereeStrategy> Referee::strategy() { return instance<RefereeStrategy>("RefereeStrategy"); }
void Referee::setStrategy(rt::Ptr<RefereeStrategy> referee) { slot<RefereeStrategy>() = std::move(referee); }
rt::Ptr<RefereeStopwatch> Referee::stopwatch() { return instance<RefereeStopwatch>("RefereeStopwatch"); }
void Referee::setStopwatch(rt::Ptr<RefereeStopwatch> referee) { slot<RefereeStopwatch>() = std::move(referee); }
rt::Ptr<HiddenItem> Referee::hiddenItem() { return instance<HiddenItem>("HiddenItem"); }
void Referee::setHiddenItem(rt::Ptr<HiddenItem> item) { slot<HiddenItem>() = std::move(item); }

void Referee::gc() {
    if (const auto& referee = slot<RefereeNormal>()) referee->gc();
    if (const auto& referee = slot<RefereeStrategy>()) referee->gc();
    if (const auto& referee = slot<RefereeStopwatch>()) referee->gc();
    if (const auto& item = slot<HiddenItem>()) item->gc();
}

void Referee::registerClasses(rt::ClassRegistry& registry) {
    registry.add<RefereeBase>(std::string(PACKAGE) + "RefereeBase");
    registry.add<RefereeNormal>(std::string(PACKAGE) + "RefereeNormal");
    registry.add<RefereeStrategy>(std::string(PACKAGE) + "RefereeStrategy");
    registry.add<RefereeStopwatch>(std::string(PACKAGE) + "RefereeStopwatch");
    registry.add<HiddenItem>(std::string(PACKAGE) + "HiddenItem");
}

}  // namespace lorvane::data::symbols
