/*
 * Runs an exercise in which the learner taps the errors in a text. `init` turns the links of the
 * text clips into tap areas, `t1Click` counts and marks a tapped error, and `showNum` closes the
 * game with the score. A link's index leads to its entry in the "clickText" list and, through
 * `_areaOfLink`, to the position and width of its tap area. The found flag is kept in that entry
 * itself, so the topic table changes during play.
 */
#include "src/data/games/GameSelectError.hpp"

#include <set>

#include "runtime/display/Graphics.hpp"
#include "runtime/event/MouseEvent.hpp"
#include "src/data/games/TextClick.hpp"
#include "src/utils/Debug.hpp"
#include "src/utils/Func.hpp"
#include "src/utils/WeakCallback.hpp"

namespace lorvane::data::games {

void GameSelectError::describe(rt::ClassBuilder<GameSelectError>& b) {
    using G = GameSelectError;
    // `rightNum` can only be read from outside. `t1Click` without an argument passes -1, which
    // ends in its no-data branch.
    b.property("rightNum", [](G& g) { return rt::Value(g.rightNum); })
        .method("t1Click", [](G& g, const rt::Args& a) { return g.t1Click(a.empty() ? -1 : a[0].toInt()), rt::Value(); })
        .method("showNum", [](G& g, const rt::Args&) { return g.showNum(), rt::Value(); });
}

rt::Ptr<rt::Clip> GameSelectError::child(const char* name) const {
    return std::dynamic_pointer_cast<rt::Clip>(getChildByName(name));
}

void GameSelectError::init() {
    rightNum = 0;
    // A set, so an index met in more than one clip counts once.
    std::set<int> errors;
    removeTapAreas();
    _areaOfLink.clear();
    modifyFields = rt::Value::list();
    for (const auto& clip : collectTextClips()) {
        const rt::Value& entry = entryOf(*clip);
        auto field = fieldOf(*clip);
        if (!field || !entry.isDict()) continue;
        clip->setButtonMode(true);
        modifyFields.asList().emplace_back(field);
        const auto records = TextClick::init(entry.asDict().get("text"), field, eventHandler(entry),
                                             ownLinkOptions());
        rt::List suoYin;
        int index = 0;
        const rt::Value& marks =
            TextClick::option(topicOptions.isDict() ? topicOptions.asDict().get("t1") : rt::Value(), "clickText");
        for (const auto& record : records.value_or(std::vector<TextClick::LinkRecord>{})) {
            suoYin.push_back(record.toValue());
            // The area's position is read before `addTapArea` adds to the list. A link whose area
            // is not laid stores -1, which keeps one slot per link; its error can still be
            // counted, but no mark is drawn.
            const int area = static_cast<int>(picarr.size());
            const bool laid = addTapArea(clip->parent(), clip, record.eventText, record.startIndex, record.visibleLength, false,
                                         utils::weakCallback(*this, [index](GameSelectError& g, const rt::Args&) { g.t1Click(index); }));
            _areaOfLink.push_back(laid ? area : -1);
            // An error counts when its link has its mark (see t1Click).
            if (marks.isList() && static_cast<std::size_t>(index) < marks.asList().size() &&
                marks.asList()[static_cast<std::size_t>(index)].isList())
                errors.insert(index);
            ++index;
        }
        arrClick = rt::Value::list(suoYin);
        entry.asDict().set("suoYin", arrClick);
    }
    if (auto done = child("mcDone"))
        done->addEventListener(rt::MouseEvent::CLICK,
                               utils::weakCallback(*this, [](GameSelectError& g, const rt::Args&) { g.showNum(); }));
    for (const char* name : {"print_mc", "con_mc", "mcScore"})
        if (auto c = child(name)) c->setVisible(false);
    setEveryBoutNumber(1);
    GameRoot::init();
    // Only links with a mark entry can be found. With five links, three of them with entries, a
    // count of 5 is cut to 3; otherwise the game could not reach its end.
    limitQuestions(errors.size(), "errors");
}

void GameSelectError::t1Click(int index) {
    // The shade goes up before any check, so each way out must lift it: the early returns do so
    // themselves, the normal path through `gameEveryEnd`.
    utils::Func::addShade();
    const rt::Value& data = TextClick::option(topicOptions.isDict() ? topicOptions.asDict().get("t1") : rt::Value(), "clickText");
    if (!data.isList() || index < 0 || index >= static_cast<int>(data.asList().size()) ||
        !data.asList()[static_cast<std::size_t>(index)].isList()) {
        // An error without its data: nothing to mark or count, and the learner goes on.
        utils::Debug::traceX("No mark is set for the error:", index);
        utils::Func::removeShade();
        return;
    }
    rt::List& error = data.asList()[static_cast<std::size_t>(index)].asList();
    // An error already found is neither counted nor drawn again.
    if (error.size() > 2 && error[2].isBool() && error[2].asBool()) {
        utils::Func::removeShade();
        return;
    }
    ++rightNum;
    // Short entries grow so that the third slot exists for the found flag.
    if (error.size() < 3) error.resize(3);
    error[2] = true;
    const int area = static_cast<std::size_t>(index) < _areaOfLink.size() ? _areaOfLink[static_cast<std::size_t>(index)] : -1;
    if (area >= 0) {
        const rt::Point at = pointarr[static_cast<std::size_t>(area)];
        if (auto drawn = mark(error.size() > 1 ? error[1].toString() : "", at.x, at.y, widearr[static_cast<std::size_t>(area)]))
            addChild(drawn);
    }
    gameEveryEnd(true);
}

// Draws at the given point while the shape itself stays at its origin. Only kind "2" uses `w`: at
// (100, 50) with width 40 its ellipse spans x 106 to 146 and y 50 to 80. An unknown kind gives
// null, and the caller then adds nothing.
rt::Ptr<rt::Shape> GameSelectError::mark(const std::string& kind, double x, double y, double w) {
    auto shape = rt::make<rt::Shape>();
    rt::Graphics& g = shape->graphics();
    if (kind == "1") {
        g.lineStyle(1.5, MARK_COLOR, 1);
        g.moveTo(x + 8, y + 28);
        g.lineTo(x + 15, y + 28);
        g.moveTo(x + 8, y + 31);
        g.lineTo(x + 15, y + 31);
    } else if (kind == "2") {
        g.lineStyle(2, MARK_COLOR, 1);
        g.drawEllipse(x + 6, y, w, 30);
    } else if (kind == "3") {
        g.lineStyle(1.5, MARK_COLOR, 1);
        g.moveTo(x + 2, y + 17);
        g.lineTo(x + 7, y + 2);
        g.lineTo(x + 12, y + 17);
    } else if (kind == "4") {
        g.lineStyle(2, MARK_COLOR, 1);
        g.drawCircle(x + 12, y + 20, 8);
    } else {
        return nullptr;
    }
    // The mark lies over the text and must not catch taps meant for what is below.
    shape->setMouseEnabled(false);
    return shape;
}

void GameSelectError::gameEveryEnd(bool right) {
    // Lifted before the base runs, so a shade the base may raise is not removed here.
    utils::Func::removeShade();
    GameRoot::gameEveryEnd(right);
}

void GameSelectError::readerGame() {
    GameRoot::readerGame();
    // Once the count is reached, the shade stays as the base left it.
    if (isRander() && currentIndex() < count()) utils::Func::removeShade();
}

void GameSelectError::showNum() {
    if (auto text = child("t1")) {
        text->setMouseEnabled(false);
        text->setMouseChildren(false);
    }
    // The areas were laid with the clip's parent, so disabling the text clip alone would not be
    // enough.
    takeTapActionsOff();
    if (auto done = child("mcDone")) done->setVisible(false);
    auto score = child("mcScore");
    if (score) score->setVisible(true);
    if (auto congratulation = child("con_mc"); congratulation && congratulation->has("playMC")) congratulation->call("playMC");
    if (auto print = child("print_mc")) print->setVisible(true);
    // Three errors found out of a count of 5 read "You found 3/5 errors."
    if (auto field = score ? fieldOf(*score) : nullptr)
        field->setText("You found " + std::to_string(rightNum) + "/" + rt::numberToString(count()) + " errors.");
}

}  // namespace lorvane::data::games
