#pragma once
// The fixture fill-the-gap screen's code (tests/fixtures/templates27/GapGame.pkg): an answer sheet on
// the page's text (read as a plain sound, tapped to hear again), its two boxes laid over the gaps as
// the drag targets, and two answer cards. A card dropped on its own box is right: the sheet writes it
// into the gap and the card goes; any other drop sends the card home.
#include <string>
#include <vector>

#include "runtime/load/ClassRegistry.hpp"
#include "runtime/text/TextField.hpp"
#include "src/data/games/GameDrag.hpp"
#include "src/utils/AnswerSheet.hpp"
#include "src/utils/Func.hpp"

namespace lorvane::testing::games {

class FixtureGapGame : public data::games::GameDrag {
    RT_OBJECT(FixtureGapGame, data::games::GameDrag)

public:
    static constexpr const char* CODE = "test.FixtureGapGame";
    static constexpr const char* CLASS = "com.lorvane.data.games.Fixture_G029";
    /// The page's text; it has no sound.
    static constexpr const char* TEXT_ID = "LS_01_01_G01";
    static constexpr const char* TEXT = "The cat (pause) on the (pause).";
    static void registerCode() { rt::ClassRegistry::main().add<FixtureGapGame>(CODE); }

    void init() override {
        setEveryBoutNumber(1);
        labelCard("item1", "sat");
        labelCard("item2", "mat");
        spotBoxArray = rt::Value::list({get("box1"), get("box2")});
        dropBoxArray = rt::Value::list({get("item1"), get("item2")});
        sheet = rt::make<utils::AnswerSheet>(true, false);
        sheet->fillGap(field(), TEXT_ID, false, rt::Value(rt::Callback::from([] { utils::Func::removeShade(); })));
        sheet->fillMoreGap(field(), "", rt::Value::list({get("box1"), get("box2")}));
        GameDrag::init();
    }
    void setDrag(const Item& item, int index) override {
        item->setFinalObjectArray(rt::Value::list({spotBoxArray.asList().at(static_cast<std::size_t>(index))}));
        GameDrag::setDrag(item, index);
    }
    void onDragReleaseRight(const Item& item) override {
        verdicts.push_back("right " + item->name());
        sheet->isRight();
        item->setIsLocked(true);
        item->mainMc()->setVisible(false);
        utils::Func::removeShade();
        gameEveryEnd(true);
    }
    void onDragReleaseErr(const Item& item) override { sendHome("wrong", item); }
    void onDragReleaseWrongErr(const Item& item) override { sendHome("missed", item); }
    void gc() override {
        if (sheet) sheet->gc();
        GameDrag::gc();
    }

    [[nodiscard]] rt::Ptr<rt::TextField> field() const {
        auto page = std::dynamic_pointer_cast<rt::Container>(getChildByName("page"));
        return page ? std::dynamic_pointer_cast<rt::TextField>(page->getChildByName("txt")) : nullptr;
    }

    rt::Ptr<utils::AnswerSheet> sheet;
    std::vector<std::string> verdicts;

private:
    void labelCard(const std::string& card, const std::string& word) const {
        auto clip = std::dynamic_pointer_cast<rt::Container>(getChildByName(card));
        if (auto label = clip ? std::dynamic_pointer_cast<rt::TextField>(clip->getChildByName("label")) : nullptr) label->setText(word);
    }
    void sendHome(const std::string& verdict, const Item& item) {
        verdicts.push_back(verdict + " " + item->name());
        item->snapToTarget("origin");
        utils::Func::removeShade();
    }
};

}  // namespace lorvane::testing::games
