/*
 * Runs a menu of three steps, from strand to level to module item, with a way back and a choice
 * between two spellings. `onCreate` wires the fixed buttons and shows the first step, where a
 * highlight moves from strand to strand until one is chosen. A choice marks its button, blocks
 * input briefly through `blockThen` and then shows the next page. `_screenIs` records the step and
 * tells `backClick` where to go.
 */
#include "src/display/MobileLoaderScreen.hpp"

#include <cstdio>

#include "src/utils/Delay.hpp"
#include "src/utils/Func.hpp"
#include "src/utils/Tween.hpp"

namespace lorvane::display {

using utils::Delay;
using utils::Func;
using utils::Tween;

namespace {

// A text field whose title differs between the two spellings: `ca` is shown while `_language` is
// 0, `us` otherwise. `field` must equal the field's name on the page, since `setTopic` matches by
// it.
struct Topic {
    const char* field;
    const char* ca;
    const char* us;
};
constexpr Topic TOPICS[] = {
    {"itemDA_03_01_txt", "Class Favourites", "Class Favorites"},
    {"itemDA_04_01_txt", "Colourful Spinners", "Colorful Spinners"},
    {"itemGE_03_05_txt", "Homes in Our Neighbourhood", "Homes in Our Neighborhood"},
};

/// How many modules each strand has at levels 1 to 4.
struct Strand {
    const char* code;
    // Indexed by level - 1: DA has 2 modules at level 1 and 5 at level 4.
    int perLevel[4];
};
constexpr Strand CATALOGUE[] = {
    {"DA", {2, 7, 6, 5}}, {"AL", {4, 5, 5, 2}}, {"ME", {5, 10, 12, 8}}, {"GE", {4, 9, 9, 3}}, {"NO", {7, 19, 15, 12}},
};

// The search may start only at position 0, so it tests the beginning and does not scan the rest of
// the text.
bool startsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

void MobileLoaderScreen::describe(rt::ClassBuilder<MobileLoaderScreen>& b) {
    b.property("screenIs", [](MobileLoaderScreen& o) { return rt::Value(o.screenIs()); })
        .property("lastModule", [](MobileLoaderScreen& o) { return rt::Value(o.lastModule()); })
        .property("currentLevelS", [](MobileLoaderScreen& o) { return rt::Value(o.currentLevelS()); })
        .property("hightLightFlag", [](MobileLoaderScreen& o) { return rt::Value(o.hightLightFlag()); })
        .property("topicOptions", [](MobileLoaderScreen&) { return topicOptions(); })
        .property("moduleNameList", [](MobileLoaderScreen&) { return moduleNameList(); });
}

rt::Value MobileLoaderScreen::topicOptions() {
    rt::Value table = rt::Value::dict({});
    for (const Topic& t : TOPICS) table.asDict().set(t.field, rt::Value::dict({{"ca", t.ca}, {"us", t.us}}));
    return table;
}

rt::Value MobileLoaderScreen::moduleNameList() {
    rt::Value table = rt::Value::dict({});
    for (const Strand& strand : CATALOGUE) {
        rt::Value ids = rt::Value::list({});
        for (int level = 1; level <= 4; ++level)
            for (int number = 1; number <= strand.perLevel[level - 1]; ++number) {
                char id[16];
                // Strand DA, level 3, number 1 gives "DA_03_01": eight characters and the closing
                // zero, well within the buffer.
                std::snprintf(id, sizeof id, "%s_%02d_%02d", strand.code, level, number);
                ids.asList().push_back(id);
            }
        table.asDict().set(strand.code, ids);
    }
    return table;
}

void MobileLoaderScreen::onCreate() {
    MobileLoaderScreenBase::onCreate();
    // The handlers are kept as members because the level and item buttons are wired later, each
    // time their page is shown.
    _onStrand = clickHandler(&MobileLoaderScreen::chooseModule);
    _onLevel = clickHandler(&MobileLoaderScreen::chooseLevel);
    _onBack = clickHandler(&MobileLoaderScreen::backClick);
    _onSpelling = clickHandler(&MobileLoaderScreen::spellingClick);
    _onItem = clickHandler(&MobileLoaderScreen::moduleItemClick);
    // The screen keeps this callback, so a strong pointer inside it would be a cycle that never
    // frees the screen.
    std::weak_ptr<rt::Object> self = weak_from_this();
    _onHighlight = rt::Callback::from([self] {
        if (auto screen = std::static_pointer_cast<MobileLoaderScreen>(self.lock())) screen->highlightStep();
    });

    Func::stopAnimation(std::static_pointer_cast<rt::Clip>(shared_from_this()), 1);
    setExitButtons();
    for (const char* choice : {"spelling_mc.mc0", "spelling_mc.mc1"}) setButton(part(choice), _onSpelling);
    // Frame 1 marks the chosen spelling and frame 2 the other, as in `spellingClick`; the first
    // choice starts marked, to match the language 0 set below.
    if (auto mark = part("spelling_mc.mc0.mc")) mark->gotoAndStop(1);
    if (auto mark = part("spelling_mc.mc1.mc")) mark->gotoAndStop(2);
    auto back = part("controlPanel.btnBack");
    setButton(back, _onBack);
    if (back) back->setVisible(false);
    for (const char* name : btnArr) setButton(part(std::string("btnList.") + name), _onStrand);
    // Set before `initModule`, which shows this button as the marked one.
    _lastModule = part("btnList.DABtn");
    _language = 0;
    initModule();
}

// Hides the pages inside a list and not the list itself, so showing a single page later is enough.
// A list that is not found is passed over.
void MobileLoaderScreen::hidePages(const char* list) {
    if (auto pages = part(list))
        for (const auto& page : pages->children()) page->setVisible(false);
}

void MobileLoaderScreen::initModule() {
    _screenIs = "module";
    hidePages("itemList");
    hidePages("levelList");
    if (auto strands = part("btnList")) strands->setVisible(true);
    if (_lastModule) _lastModule->gotoAndStop(2);
    // `chooseModule` clears the flag, so coming back from a level page does not start the
    // highlight again.
    if (_hightLightFlag) Delay::timeInterval(_onHighlight, HIGHLIGHT_DELAY);
}

// One step of the highlight: it unmarks the last button, marks the next and schedules itself
// again. A step still pending when a strand is chosen finds the flag cleared and ends the chain.
void MobileLoaderScreen::highlightStep() {
    if (!_hightLightFlag) return;
    if (_lastModule) _lastModule->gotoAndStop(1);
    if (auto next = part(std::string("btnList.") + btnArr[static_cast<std::size_t>(_index)])) {
        next->gotoAndStop(2);
        _lastModule = next;
    }
    // Wraps to the first button after the last: with five buttons, 4 is followed by 0. The index
    // moves on even if the button was not found.
    _index = (_index + 1) % static_cast<int>(btnArr.size());
    Delay::timeInterval(_onHighlight, HIGHLIGHT_DELAY);
}

// Covers the buttons for `PRESS_BLOCK`, so that a second press cannot get in while the chosen one
// is shown, and then runs `then`. Without a button container `then` is not run; if the screen is
// gone by then, it is dropped too.
void MobileLoaderScreen::blockThen(rt::Callback then) {
    auto container = btnContainer();
    if (!container) return;
    _shade = makeBlocker();
    container->addChild(_shade);
    std::weak_ptr<rt::Object> self = weak_from_this();
    Tween::delayedCall(PRESS_BLOCK, rt::Callback::from([self, then] {
        auto screen = std::static_pointer_cast<MobileLoaderScreen>(self.lock());
        if (!screen) return;
        if (screen->_shade)
            if (auto holder = screen->_shade->parent()) holder->removeChild(screen->_shade);
        // Cleared before `then` runs, so a blocker made inside `then` would not be lost.
        screen->_shade.reset();
        then();
    }));
}

void MobileLoaderScreen::chooseModule(const rt::Ptr<rt::Clip>& strandButton) {
    _hightLightFlag = false;
    if (_lastModule) _lastModule->gotoAndStop(1);
    strandButton->gotoAndStop(2);
    _lastModule = strandButton;
    // The first two letters are the strand: "DABtn" gives "DA", from which `showLevel` builds the
    // page name "DALevel".
    const std::string strand = strandButton->name().substr(0, 2);
    std::weak_ptr<rt::Object> self = weak_from_this();
    blockThen(rt::Callback::from([self, strand] {
        if (auto screen = std::static_pointer_cast<MobileLoaderScreen>(self.lock())) screen->showLevel(strand);
    }));
}

void MobileLoaderScreen::showLevel(const std::string& strand) {
    _screenIs = "level";
    if (auto back = part("controlPanel.btnBack")) back->setVisible(true);
    _currentLevelS = strand;
    if (auto strands = part("btnList")) strands->setVisible(false);
    hidePages("itemList");
    auto page = part("levelList." + strand + "Level");
    if (!page) return;
    for (const auto& child : page->children())
        if (auto level = std::dynamic_pointer_cast<rt::Clip>(child); level && startsWith(level->name(), "level")) {
            // Back to the unmarked frame, since `chooseLevel` left the button of an earlier visit
            // on frame 2.
            level->gotoAndStop(1);
            setButton(level, _onLevel);
        }
    page->setVisible(true);
    if (auto opening = std::dynamic_pointer_cast<rt::Clip>(page->getChildByName("mc"))) Delay::handleClip(opening);
}

void MobileLoaderScreen::chooseLevel(const rt::Ptr<rt::Clip>& levelButton) {
    levelButton->gotoAndStop(2);
    const auto page = levelButton->parent();
    // The page's name gives the strand, "DALevel" giving "DA"; the strand shown last serves if the
    // button has no parent.
    const std::string strand = page ? page->name().substr(0, 2) : _currentLevelS;
    const std::string& name = levelButton->name();
    // The last character is the level, so "level3" gives 3. The name must end in a single digit.
    const int level = name.empty() ? 1 : name.back() - '0';
    std::weak_ptr<rt::Object> self = weak_from_this();
    blockThen(rt::Callback::from([self, strand, level] {
        auto screen = std::static_pointer_cast<MobileLoaderScreen>(self.lock());
        if (!screen) return;
        screen->hidePages("levelList");
        auto items = screen->part("itemList." + strand + "Items");
        if (!items) return;
        screen->_screenIs = "item";
        // The jump comes before the children are looked up, because a clip can hold different
        // children on different frames.
        items->gotoAndStop(level);
        // DA has a field with two spellings at levels 3 and 4 only. For GE the field is looked for
        // at every level, and a page without it is left as it is.
        std::string topic = strand == "GE" ? "itemGE_03_05_txt" : "";
        if (strand == "DA" && level == 3) topic = "itemDA_03_01_txt";
        if (strand == "DA" && level == 4) topic = "itemDA_04_01_txt";
        if (auto field = std::dynamic_pointer_cast<rt::TextField>(topic.empty() ? nullptr : items->getChildByName(topic))) {
            screen->setTopic(field);
            screen->_lastTopic = field;
        }
        items->setVisible(true);
        // The topic fields' names start with "item" too, but they are not clips, so the cast keeps
        // them from becoming buttons.
        for (const auto& child : items->children())
            if (auto item = std::dynamic_pointer_cast<rt::Clip>(child); item && startsWith(item->name(), "item"))
                setButton(item, screen->_onItem);
    }));
}

void MobileLoaderScreen::setTopic(const rt::Ptr<rt::TextField>& field) {
    for (const Topic& t : TOPICS)
        if (field->name() == t.field) field->setText(_language == 0 ? t.ca : t.us);
}

// Goes back one step, from items to the levels of the same strand and from levels to the strands;
// on the first step it does nothing.
void MobileLoaderScreen::backClick(const rt::Ptr<rt::Clip>&) {
    if (_screenIs == "item") {
        showLevel(_currentLevelS);
    } else if (_screenIs == "level") {
        initModule();
        if (auto back = part("controlPanel.btnBack")) back->setVisible(false);
    }
}

void MobileLoaderScreen::spellingClick(const rt::Ptr<rt::Clip>& choice) {
    for (const char* mark : {"spelling_mc.mc0.mc", "spelling_mc.mc1.mc"})
        if (auto clip = part(mark)) clip->gotoAndStop(2);
    if (auto mark = std::dynamic_pointer_cast<rt::Clip>(choice->getChildByName("mc"))) mark->gotoAndStop(1);
    // The language is taken before the topic is written again, because `setTopic` reads it.
    takeLanguageOf(*choice);
    if (_lastTopic) setTopic(_lastTopic);
}

void MobileLoaderScreen::moduleItemClick(const rt::Ptr<rt::Clip>& item) {
    // Drops the leading "item": "itemDA_03_01" gives "DA_03_01", the form used in
    // `moduleNameList`. A name of four characters or fewer gives an empty id.
    itemClick(item, item->name().size() > 4 ? item->name().substr(4) : std::string());
}

}  // namespace lorvane::display
