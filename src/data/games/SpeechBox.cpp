/*
 * Shows a speech clip of a box, fills its text, hands it to the shared karaoke and gives the same
 * sounds to the control panel's replay button. The id string does double duty: whole, it names the
 * child clip; split at the dollar signs, it gives the text and sound ids. show turns on its own
 * speech without turning off the others, so a caller that changes speeches has to call hide first.
 */
#include "src/data/games/SpeechBox.hpp"

#include "runtime/text/TextField.hpp"
#include "src/Global.hpp"
#include "src/media/Audio.hpp"
#include "src/utils/Func.hpp"

namespace lorvane::data::games {

namespace {

rt::Value idValues(const std::vector<std::string>& ids) {
    rt::Value list = rt::Value::list();
    for (const auto& id : ids) list.asList().push_back(id);
    return list;
}

}  // namespace

SpeechOptions SpeechOptions::from(const rt::Value& options) {
    SpeechOptions o;
    if (!options.isDict()) return o;
    const rt::Dict& d = options.asDict();
    o.hideAfter = d.get("hideAfter").toBool();
    if (d.get("audio").isList())
        for (const auto& id : d.get("audio").asList()) o.audio.push_back(id.toString());
    // A nil txt counts as absent, so show falls back on the texts of the ids; an empty string
    // counts as given.
    if (d.has("txt") && !d.get("txt").isNil()) o.txt = d.get("txt").toString();
    return o;
}

std::vector<std::string> SpeechBox::split(const std::string& ids) {
    std::vector<std::string> out;
    std::size_t from = 0;
    // "a$b" gives "a" and "b". The last piece is added after the loop, so a string without a
    // separator gives itself and an empty one a list with one empty id.
    for (std::size_t at; (at = ids.find('$', from)) != std::string::npos; from = at + 1) out.push_back(ids.substr(from, at - from));
    out.push_back(ids.substr(from));
    return out;
}

void SpeechBox::replayButton(const std::vector<std::string>& ids) {
    auto panel = Global::controlPanel<rt::Object>();
    auto button = panel ? panel->get("btnAudioReplay").as<rt::Object>() : nullptr;
    if (!button) return;
    if (ids.empty()) {
        button->call("hide");
        return;
    }
    button->set("audioName", idValues(ids));
    button->call("show");
}

void SpeechBox::hide(const rt::Ptr<rt::Container>& box) {
    if (!box) return;
    for (std::size_t i = 0; i < box->numChildren(); ++i) box->getChildAt(i)->setVisible(false);
    replayButton({});
    if (auto audio = Global::audio<media::Audio>()) audio->stopAllAudio();
}

void SpeechBox::show(const rt::Ptr<rt::Container>& box, const std::string& ids, bool sound, const rt::Callback& then,
                     bool replay, const Options& options) {
    auto speech = box ? std::dynamic_pointer_cast<rt::Container>(box->getChildByName(ids)) : nullptr;
    if (!speech) return;
    speech->setVisible(true);
    const std::vector<std::string> textIds = split(ids);
    if (auto txt = speech->get("txt").as<rt::TextField>()) {
        std::string text;
        if (options.txt) text = *options.txt;
        else
            for (const auto& id : textIds) text += (Global::fillTextHook ? Global::fillTextHook(id) : std::string()) + " ";
        txt->setText(text);
    }
    const std::vector<std::string>& audioIds = options.audio.empty() ? textIds : options.audio;
    rt::Value settings = rt::Value::dict({{"speech", rt::Value(speech)}, {"arr", idValues(audioIds)}});
    if (sound) {
        std::weak_ptr<rt::Container> weakBox = box;
        // The box is held weakly, and then runs even if the box is gone by the end of the reading.
        // hideAfter hides the box itself, not just the speech.
        settings.asDict().set("func", rt::Callback([weakBox, then, hideAfter = options.hideAfter](const rt::Args&) {
                                  if (auto b = weakBox.lock(); b && hideAfter) b->setVisible(false);
                                  utils::Func::runFunc(rt::Value(then));
                                  return rt::Value();
                              }));
    } else {
        // Here then runs before the karaoke and the replay button are set up, so whatever it
        // changes there is overwritten below.
        utils::Func::runFunc(rt::Value(then));
        settings.asDict().set("isReplay", false);
    }
    Global::speechKaraObj(settings);
    replayButton(replay ? audioIds : std::vector<std::string>{});
}

}  // namespace lorvane::data::games
