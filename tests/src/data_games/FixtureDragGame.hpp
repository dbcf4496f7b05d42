#pragma once
// The fixture drag game's code (tests/fixtures/games/DragGame.pkg): two cards, each accepted by its
// own spot. A right drop places the card on its spot and ends the question; a wrong or missed drop
// sends it home. In demonstration mode the hand first drags card 1 onto its spot with made-up pointer
// events, which reach the drag engine as a learner's do.
#include <string>
#include <vector>

#include "runtime/display/Stage.hpp"
#include "runtime/event/MouseEvent.hpp"
#include "runtime/load/ClassRegistry.hpp"
#include "src/Global.hpp"
#include "src/data/games/GameDrag.hpp"
#include "src/utils/Func.hpp"
#include "src/utils/Tween.hpp"

namespace lorvane::testing::games {

class FixtureDragGame : public data::games::GameDrag {
    RT_OBJECT(FixtureDragGame, data::games::GameDrag)

public:
    static constexpr const char* CODE = "test.FixtureDragGame";
    static constexpr const char* CLASS = "com.lorvane.data.games.Fixture_G001";
    static void registerCode() { rt::ClassRegistry::main().add<FixtureDragGame>(CODE); }

    void init() override {
        setEveryBoutNumber(1);
        setCount(2);
        spotBoxArray = rt::Value::list({get("spot1"), get("spot2")});
        dropBoxArray = rt::Value::list({get("item1"), get("item2")});
        GameDrag::init();
    }
    void setDrag(const Item& item, int index) override {
        item->setFinalObjectArray(rt::Value::list({spotBoxArray.asList().at(static_cast<std::size_t>(index))}));
        GameDrag::setDrag(item, index);
    }
    void start() override {
        GameDrag::start();
        if (gameModelling) demonstrate();
    }
    void onDragReleaseRight(const Item& item) override {
        verdicts.push_back("right " + item->name());
        item->snapToTarget("final");
        item->setIsLocked(true);
        utils::Func::removeShade();
        gameEveryEnd(true);
    }
    void onDragReleaseErr(const Item& item) override { sendHome("wrong", item); }
    void onDragReleaseWrongErr(const Item& item) override { sendHome("missed", item); }

    std::vector<std::string> verdicts;

private:
    void sendHome(const std::string& verdict, const Item& item) {
        verdicts.push_back(verdict + " " + item->name());
        item->snapToTarget("origin");
        utils::Func::removeShade();
    }

    /// The hand moves onto card 1, presses it, carries it onto spot 1 and lets go.
    void demonstrate() {
        auto card = items().at(0)->mainMc();
        auto spot = spotBoxArray.asList().at(0).as<rt::DisplayObject>();
        auto hand = mcHand;
        Global::baseContainer()->addChild(hand);
        hand->setVisible(true);
        const rt::Point grab = card->localToGlobal({40, 40});
        const rt::Point drop = spot->localToGlobal({50, 50});
        std::weak_ptr<rt::Clip> weakCard = card;
        utils::Tween::to(rt::Value(hand), 0.5,
                         rt::Value::dict({{"x", grab.x}, {"y", grab.y}, {"onComplete", rt::Callback::from([=, this] {
                                               if (auto c = weakCard.lock()) c->dispatchEvent(pointer(rt::MouseEvent::MOUSE_DOWN));
                                               Global::baseContainer()->addChild(mcHand);  // above the lifted card
                                               carry(drop);
                                           })}}));
    }
    void carry(const rt::Point& drop) {
        auto stage = mcHand->stage();
        utils::Tween::to(rt::Value(mcHand), 1,
                         rt::Value::dict({{"x", drop.x},
                                          {"y", drop.y},
                                          {"onUpdate", rt::Callback::from([this, stage] { stage->dispatchEvent(pointer(rt::MouseEvent::MOUSE_MOVE)); })},
                                          {"onComplete", rt::Callback::from([this, stage] {
                                               stage->dispatchEvent(pointer(rt::MouseEvent::MOUSE_UP));
                                               mcHand->setVisible(false);
                                           })}}));
    }
    /// A made-up pointer event at the hand.
    [[nodiscard]] rt::Ptr<rt::MouseEvent> pointer(const char* type) const {
        auto e = rt::make<rt::MouseEvent>(type, true);
        e->stageX = mcHand->x();
        e->stageY = mcHand->y();
        return e;
    }
};

}  // namespace lorvane::testing::games
