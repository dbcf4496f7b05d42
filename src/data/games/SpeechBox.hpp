#pragma once
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/Callback.hpp"
#include "runtime/core/Value.hpp"
#include "runtime/display/Container.hpp"

namespace lorvane::data::games {

/// Options of `show`: the whole box hides when the reading ends; other sounds for the karaoke and
/// the replay button; another text.
struct SpeechOptions {
    bool hideAfter = false;
    std::vector<std::string> audio;
    std::optional<std::string> txt;
    /// Read from a script's {hideAfter, audio, txt}.
    [[nodiscard]] static SpeechOptions from(const rt::Value& options);
};

/// The speech boxes of the module games that keep their speeches in one box per screen ("introBox",
/// "showBox", "goBox"): each speech is a child clip named by its id text ("DA_01_02_008$DA_01_02_015"),
/// with a text field `txt` that receives the texts of the ids and is read by the shared karaoke.
///
///     SpeechBox::show(box, "GE_02_07_016", true, next);          // read with sound, then `next`
///     SpeechBox::show(box, "GE_02_07_016", false, {}, true);     // the text only, replay button shown
struct SpeechBox {
    using Options = SpeechOptions;

    /// Hides every speech of the box and the control panel's replay button, and stops all audio.
    static void hide(const rt::Ptr<rt::Container>& box);
    /// Shows the speech `ids` of the box and fills its text. With `sound` the karaoke reads it and
    /// `then` runs at the end (after the box has hidden with hideAfter); without, `then` runs at once and
    /// the karaoke is only set up, for the replay button. Nothing without the box or the speech.
    static void show(const rt::Ptr<rt::Container>& box, const std::string& ids, bool sound, const rt::Callback& then,
                     bool replay, const Options& options = {});
    /// The replay button of the control panel: shown with these sounds, or hidden for none.
    static void replayButton(const std::vector<std::string>& ids);
    [[nodiscard]] static std::vector<std::string> split(const std::string& ids);
};

}  // namespace lorvane::data::games
