#pragma once
#include <string>

#include "src/data/games/AbstractGameRoot.hpp"

namespace lorvane::data::games {

/// The game base the templates and module games derive from ("com.lorvane.data.games.GameRoot"):
/// `AbstractGameRoot` with the game's character (`avatar`: a child "eyes" blinks, a child "mouth"
/// talks), the screen it sits on, its question items, the intro and show entries, and the reached
/// question saved in the module data under the instance name followed by "index".
///
///     game->setScreenName("show");   // the first name given wins
///     game->init();
///     game->showInit();              // -> showStart, the module game's demonstration
class GameRoot : public AbstractGameRoot {
    RT_OBJECT(GameRoot, AbstractGameRoot)

public:
    static constexpr const char* GO = "go";

    static void describe(rt::ClassBuilder<GameRoot>& b);
    /// Takes a timeline child named "avatar" as the character when none is set.
    void onCreate() override;

    /// The game's character clip, or null.
    [[nodiscard]] const rt::Ptr<rt::Clip>& avatar() const { return _avatar; }
    void setAvatar(const rt::Ptr<rt::Clip>& clip) { _avatar = clip; }
    /// "go" while no name is stored; the setter stores only while none is.
    [[nodiscard]] std::string screenName() const { return _screenName.empty() ? GO : _screenName; }
    void setScreenName(const std::string& name);
    /// The question or item clips (a shared list: templates may hand the same list to other names).
    [[nodiscard]] const rt::Value& topicItems() const { return _topicItems; }
    void setTopicItems(const rt::Value& list) { _topicItems = list; }

    void init() override;
    virtual void showInit() { showStart(); }
    virtual void introInit() { introStart(); }
    void saveGameData() override;
    void gc() override;

protected:
    /// The module game's show-slide and intro-slide demonstrations.
    virtual void showStart() {}
    virtual void introStart() {}

private:
    rt::Ptr<rt::Clip> _avatar;
    std::string _screenName;
    rt::Value _topicItems = rt::Value::list();
};

}  // namespace lorvane::data::games
