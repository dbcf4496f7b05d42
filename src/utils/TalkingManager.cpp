/*
 * Drives mouth clips from the audio player's start and end events. Registration gives a character
 * a controller that holds the mouth at rest each frame until its first voice starts. The voice
 * attaches a frame listener to the mouth, and on each of those frames analyse picks a label by the
 * loudness; the end event detaches the listener and rests the mouths. playMouth is shared by all
 * controllers and read when a sound starts, so it has to be set before that.
 */
#include "src/utils/TalkingManager.hpp"

#include <algorithm>
#include <numeric>

#include "runtime/event/Event.hpp"
#include "runtime/time/Loop.hpp"
#include "src/Global.hpp"
#include "src/media/Audio.hpp"

namespace lorvane::utils {
namespace {

constexpr const char* CONTROLLER_FIELD = "__talkingManager";

std::vector<std::weak_ptr<rt::Clip>>& registered() {
    static std::vector<std::weak_ptr<rt::Clip>> list;
    return list;
}

rt::Ptr<rt::Clip> mouthOf(const rt::Clip& character) {
    return std::dynamic_pointer_cast<rt::Clip>(character.getChildByName("mouth"));
}

void rest(const rt::Ptr<rt::Clip>& mouth) {
    if (mouth) mouth->gotoAndStop("default");
}

}  // namespace

rt::Ptr<rt::Clip> talkerMouth() {
    const auto& talker = Global::currentMouthTarget;
    return talker ? mouthOf(*talker) : nullptr;
}

bool currentLoudness(rt::SoundMixer::SpectrumArray& buffer, float& loudness) {
    // What is heard does not change within a frame: every character of the stage shares one reading.
    static double readAt = -1;
    static float lastLoudness = 0;
    const double now = rt::Loop::main().now();
    if (now == readAt) {
        loudness = lastLoudness;
        return true;
    }
    // A failed read leaves readAt alone, so the next caller in the same moment tries again with
    // its own buffer.
    if (!rt::SoundMixer::computeSpectrum(buffer)) return false;
    readAt = now;
    lastLoudness = loudness = std::accumulate(buffer.begin(), buffer.begin() + rt::SoundMixer::SPECTRUM_BINS, 0.0f);
    return true;
}

const char* TalkingManager::mouthFrame(float loudness) {
    // A value on a limit counts as reached: 5 gives "wide", 3 gives "little" and 0.05 gives
    // "closed".
    if (loudness >= WIDE) return "wide";
    if (loudness >= LITTLE) return "little";
    return "closed";
}

std::vector<rt::Ptr<rt::Clip>> TalkingManager::avatarList() {
    std::vector<rt::Ptr<rt::Clip>> out;
    for (const auto& w : registered())
        if (auto c = w.lock()) out.push_back(c);
    return out;
}

rt::Ptr<TalkingManager> TalkingManager::of(const rt::Clip& character) {
    return character.fields().get(CONTROLLER_FIELD).as<TalkingManager>();
}

void TalkingManager::checkAndAddAvatarToList(const rt::Ptr<rt::Clip>& character) {
    if (!character) return;
    auto& list = registered();
    // Clips that are gone leave the list, so a long lesson does not pile up controllers.
    std::erase_if(list, [](const auto& w) { return w.expired(); });
    // A second controller for the same character would put a second set of listeners on the player
    // and move the same mouth twice.
    if (std::any_of(list.begin(), list.end(), [&](const auto& w) { return w.lock() == character; })) return;

    auto controller = rt::make<TalkingManager>();
    // Weak, because the character's fields own the controller: a strong pointer back would keep
    // both alive for good.
    controller->_character = character;
    if (auto mouth = mouthOf(*character)) {
        mouth->gotoAndStop(1);
        controller->_mouth = mouth;
    }
    controller->setUp();
    character->fields().set(CONTROLLER_FIELD, rt::Value(controller));
    list.push_back(character);
}

void TalkingManager::setUp() {
    if (_setUp) return;
    _setUp = true;
    rest(_mouth.lock());
    std::weak_ptr<TalkingManager> weak = std::static_pointer_cast<TalkingManager>(shared_from_this());
    // The player outlives single characters, so its listeners hold the controller weakly. Without
    // a player only the idle hold below is set up.
    if (auto audio = Global::audio()) {
        _started = audio->addEventListener(media::Audio::START_PLAY_AUDIO, rt::Callback::from([weak] {
                                               if (auto me = weak.lock()) me->onSoundStart();
                                           }));
        _ended = audio->addEventListener(media::Audio::COMPLETE, rt::Callback::from([weak] {
                                             if (auto me = weak.lock()) me->onSoundEnd();
                                         }));
    }
    if (auto mouth = _mouth.lock()) {
        _idleHold = true;
        _idleFrames = mouth->addEventListener(rt::Event::ENTER_FRAME, rt::Callback::from([weak] {
                                                  if (auto me = weak.lock()) me->idleFrame();
                                              }));
    }
}

void TalkingManager::idleFrame() {
    if (!_idleHold) return;
    // While a talker with a mouth is set, that mouth is held at rest in place of the character's
    // own.
    auto talker = talkerMouth();
    rest(talker ? talker : _mouth.lock());
}

void TalkingManager::onSoundStart() {
    // The event sent here reaches onSoundEnd, so an effect also stops the analysis of a voice that
    // is still attached.
    if (!playMouth) {
        // An effect: every controller puts its mouths back at rest.
        if (auto audio = Global::audio()) audio->dispatchEvent(media::Audio::COMPLETE);
        return;
    }
    // The idle hold ends for good with the first voice, since setUp runs once; from then on
    // onSoundEnd is what brings the mouth back to rest.
    _idleHold = false;
    _idleFrames.disconnect();
    attachTo(_mouth.lock());
}

void TalkingManager::attachTo(const rt::Ptr<rt::Clip>& mouth) {
    // Two voices can start with no end between them; a mouth that is already attached keeps its
    // listener.
    if (!mouth || _attachedTo.lock() == mouth) return;
    detach();
    _attachedTo = mouth;
    std::weak_ptr<TalkingManager> weak = std::static_pointer_cast<TalkingManager>(shared_from_this());
    _analysisFrames = mouth->addEventListener(rt::Event::ENTER_FRAME, rt::Callback::from([weak] {
                                                  if (auto me = weak.lock()) me->analyse();
                                              }));
}

void TalkingManager::detach() {
    _analysisFrames.disconnect();
    // Without this reset attachTo would take the same mouth for attached at the next voice and
    // connect nothing, so it would stay still.
    _attachedTo.reset();
}

void TalkingManager::analyse() {
    // Looked up on each frame, so a talker set in the middle of a sound takes over at once. The
    // frames still come from the mouth attached at the start, even while the talker's mouth shows
    // the label.
    if (auto talker = talkerMouth()) _mouth = talker;
    auto mouth = _mouth.lock();
    if (!mouth) return;
    float loudness = 0;
    if (!currentLoudness(_spectrum, loudness)) return;
    // Talkers may change while the sound plays: each mouth moved is put back to rest at its end.
    if (std::none_of(_moved.begin(), _moved.end(), [&](const auto& m) { return m.lock() == mouth; }))
        _moved.push_back(mouth);
    mouth->gotoAndStop(mouthFrame(loudness));
}

void TalkingManager::onSoundEnd() {
    // Each controller leaves the mouth it attached to, so no mouth goes on moving after a sound and every
    // mouth it moved rests on "default".
    auto attached = _attachedTo.lock();
    // Has to follow the lock above, because detach resets _attachedTo and the mouth could no
    // longer be found to rest it.
    detach();
    rest(attached);
    rest(_mouth.lock());
    for (const auto& moved : _moved) rest(moved.lock());
    _moved.clear();
    // _mouth may point to a talker's mouth by now, so the character's own is looked up by name
    // once more.
    if (auto character = _character.lock()) rest(mouthOf(*character));
}

}  // namespace lorvane::utils
