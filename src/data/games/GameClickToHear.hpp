#pragma once
#include <string>
#include <vector>

#include "runtime/event/Connection.hpp"
#include "runtime/geom/Point.hpp"
#include "runtime/text/TextFormat.hpp"
#include "src/data/games/GameRoot.hpp"

namespace lorvane::data::games {

/// Tap to explore ("com.lorvane.data.games.GameClickToHear"), the base of editor-made game symbols.
/// Children by initial and number: items "m1".."mN" (frame 2 explored, an optional "checkMark"), text
/// clips "t1".. (first child a text field; a tap acts on the item), animation clips "a1".., karaoke
/// clips "k1".. (field "txt") and an optional character "people". Entry k of `topicOptions` ("m" k:
/// `audio`, `txt`, `karoke`) and of the lists belongs to the k-th item by number.
///
/// A tap plays the item's sound (with its animation at `beginPoint` in animation mode, more than one
/// animation clip; its karaoke half a second after the sound when it has one); the item counts once,
/// when its sound, animation and karaoke are over: one star per item. Fill mode (more than two text
/// clips) fills the item's text card at its tap. Help flashes the first untapped item three times; in
/// demonstration mode the hand taps the first item.
///
/// The template's help is the Help button's click hook while the game runs; `gc` hands back the hook
/// it replaced. An item whose sound id the bank lacks counts its sound as ended at once (traced).
class GameClickToHear : public GameRoot {
    RT_OBJECT(GameClickToHear, GameRoot)

public:
    using Clip = rt::Ptr<rt::Clip>;
    static constexpr std::uint32_t FILL_COLOR = 0x0000FF;
    static constexpr double HELP_ALPHA = 0.2;
    static constexpr double HELP_FADE = 0.6;
    static constexpr int HELP_FLASHES = 3;
    static constexpr double KARAOKE_DELAY = 0.5;

    static void describe(rt::ClassBuilder<GameClickToHear>& b);
    void onCreate() override;

    // ---- public fields, set by the game symbol
    bool showHelp = true;
    bool txtHide = false;
    std::string kaFillFlag = "yes";
    bool cardInCard = false;
    bool shifoutianchong = true;
    rt::Point beginPoint{0, 0};
    rt::Ptr<rt::TextFormat> txtFormat = rt::make<rt::TextFormat>();
    rt::Value topicOptions = rt::Value::dict();
    rt::Value audios = rt::Value::list();
    rt::Value filltxts = rt::Value::list();
    rt::Value uncontrolledList = rt::Value::list({""});

    void init() override;
    void start() override;
    void readerGame() override;
    void gc() override;

    /// The tap on an item clip or a text clip.
    void myGameLogic(const Clip& tapped);
    /// Orders two clips by the whole number after their initials.
    [[nodiscard]] static bool biJiao(const rt::Clip& a, const rt::Clip& b);
    /// Flashes the first untapped item (and its text clip); nothing when every item has been tapped.
    void help();

    [[nodiscard]] const std::vector<Clip>& items() const { return _items; }
    [[nodiscard]] bool animationMode() const { return _animationMode; }
    [[nodiscard]] bool fillMode() const { return _fillMode; }

private:
    [[nodiscard]] rt::Value option(std::size_t k, const char* key) const;
    [[nodiscard]] std::string soundOf(std::size_t k) const;
    [[nodiscard]] Clip groupClip(const std::vector<Clip>& group, std::size_t k) const;
    [[nodiscard]] std::size_t numberOf(const Clip& clip) const;
    void toFrame2(const Clip& clip) const;
    void fillText(std::size_t k) const;
    void soundEnded(std::size_t k, const Clip& tapped);
    void animationEnded(std::size_t k, const Clip& tapped);
    void complete(const Clip& tapped);
    void karaoke(std::size_t k, const Clip& tapped);
    void afterKaraoke(const Clip& tapped);
    void flash(int left);
    void showHelpButton(bool show) const;
    void demonstrate();
    /// "nowYouTry" once, when the demonstration's item is done; `then` afterwards.
    void nowYouTry(std::function<void()> then);

    rt::Ptr<rt::Clip> _people;
    std::vector<Clip> _items;
    std::vector<Clip> _texts;
    std::vector<Clip> _animations;
    std::vector<Clip> _karaokes;
    bool _animationMode = false;
    bool _fillMode = false;
    bool _soundOver = false;
    bool _animationOver = false;
    bool _characterOver = false;
    std::vector<Clip> _flashing;
    rt::Value _replacedHelpHook;
    bool _helpHooked = false;
    bool _demoSpoken = false;
    std::vector<rt::ScopedConnection> _listeners;
};

}  // namespace lorvane::data::games
