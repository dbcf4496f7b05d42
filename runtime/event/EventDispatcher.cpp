/*
 * Keeps listeners in one list ordered by priority and walks an event through the ancestors, the
 * target and the ancestors again. dispatchEvent fixes the path and notify runs the matching
 * listeners of one object from a snapshot. Adding and removing pair three things: the list, the
 * removed mark that running snapshots check, and the global counts behind willTrigger's shortcut.
 * A new way to remove listeners must keep all three in step.
 */
#include "runtime/event/EventDispatcher.hpp"

#include <algorithm>

namespace rt {

namespace {

// The listeners alive on all dispatchers for the types a container asks about every child it adds or
// removes: while none exists, willTrigger answers without walking up the tree.
constexpr std::string_view COUNTED_TYPES[] = {Event::ADDED, Event::REMOVED};
std::size_t g_countedListeners[std::size(COUNTED_TYPES)] = {};

std::size_t* countedListeners(std::string_view type) {
    for (std::size_t i = 0; i < std::size(COUNTED_TYPES); ++i)
        if (type == COUNTED_TYPES[i]) return &g_countedListeners[i];
    return nullptr;
}

// Must run once for a listener entering a list and once for it leaving. A missed decrement costs
// tree walks; a surplus one can make willTrigger deny a listener that exists. Other types are
// ignored.
void countListener(std::string_view type, bool added) {
    if (std::size_t* n = countedListeners(type)) added ? ++*n : --*n;
}

}  // namespace

void Event::describe(ClassBuilder<Event>& b) {
    b.property("type", [](Event& e) { return Value(e.type()); })
        .property("bubbles", &Event::bubbles)
        .property("cancelable", &Event::cancelable)
        .property("target", [](Event& e) { return Value(e.target()); })
        .property("currentTarget", [](Event& e) { return Value(e.currentTarget()); })
        .property("eventPhase", [](Event& e) { return Value(static_cast<int>(e.eventPhase())); })
        .method("stopPropagation", [](Event& e, const Args&) { e.stopPropagation(); return Value(); })
        .method("stopImmediatePropagation",
                [](Event& e, const Args&) { e.stopImmediatePropagation(); return Value(); })
        .method("preventDefault", [](Event& e, const Args&) { e.preventDefault(); return Value(); });
}

EventDispatcher::~EventDispatcher() {
    for (auto& l : _listeners) {
        // A snapshot may outlive the list, so the mark still matters. listenersChanged is not
        // called: the derived part is already destroyed, and its override would not be reached.
        l->removed = true;
        countListener(l->type, false);
    }
}

Connection EventDispatcher::addEventListener(std::string_view type, const Callback& callback, bool useCapture,
                                             int priority) {
    if (!callback) return {};
    for (const auto& l : _listeners) {
        if (!l->removed && l->callback == callback && l->capture == useCapture && l->type == type) {
            // The earlier registration keeps its place and priority. This connection finds it by
            // type, callback and phase, and copies the type because the view may not outlive the
            // call.
            return Connection([weak = weak_from_this(), t = std::string(type), callback, useCapture] {
                if (auto self = std::static_pointer_cast<EventDispatcher>(weak.lock()))
                    self->removeEventListener(t, callback, useCapture);
            });
        }
    }
    auto entry = std::make_shared<Listener>(Listener{std::string(type), callback, useCapture, priority});
    // Keep the list ordered by priority, insertion order within a priority.
    auto at = std::find_if(_listeners.begin(), _listeners.end(),
                           [&](const auto& l) { return l->priority < priority; });
    // With priorities 5, 0, 0 in the list, a new 3 goes before the first 0, and a new 0 goes to
    // the end.
    _listeners.insert(at, entry);
    countListener(type, true);
    listenersChanged(type);
    std::weak_ptr<Listener> weakEntry = entry;
    return Connection([weak = weak_from_this(), weakEntry] {
        auto self = std::static_pointer_cast<EventDispatcher>(weak.lock());
        auto e = weakEntry.lock();
        if (!self || !e) return;
        e->removed = true;
        // Gone already when removed another way.
        if (std::erase(self->_listeners, e)) countListener(e->type, false);
        self->listenersChanged(e->type);
    });
}

void EventDispatcher::removeEventListener(std::string_view type, const Callback& callback, bool useCapture) {
    for (auto it = _listeners.begin(); it != _listeners.end(); ++it) {
        auto& l = *it;
        if (l->callback == callback && l->capture == useCapture && l->type == type) {
            // Marked before the erase, since l refers to the slot being erased.
            l->removed = true;
            _listeners.erase(it);
            countListener(type, false);
            listenersChanged(type);
            return;
        }
    }
}

void EventDispatcher::removeAllEventListeners() {
    // The list is emptied first, so listenersChanged sees no listeners left, and one it adds does
    // not disturb this loop.
    auto listeners = std::move(_listeners);
    _listeners.clear();
    for (auto& l : listeners) {
        l->removed = true;
        countListener(l->type, false);
        listenersChanged(l->type);
    }
}

bool EventDispatcher::hasEventListener(std::string_view type) const {
    return std::any_of(_listeners.begin(), _listeners.end(), [&](const auto& l) { return l->type == type; });
}

// Phase is not considered: an ancestor's listener counts even if the event would not bubble to it.
bool EventDispatcher::willTrigger(std::string_view type) const {
    if (const std::size_t* n = countedListeners(type); n && *n == 0) return false;
    if (hasEventListener(type)) return true;
    for (auto d = eventParent(); d; d = d->eventParent())
        if (d->hasEventListener(type)) return true;
    return false;
}

// The enum value indexes both arrays, so ChildNotice and COUNTED_TYPES must keep the same order.
bool EventDispatcher::willTrigger(ChildNotice type) const {
    const auto i = static_cast<std::size_t>(type);
    return g_countedListeners[i] != 0 && willTrigger(COUNTED_TYPES[i]);
}

bool EventDispatcher::dispatchEvent(std::string_view type, bool bubbles) {
    return dispatchEvent(make<Event>(std::string(type), bubbles));
}

bool EventDispatcher::dispatchEvent(Ptr<Event> event) {
    if (!event) return true;
    // A set target means an earlier dispatch; the phase also catches a running one whose target is
    // gone. The clone starts with its stop and prevented flags clear.
    if (!event->_target.expired() || event->_phase != Event::Phase::None) event = event->clone();
    auto self = std::static_pointer_cast<EventDispatcher>(weak_from_this().lock());
    // Keeps this object alive while its listeners run, even when one of them drops the last owner.
    event->_target = self;

    std::vector<Ptr<EventDispatcher>> path;
    // Nearest parent first: for a button in a panel in a root, the path is panel, root. Capture
    // walks it backwards, bubbling forwards, and the owning pointers keep the ancestors alive
    // meanwhile.
    for (auto p = eventParent(); p; p = p->eventParent()) path.push_back(p);

    event->reach(*this, true);
    const Value arg(event);
    for (auto it = path.rbegin(); it != path.rend() && !event->_stopped; ++it)
        (*it)->notify(*event, arg, Event::Phase::Capturing);
    if (!event->_stopped) notify(*event, arg, Event::Phase::AtTarget);
    if (event->bubbles())
        for (auto it = path.begin(); it != path.end() && !event->_stopped; ++it)
            (*it)->notify(*event, arg, Event::Phase::Bubbling);

    // The target stays set, which is how a second dispatch knows to clone.
    event->_phase = Event::Phase::None;
    event->_currentTarget.reset();
    return !event->_defaultPrevented;
}

void EventDispatcher::notify(Event& event, const Value& arg, Event::Phase phase) {
    // At the target, just the listeners added without capture run.
    const bool capture = phase == Event::Phase::Capturing;
    std::vector<std::shared_ptr<Listener>> snapshot;
    for (const auto& l : _listeners)
        if (l->capture == capture && l->type == event.type()) snapshot.push_back(l);
    if (snapshot.empty()) return;

    event._phase = phase;
    event._currentTarget = std::static_pointer_cast<EventDispatcher>(weak_from_this().lock());
    event.reach(*this, false);
    const Args args{arg};
    for (const auto& l : snapshot) {
        if (l->removed) continue;
        l->callback(args);
        // stopImmediatePropagation sets _stopped too, so the loops in dispatchEvent end as well.
        if (event._stoppedNow) break;
    }
}

}  // namespace rt
