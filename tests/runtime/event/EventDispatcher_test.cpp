/*
 * Checks how events travel through a display tree and how listeners are ordered, added and
 * dropped. A typical test registers callbacks made by note() on a three-level chain, dispatches
 * from the leaf and compares the shared log line by line, so the order counts as much as who heard
 * the event. The log keeps growing until cleared, so a test that compares it twice clears it in
 * between. The later tests cover connections, cancelling and repeated dispatch, partly with
 * dispatchers outside the chain.
 */
#include "runtime/event/EventDispatcher.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/display/Container.hpp"
#include "runtime/event/MouseEvent.hpp"

namespace {

// root > middle > leaf, with a log of who heard what.
struct Nodes {
    rt::Ptr<rt::Container> root = rt::make<rt::Container>();
    rt::Ptr<rt::Container> middle = rt::make<rt::Container>();
    rt::Ptr<rt::Container> leaf = rt::make<rt::Container>();
    std::vector<std::string> log;
    Nodes() {
        root->setName("root");
        middle->setName("middle");
        leaf->setName("leaf");
        root->addChild(middle);
        middle->addChild(leaf);
    }
    // Logs tag@name:phase first and then runs `also`, if one was given. The callback keeps a raw
    // pointer to this Nodes, so the object must stay alive and in place as long as the callback
    // can fire.
    rt::Callback note(std::string tag, std::function<void(rt::Event&)> also = nullptr) {
        return rt::listener<rt::Event>([this, tag, also](rt::Event& e) {
            auto current = std::static_pointer_cast<rt::Container>(e.currentTarget());
            log.push_back(tag + "@" + current->name() + ":" +
                          std::to_string(static_cast<int>(e.eventPhase())));
            if (also) also(e);
        });
    }
    // Gives each node a capture and a bubble listener. The leaf's capture listener stays silent
    // when the leaf is the target, which is why the expected logs hold no capture@leaf.
    void listenEverywhere() {
        for (auto& node : {root, middle, leaf}) {
            node->addEventListener("ping", note("capture"), true);
            node->addEventListener("ping", note("bubble"));
        }
    }
};

struct Tree : ::testing::Test, Nodes {};

TEST_F(Tree, CaptureThenTargetThenBubble) {
    listenEverywhere();
    auto e = rt::make<rt::Event>("ping", true);
    leaf->dispatchEvent(e);
    // Phase 1 runs down from the root, 2 is the target itself and 3 climbs back up.
    const std::vector<std::string> expected = {"capture@root:1", "capture@middle:1", "bubble@leaf:2",
                                               "bubble@middle:3", "bubble@root:3"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(e->target(), leaf);
    EXPECT_EQ(e->eventPhase(), rt::Event::Phase::None);
}

TEST_F(Tree, NonBubblingEventsAreCapturedButDoNotBubble) {
    listenEverywhere();
    leaf->dispatchEvent("ping");
    EXPECT_EQ(log, (std::vector<std::string>{"capture@root:1", "capture@middle:1", "bubble@leaf:2"}));
}

TEST_F(Tree, StoppingPropagation) {
    struct Case {
        const char* name;
        bool immediate;
        std::vector<std::string> expected;
    } cases[] = {
        {"stopPropagation lets the current object's listeners finish",
         false,
         {"first@middle:3", "second@middle:3"}},
        {"stopImmediatePropagation stops at once", true, {"first@middle:3"}},
    };
    for (const auto& c : cases) {
        // A fresh tree per case, or the first case's listeners would still be there in the second.
        Nodes t;
        t.middle->addEventListener("ping", t.note("first", [&](rt::Event& e) {
            if (c.immediate)
                e.stopImmediatePropagation();
            else
                e.stopPropagation();
        }));
        t.middle->addEventListener("ping", t.note("second"));
        t.root->addEventListener("ping", t.note("never"));
        t.leaf->dispatchEvent("ping", true);
        EXPECT_EQ(t.log, c.expected) << c.name;
    }
}

TEST_F(Tree, PriorityThenInsertionOrder) {
    leaf->addEventListener("ping", note("a"));
    // Higher numbers run first, and the default lies between 5 and -1. Equal priorities keep the
    // order of adding, so high2 comes right after high.
    leaf->addEventListener("ping", note("high"), false, 5);
    leaf->addEventListener("ping", note("b"));
    leaf->addEventListener("ping", note("low"), false, -1);
    leaf->addEventListener("ping", note("high2"), false, 5);
    leaf->dispatchEvent("ping");
    EXPECT_EQ(
        log, (std::vector<std::string>{"high@leaf:2", "high2@leaf:2", "a@leaf:2", "b@leaf:2", "low@leaf:2"}));
}

TEST_F(Tree, TheSameCallbackAddedTwiceCountsOnce) {
    auto cb = note("once");
    leaf->addEventListener("ping", cb);
    // Same type, callback and phase: this adds no second listener, although the priority differs.
    leaf->addEventListener("ping", cb, false, 10);
    leaf->dispatchEvent("ping");
    EXPECT_EQ(log.size(), 1u);
    leaf->addEventListener("ping", cb, true);  // the capture phase is another listener
    middle->addEventListener("ping", cb, true);
    log.clear();
    leaf->dispatchEvent("ping");
    EXPECT_EQ(log, (std::vector<std::string>{"once@middle:1", "once@leaf:2"}));
    // Takes away the bubble listener alone. The leaf's capture listener remains but does not fire
    // at the target, so just middle is heard.
    leaf->removeEventListener("ping", cb);
    log.clear();
    leaf->dispatchEvent("ping");
    EXPECT_EQ(log, (std::vector<std::string>{"once@middle:1"}));
}

TEST_F(Tree, ChangesDuringADispatch) {
    rt::Callback later = note("later");
    rt::Callback added = note("added");
    // `later` is removed before its turn and skipped, `added` has to wait for the next dispatch,
    // and middle still hears the event because the path was fixed at the start.
    leaf->addEventListener("ping", note("remover", [&](rt::Event&) {
                               leaf->removeEventListener("ping", later);
                               leaf->addEventListener("ping", added);
                               // Moving the leaf out of the tree does not change this event's path.
                               root->addChild(leaf);
                               // addChild has already made root the parent, and this call leaves
                               // that alone: the second dispatch below climbs to root and no
                               // longer to middle.
                               middle->removeChild(leaf);
                           }));
    leaf->addEventListener("ping", later);
    middle->addEventListener("ping", note("old parent"));
    leaf->dispatchEvent("ping", true);
    EXPECT_EQ(log, (std::vector<std::string>{"remover@leaf:2", "old parent@middle:3"}));
    log.clear();
    root->addEventListener("ping", note("new parent"));
    leaf->dispatchEvent("ping", true);
    EXPECT_EQ(log, (std::vector<std::string>{"remover@leaf:2", "added@leaf:2", "new parent@root:3"}));
}

TEST_F(Tree, ConnectionsAndDispatchersOffTheDisplayList) {
    auto plain = rt::make<rt::EventDispatcher>();
    int heard = 0;
    auto cb = rt::Callback::from([&] { ++heard; });
    rt::Connection c = plain->addEventListener("done", cb);
    EXPECT_TRUE(plain->hasEventListener("done"));
    plain->dispatchEvent("done");
    c.disconnect();
    plain->dispatchEvent("done");
    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(plain->hasEventListener("done"));
    {
        rt::ScopedConnection scoped = leaf->addEventListener("ping", cb);
        // willTrigger looks at the object and its ancestors, not below it, so a listener on the
        // leaf means nothing to root.
        EXPECT_TRUE(root->willTrigger("ping") == false);
        EXPECT_TRUE(leaf->willTrigger("ping"));
    }
    leaf->dispatchEvent("ping");
    EXPECT_EQ(heard, 1);
}

// A listener that takes itself away twice as it runs (removed, then its connection cut) counts as gone
// once: a container still tells the listeners left that a child was added or removed.
TEST_F(Tree, AddedAndRemovedReachTheListenersLeftAfterOneWentTwice) {
    rt::Callback heard = note("heard");
    for (const char* type : {rt::Event::ADDED, rt::Event::REMOVED}) {
        log.clear();
        auto other = rt::make<rt::Container>();
        // Both variables are declared ahead because the lambda captures them by reference: it has
        // to name itself to be removed, and `cut` is filled in after the lambda is made but before
        // the dispatch runs it.
        rt::Connection cut;
        rt::Callback once;
        once = rt::Callback::from([&] {
            other->removeEventListener(type, once);
            cut.disconnect();
        });
        cut = other->addEventListener(type, once);
        other->dispatchEvent(type);
        root->addEventListener(type, heard);
        auto child = rt::make<rt::Container>();
        leaf->addChild(child);
        leaf->removeChild(child);
        EXPECT_EQ(log, (std::vector<std::string>{"heard@root:3"})) << type;
        root->removeEventListener(type, heard);
    }
}

TEST_F(Tree, PreventDefaultOnlyForCancelableEvents) {
    leaf->addEventListener("ping", rt::listener<rt::Event>([](rt::Event& e) { e.preventDefault(); }));
    EXPECT_TRUE(leaf->dispatchEvent(rt::make<rt::Event>("ping")));
    // The third argument makes the event cancelable, so preventDefault() counts and dispatchEvent
    // returns false. On the event above it has no effect and the result is true.
    EXPECT_FALSE(leaf->dispatchEvent(rt::make<rt::Event>("ping", false, true)));
}

TEST_F(Tree, AnEventDispatchedAgainIsACopy) {
    rt::Ptr<rt::Event> seen;
    leaf->addEventListener(rt::MouseEvent::CLICK, rt::listener<rt::MouseEvent>([&](rt::MouseEvent& e) {
                               seen = std::static_pointer_cast<rt::Event>(e.shared_from_this());
                           }));
    auto e = rt::make<rt::MouseEvent>(rt::MouseEvent::CLICK);
    e->stageX = 12;
    leaf->dispatchEvent(e);
    EXPECT_EQ(seen, e);
    // The first dispatch sent the object itself. This one sends a copy, which keeps the mouse type
    // and its fields.
    leaf->dispatchEvent(e);
    ASSERT_NE(seen, e);
    EXPECT_EQ(std::static_pointer_cast<rt::MouseEvent>(seen)->stageX, 12);
}

}  // namespace
