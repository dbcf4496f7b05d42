#include "src/data/games/GameRoot.hpp"

#include "src/Global.hpp"
#include "src/utils/BlinkingManager.hpp"
#include "src/utils/Func.hpp"
#include "src/utils/TalkingManager.hpp"

namespace lorvane::data::games {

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
    if (const auto& root = Global::module(); root && root->has("setModuleData"))
        root->call("setModuleData", {rt::Value(name() + "index"), rt::Value(rt::numberToString(currentIndex()))});
}

void GameRoot::gc() {
    utils::Func::stopAnimation(std::static_pointer_cast<rt::DisplayObject>(shared_from_this()), 1);
    AbstractGameRoot::gc();
}

}  // namespace lorvane::data::games
