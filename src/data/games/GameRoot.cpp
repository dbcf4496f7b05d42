/*
 * Carries a game from creation to clean-up and gives derived games their question helpers.
 * Creation finds the character, `init` starts its eyes and mouth, and saving also hands the
 * reached question to the module. Input blockers are children of the module root, not of the game,
 * so `_questionBlockers` records them for `gc` to take down. Overrides call their base first,
 * except `gc`, which calls it last.
 */
#include "src/data/games/GameRoot.hpp"

#include "runtime/core/Error.hpp"
#include "runtime/core/Trace.hpp"
#include "runtime/display/Graphics.hpp"
#include "runtime/load/ClassDomain.hpp"
#include "runtime/text/TextField.hpp"
#include "src/Global.hpp"
#include "src/text/FillText.hpp"
#include "src/text/TextFieldCommon.hpp"
#include "src/utils/BlinkingManager.hpp"
#include "src/utils/Delay.hpp"
#include "src/utils/Func.hpp"
#include "src/utils/TalkingManager.hpp"

namespace lorvane::data::games {

// The void methods are followed by an empty value because a described method must return one.
// `screenName` is written through its setter, so the first-name rule holds here too.
void GameRoot::describe(rt::ClassBuilder<GameRoot>& b) {
    using G = GameRoot;
    b.property("avatar", [](G& g) { return rt::Value(g.avatar()); },
               [](G& g, const rt::Value& v) { g.setAvatar(v.as<rt::Clip>()); })
        .property("screenName", &G::screenName, &G::setScreenName)
        .property("topicItems", [](G& g) { return g.topicItems(); }, [](G& g, const rt::Value& v) { g.setTopicItems(v); })
        .method("showInit", [](G& g, const rt::Args&) { return g.showInit(), rt::Value(); })
        .method("introInit", [](G& g, const rt::Args&) { return g.introInit(), rt::Value(); })
        .method("showStart", [](G& g, const rt::Args&) { return g.showStart(), rt::Value(); })
        .method("introStart", [](G& g, const rt::Args&) { return g.introStart(), rt::Value(); });
}

void GameRoot::onCreate() {
    AbstractGameRoot::onCreate();
    // A character set earlier is kept. A child of that name that is no clip casts to null, which
    // `init` accepts.
    if (!_avatar) _avatar = std::dynamic_pointer_cast<rt::Clip>(getChildByName("avatar"));
}

void GameRoot::setScreenName(const std::string& name) {
    if (_screenName.empty()) _screenName = name;
}

void GameRoot::init() {
    AbstractGameRoot::init();
    if (!_avatar) return;
    if (_avatar->getChildByName("eyes")) rt::make<utils::BlinkingManager>()->init(_avatar);
    if (_avatar->getChildByName("mouth")) utils::TalkingManager::checkAndAddAvatarToList(_avatar);
}

void GameRoot::saveGameData() {
    AbstractGameRoot::saveGameData();
    // Without a module root that takes `setModuleData`, only the base's save happens. A game named
    // "quiz" at index 3 stores the text "3" under "quizindex".
    if (const auto& root = Global::module(); root && root->has("setModuleData"))
        root->call("setModuleData", {rt::Value(name() + "index"), rt::Value(rt::numberToString(currentIndex()))});
}

void GameRoot::gc() {
    // `shared_from_this` needs a living shared owner, so `gc` must not be called from a
    // destructor.
    utils::Func::stopAnimation(std::static_pointer_cast<rt::DisplayObject>(shared_from_this()), 1);
    for (const auto& blocker : _questionBlockers)
        if (auto holder = blocker->parent()) holder->removeChild(blocker);
    _questionBlockers.clear();
    AbstractGameRoot::gc();
}

// ---- what the question templates share

void GameRoot::fillQuestionField(const rt::Ptr<rt::TextField>& field, const std::string& id, int number) {
    // Joined ids ignore `number`. "a|b" gives the text of a, a line break, then the text of b.
    if (id.find('|') != std::string::npos) {
        std::string lines;
        for (const auto& part : text::TextFieldCommon::split(id, '|'))
            lines += (lines.empty() ? "" : "\r") + text::FillText::fill(rt::Value(part));
        field->setText(lines);
    } else {
        text::FillText::fill(rt::Value(id), field);
        // The number goes before the text just filled in: 3 and "Why?" give "3)Why?".
        if (number > 0) field->setText(std::to_string(number) + ")" + field->text());
    }
    field->setAutoSize(rt::TextField::AutoSize::Left);
}

void GameRoot::blockQuestionBox(const rt::DisplayObject& box) {
    const auto& root = Global::module();
    if (!root) return;
    // The bounds are measured in the module root's coordinates because the blocker becomes its
    // child. They are taken once, so a box moved later leaves its blocker behind.
    const rt::Rectangle bounds = box.getBounds(root.get());
    auto blocker = utils::Func::getMask(0, 0, {bounds.width, bounds.height}, bounds.x, bounds.y);
    root->addChild(blocker);
    _questionBlockers.push_back(blocker);
}

void GameRoot::requireQuestions(std::size_t available, const std::string& what) const {
    if (count() > static_cast<double>(available))
        throw rt::Error(name() + ": " + rt::numberToString(count()) + " questions asked for, but only " +
                        std::to_string(available) + " " + what);
}

void GameRoot::limitQuestions(std::size_t available, const std::string& what) {
    const auto questions = static_cast<double>(available);
    // Written as a negation so that a count that is not a number also returns here.
    if (!(count() > questions)) return;
    rt::trace(name() + ": numCounter " + rt::numberToString(askedNumCounter()) + " asks for more questions than the " +
              std::to_string(available) + " " + what + "; the game asks " + std::to_string(available));
    limitCount(questions);
}

rt::Ptr<rt::Clip> GameRoot::answerHighlight(const std::string& answerName, std::uint32_t color, double width, double height) {
    auto sprite = rt::make<rt::Clip>();
    sprite->setName("sprite_" + answerName);
    sprite->graphics().beginFill(color);
    sprite->graphics().drawRoundRect(0, 0, width, height, 10);
    sprite->graphics().endFill();
    return sprite;
}

void GameRoot::endQuestionLater() {
    // The pending call holds only a weak reference, so it does not keep the game alive and does
    // nothing once the game is destroyed.
    std::weak_ptr<rt::Object> weak = weak_from_this();
    utils::Delay::timeInterval(rt::Callback::from([weak] {
                                   if (auto self = std::static_pointer_cast<GameRoot>(weak.lock())) self->gameEveryEnd();
                               }),
                               QUESTION_END_MS);
}

rt::Ptr<rt::DisplayObject> GameRoot::librarySymbol(const std::string& className) const {
    // The game's own domain is asked before the app's and the runtime's. A definition that does
    // not make a display object does not end the search.
    for (const auto& domain : {rt::ClassDomain::domainOf(*this), Global::mainDomain(), rt::ClassDomain::main()})
        if (domain && domain->hasDefinition(className))
            if (auto made = std::dynamic_pointer_cast<rt::DisplayObject>(domain->instantiate(className))) return made;
    return nullptr;
}

}  // namespace lorvane::data::games
