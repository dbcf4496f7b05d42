#pragma once
#include <map>
#include <string>
#include <vector>

#include "runtime/core/Ptr.hpp"
#include "runtime/display/Clip.hpp"
#include "src/data/SymbolRoot.hpp"

namespace lorvane::data {

/// A module's speech clips: the symbol "com.lorvane.data.speeches." + module id + speeches suffix has
/// one frame label per slide name, and the frame of a label holds that slide's speech clips. At its
/// construction it indexes the clips of every labelled frame, gives each clip with a `txt` field a
/// transparent hit area (`txtHit`, just above `txt`) and takes them all off itself: a slide's clips
/// live on the module root while the slide shows them (`showNowScreen`) and leave it when the current
/// slide index changes (`clean`).
///
/// A clip's name is a text id, a text id + "$" + one character (a second clip of that text), text ids
/// joined by "$" (said one after the other), or "clickBtnBelow$" + a suffix.
///
///     auto speeches = root->speeches();
///     auto clip = speeches->getSpeechesByName("GE_02_07_001");   // on the current slide
///     speeches->showNowScreen();
class SpeechesRoot : public SymbolRoot {
    RT_OBJECT(SpeechesRoot, SymbolRoot)

public:
    /// Seconds a game waits before it shows a speech clip of its own.
    static constexpr double speechDelay = 0.5;
    /// Gives `clip`, unless it has one, the transparent 10 x 10 hit area `txtHit` of its `txt`, at the
    /// field and just above it.
    static void addHitArea(rt::Clip& clip, const rt::Ptr<rt::DisplayObject>& txt);

    struct Frame {
        int frame = 1;
        std::vector<rt::Ptr<rt::Clip>> clips;
    };

    SpeechesRoot();
    static void describe(rt::ClassBuilder<SpeechesRoot>& b);
    void onCreate() override;

    /// Frame label -> its frame and its clips in layer order.
    [[nodiscard]] const std::map<std::string, Frame>& speechesFrame() const { return _speechesFrame; }
    /// Name prefix (before the first "$") -> frame label -> clip; the later clip of a frame wins.
    [[nodiscard]] const std::map<std::string, std::map<std::string, rt::Ptr<rt::Clip>>>& speechesList() const {
        return _speechesList;
    }

    /// The clips of the current slide's label; empty without a current slide or label.
    [[nodiscard]] std::vector<rt::Ptr<rt::Clip>> currentScreenSpeeches() const;
    /// The first clip of the current slide with exactly that name, or null.
    [[nodiscard]] rt::Ptr<rt::Clip> getSpeechesByName(const std::string& name) const;
    /// The current slide's clip whose name is `prefix` + "$" + something, or null.
    [[nodiscard]] rt::Ptr<rt::Clip> speechByPrefix(const std::string& prefix) const;
    /// The symbol's own child of that name, else the current slide's clip.
    [[nodiscard]] rt::Ptr<rt::DisplayObject> childOrSpeech(const std::string& name) const;
    [[nodiscard]] std::string getSpeechText(const std::string& name) const;
    void setSpeechText(const std::string& name, const std::string& text);
    /// The clip's `audio` field: a list joined by "$", or the text itself.
    void setSpeechAudio(const std::string& name, const rt::Value& audio);
    /// Puts the clips of the current slide (or of `label`) that are on no parent on the module root and
    /// fills their text fields; makes their Continue buttons visible.
    void showNowScreen(const std::string& label = "");
    /// Takes the clips of the current slide (or of `label`) off their parents.
    void clean(const std::string& label = "");
    /// Replays the shared speech karaoke.
    void replayKalaok();

private:
    [[nodiscard]] std::string currentLabel() const;
    [[nodiscard]] const std::vector<rt::Ptr<rt::Clip>>* clipsOf(const std::string& label) const;

    std::map<std::string, Frame> _speechesFrame;
    std::map<std::string, std::map<std::string, rt::Ptr<rt::Clip>>> _speechesList;
};

}  // namespace lorvane::data
