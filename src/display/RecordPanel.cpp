/*
 * Lets a learner record speech, play it back and submit a written reflection, with the buttons
 * switched to suit each step. `onCreate` wires the art's controls and the recorder's events to the
 * methods below. A recording goes from `record` to `endRecording`, which stores a copy in the
 * tracking data and may offer a file, while the recorder's COMPLETE event makes the play button
 * usable. `play` and `playbackEnded` swap the play button with the second stop button. Leaving the
 * stage runs `gc`, which ends whatever is still running.
 */
#include "src/display/RecordPanel.hpp"

#include <algorithm>

#include "runtime/core/Error.hpp"
#include "runtime/display/Stage.hpp"
#include "runtime/event/MouseEvent.hpp"
#include "runtime/text/StyledText.hpp"
#include "src/Global.hpp"
#include "src/TrackingDataItem.hpp"
#include "src/display/MessageBox.hpp"
#include "src/records/WavSoundPlayer.hpp"
#include "src/text/FillText.hpp"
#include "src/records/WaveEncoder.hpp"
#include "src/text/TextFieldCommon.hpp"
#include "src/utils/Func.hpp"
#include "src/utils/OwnerCallback.hpp"

namespace lorvane::display {

using utils::Func;

namespace {

/// A callback that runs `hook` on the panel while it lives, whatever its arguments.
template <class Hook>
rt::Callback panelCallback(RecordPanel& panel, Hook hook) {
    return utils::ownerCallback(panel, [hook](RecordPanel& p, const rt::Ptr<rt::Event>&) { hook(p); });
}

// Visibility and the enabled state change together, so a button brought back can be clicked again.
void showButton(ButtonBase& button, bool on) {
    button.setVisible(on);
    button.setButtonEnabled(on);
}

}  // namespace

RecordPanel::RecordPanel() : _recorder(rt::make<records::MicRecorder>(std::make_shared<records::WaveEncoder>(1))) {}

RecordPanel::~RecordPanel() {
    // Whatever ends the panel, the microphone does not stay open.
    if (_recorder->recording()) _recorder->cancel();
}

void RecordPanel::describe(rt::ClassBuilder<RecordPanel>& b) {
    b.property("message", [](RecordPanel& p) { return rt::Value(p.message()); })
        .property("recorder", [](RecordPanel& p) { return rt::Value(p.recorder()); })
        .property("player", [](RecordPanel& p) { return rt::Value(p.player()); })
        .method("gc", [](RecordPanel& p, const rt::Args&) {
            p.gc();
            return rt::Value();
        });
}

// Throws when the child is absent or of another class. The methods below use most of these members
// without a null check, so bad art has to fail here, at creation.
template <class T>
rt::Ptr<T> RecordPanel::required(const char* name) const {
    auto child = std::dynamic_pointer_cast<T>(getChildByName(name));
    if (!child) throw rt::Error(std::string("RecordPanel: the art has no ") + name + " of the right kind.");
    return child;
}

void RecordPanel::onCreate() {
    Clip::onCreate();
    _inputTxt = required<rt::TextField>("inputTxt");
    _btnRecord = required<ButtonRecord>("btnRecord");
    _btnStop1 = required<ButtonStop>("btnStop1");
    _btnStop2 = required<ButtonStop>("btnStop2");
    _btnSubmit = required<ButtonSubmit>("btnSubmit");
    _btnPlay = required<rt::Clip>("btnPlay");
    _avatar = required<rt::Clip>("avatar");

    _inputTxt->setText("");
    _inputTxt->setWordWrap(true);
    _listeners.emplace_back(_inputTxt->addEventListener(rt::Event::CHANGE, panelCallback(*this, [](RecordPanel& p) {
                                                            p.limitLines();
                                                        })));
    _avatar->setVisible(false);

    _btnRecord->setOnClickFunc1(rt::Value(panelCallback(*this, [](RecordPanel& p) { p.record(); })));
    _btnStop1->setOnClickFunc1(rt::Value(panelCallback(*this, [](RecordPanel& p) { p.stopRecording(); })));
    _btnStop2->setOnClickFunc1(rt::Value(panelCallback(*this, [](RecordPanel& p) { p.stopPlayback(); })));
    _btnSubmit->setOnClickFunc1(rt::Value(panelCallback(*this, [](RecordPanel& p) { p.submit(); })));

    // There is nothing to play yet, so the play button shows its off frame and takes no pointer
    // input until a recording is complete.
    playControl(false, PLAY_OFF);
    _btnPlay->setMouseChildren(false);
    _btnPlay->setButtonMode(true);
    _btnPlay->setUseHandCursor(true);
    // These listeners only change the drawn frame; playing starts on MOUSE_UP. `playControl(false,
    // ...)` silences them all by turning the pointer input off.
    auto frameOn = [this](const char* type, int frame) {
        _listeners.emplace_back(_btnPlay->addEventListener(type, panelCallback(*this, [frame](RecordPanel& p) {
                                                               p._btnPlay->gotoAndStop(frame);
                                                           })));
    };
    frameOn(rt::MouseEvent::ROLL_OVER, PLAY_OVER);
    frameOn(rt::MouseEvent::MOUSE_DOWN, PLAY_DOWN);
    frameOn(rt::MouseEvent::ROLL_OUT, PLAY_UP);
    _listeners.emplace_back(_btnPlay->addEventListener(rt::MouseEvent::MOUSE_UP, panelCallback(*this, [](RecordPanel& p) {
                                                           p.play();
                                                       })));

    showButton(*_btnStop1, false);
    // `state` reads this button's visibility as "playing", so it must be hidden from the start.
    showButton(*_btnStop2, false);

    // The recorder's "recording" events carry nothing the panel shows.
    _listeners.emplace_back(_recorder->addEventListener(rt::Event::COMPLETE, panelCallback(*this, [](RecordPanel& p) {
                                                            p.recordingComplete();
                                                        })));
    _listeners.emplace_back(addEventListener(rt::Event::ADDED_TO_STAGE, panelCallback(*this, [](RecordPanel& p) {
                                                 p.onStage();
                                             })));
    _listeners.emplace_back(addEventListener(rt::Event::REMOVED_FROM_STAGE, panelCallback(*this, [](RecordPanel& p) {
                                                 p.gc();
                                             })));
}

void RecordPanel::onStage() {
    if (_avatar) {
        const std::string label = rt::asciiLower(Global::avatar);
        // The labels are matched in lower case; an avatar name without a frame leaves the clip on
        // the frame it has.
        if (_avatar->frameOfLabel(label) > 0) _avatar->gotoAndStop(std::string_view(label));
    }
    if (auto stage = this->stage()) stage->setFocus(_inputTxt);
}

// The state is worked out from the recorder and the controls, not stored. The order matters: a
// running recording wins over playback, and `_recorded` counts only when neither is going on. Code
// that shows or hides `_btnStop2` therefore changes the answer too.
RecordPanel::State RecordPanel::state() const {
    if (_recorder->recording()) return State::Recording;
    if (_btnStop2->visible()) return State::Playing;
    return _recorded ? State::Recorded : State::Ready;
}

// Makes the button visible in either case; `clickable` decides only whether it takes the pointer.
void RecordPanel::playControl(bool clickable, int frame) {
    _btnPlay->gotoAndStop(frame);
    _btnPlay->setMouseEnabled(clickable);
    _btnPlay->setVisible(true);
}

void RecordPanel::record() {
    if (_recorder->recording()) return;
    // Recording is started before the microphone is checked, and the controls change only after
    // the check. A missing or muted microphone can thus be cancelled with no button to put back.
    _recorder->record();
    if (const auto& mic = _recorder->microphone(); !mic || mic->muted()) {
        // Nothing to listen to: the panel stays as it was and says why.
        _recorder->cancel();
        sayNoMicrophone();
        return;
    }
    showButton(*_btnStop2, false);
    playControl(false, PLAY_OFF);
    _avatar->setVisible(true);
    showButton(*_btnStop1, true);
    // Hidden only, without disabling; `endRecording` brings it back through `showButton`.
    _btnRecord->setVisible(false);
}

void RecordPanel::stopRecording() {
    if (_recorder->recording()) endRecording(true);
}

// Shared by the stop button, which offers the file, and `gc`, which does not, so no save dialog
// opens as the panel goes away. The recorder is stopped before its output is read, and the
// tracking data gets the recording either way.
void RecordPanel::endRecording(bool offerToSave) {
    _avatar->setVisible(false);
    _recorder->stop();
    showButton(*_btnStop1, false);
    showButton(*_btnRecord, true);  // back at "_up", whatever the pointer did while it was away
    // The encoder rewrites its one buffer at the next recording: the tracking data and the dialog
    // each keep a copy of this one.
    const auto& wav = _recorder->output();
    Func::setTrackingItem(TrackingDataItem::SELF_REFLECTION_AUDIO, rt::Value(wav->copy()));
    if (offerToSave) saveRecording(wav);
}

void RecordPanel::recordingComplete() {
    // Marks that a recording exists, which lets `state` answer Recorded once nothing is running.
    _recorded = true;
    playControl(true, PLAY_UP);
}

void RecordPanel::saveRecording(const rt::Ptr<rt::ByteArray>& wav) {
    // A dialog still open for an earlier recording is left to itself; this recording gets its own.
    if (!_saver || _saver->busy()) _saver = rt::make<rt::FileSaver>();
    _saver->save(wav->data, FILE_NAME);
}

// Does nothing before there is any output. The sound is started first because the end callback is
// set on the last entry of the player's list, which has to be this sound's.
void RecordPanel::play() {
    const auto& wav = _recorder->output();
    if (!wav) return;
    auto sound = rt::make<records::WavSound>(wav->data);
    _player = sound;
    sound->play();
    // The callback holds the panel and the sound weakly, so it keeps neither alive; if the panel
    // has gone by the end of the sound, nothing happens.
    std::weak_ptr<rt::Object> weak = weak_from_this();
    std::weak_ptr<records::WavSound> weakSound = sound;
    records::WavSound::player()->playingWavSounds().back()->setCallBack(rt::Callback::from([weak, weakSound] {
        auto self = std::static_pointer_cast<RecordPanel>(weak.lock());
        if (self) self->playbackEnded(weakSound.lock());
    }));
    _btnPlay->setVisible(false);
    showButton(*_btnStop2, true);
}

// Puts the controls back itself, without waiting for the end callback, and may be called when
// nothing was ever played.
void RecordPanel::stopPlayback() {
    if (_player) _player->stop();
    showButton(*_btnStop2, false);
    _btnPlay->setVisible(true);
}

void RecordPanel::playbackEnded(const rt::Ptr<records::WavSound>& sound) {
    // The end of an older playback, overtaken by a newer one, leaves the newer one's controls alone.
    if (!sound || sound != _player) return;
    showButton(*_btnStop2, false);
    _btnPlay->gotoAndStop(PLAY_UP);
    _btnPlay->setVisible(true);
}

void RecordPanel::submit() {
    if (auto stage = this->stage(); stage && stage->focus() == _inputTxt) stage->setFocus(nullptr);
    // The message is the text as it stands at this click; later typing does not reach `message` or
    // the tracking data until the next submit.
    _message = _inputTxt->text();
    Func::setTrackingItem(TrackingDataItem::SELF_REFLECTION_TEXT, _message);
    // The dialog's callback puts the cursor back in the input field for further writing.
    MessageBox::show(rt::Value(panelCallback(*this, [](RecordPanel& p) { text::TextFieldCommon::setCursorPosition(p._inputTxt); })),
                     MessageBox::id(SUBMIT_TEXT_ID), "", MessageBoxButtons::OK, MessageBoxIcon::INFORMATION);
}

void RecordPanel::sayNoMicrophone() {
    // The module's own words when its language files have them, else the app's.
    std::string words = text::FillText::fill(NO_MICROPHONE_TEXT_ID);
    // In debug mode a text can start with the debug sign, which would make an absent text look
    // present. The sign is cut off for the emptiness test only; the dialog is given the id, not
    // these words.
    if (text::FillText::debugMode() && words.rfind(text::FillText::DEBUG_SIGN, 0) == 0)
        words.erase(0, std::string_view(text::FillText::DEBUG_SIGN).size());
    MessageBox::show(rt::Value(), words.empty() ? rt::Value(NO_MICROPHONE_TEXT) : MessageBox::id(NO_MICROPHONE_TEXT_ID), "",
                     MessageBoxButtons::OK, MessageBoxIcon::EXCLAMATION);
}

// Keeps the field below `LINE_LIMIT` lines. A change that fits becomes the new accepted text; one
// that does not is compared with the last accepted text and cut down. Both ways leave the cursor
// at the end of the text.
void RecordPanel::limitLines() {
    auto& field = *_inputTxt;
    if (field.numLines() < LINE_LIMIT) {
        _acceptedText = field.text();
        field.setSelection(field.length(), field.length());
        return;
    }
    // The change replaced a stretch of the accepted text with new characters (one key, or a whole
    // paste): keep as much of the new ones, from their start, as leaves four lines.
    const std::u32string before = rt::utf8ToChars(_acceptedText);
    // Compared as whole characters, not bytes, so that a cut never falls inside a UTF-8 sequence.
    const std::u32string after = rt::utf8ToChars(field.text());
    std::size_t head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head]) ++head;
    // The common end is counted only in what the common start left over, so the two never overlap.
    // From "abcd" to "abXYcd" both are 2 and the inserted part is "XY"; from "aa" to "aaa" the
    // start is 2, the end 0 and the inserted part "a".
    std::size_t tail = 0;
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    const std::u32string inserted = after.substr(head, after.size() - head - tail);
    auto withKept = [&](std::size_t kept) {
        return rt::charsToUtf8(before.substr(0, head) + inserted.substr(0, kept) + before.substr(before.size() - tail));
    };
    // A binary search by trial: `fits` is the longest count known to fit, or 0, and `tooMany` the
    // shortest known not to. If 5 of 8 new characters fit, the trials are 4, 6 and 5, and the
    // search stops at 5. It relies on more characters never giving fewer lines.
    std::size_t fits = 0;
    std::size_t tooMany = inserted.size();
    while (tooMany - fits > 1) {
        const std::size_t mid = fits + (tooMany - fits) / 2;
        field.setText(withKept(mid));
        (field.numLines() < LINE_LIMIT ? fits : tooMany) = mid;
    }
    // When no new character fits, the accepted text returns whole, including a stretch the change
    // had replaced.
    _acceptedText = fits == 0 ? _acceptedText : withKept(fits);
    // The last trial may have been one that was too long, so the field is set once more to the
    // result.
    field.setText(_acceptedText);
    field.setSelection(field.length(), field.length());
}

// Runs on removal from the stage and can be called by name. A second call finds no recording to
// end, so the tracking data is not written twice.
void RecordPanel::gc() {
    if (_recorder->recording()) endRecording(false);
    if (_player) stopPlayback();
}

}  // namespace lorvane::display
