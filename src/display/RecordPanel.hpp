#pragma once
#include <string>
#include <vector>

#include "runtime/app/FileSaver.hpp"
#include "runtime/core/Callback.hpp"
#include "runtime/core/Ptr.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/event/Connection.hpp"
#include "runtime/text/TextField.hpp"
#include "src/display/ButtonRecord.hpp"
#include "src/display/ButtonStop.hpp"
#include "src/display/ButtonSubmit.hpp"
#include "src/records/MicRecorder.hpp"
#include "src/records/WavSound.hpp"

namespace lorvane::display {

/// The self-reflection screen's panel for the learner's own words: a text box of at most four lines
/// with a Submit button that stores the text ("selfReflectionText") and says thank you in a message
/// box, and a recorder: Record opens the microphone (an avatar shows while it listens), Stop ends the
/// recording, stores the whole WAV file ("selfReflectionAudio", 44100 Hz mono 16-bit) and offers it in
/// the save dialog as "recorded.wav", Play plays it back through the WAV mixer and a second Stop ends
/// the playback. Main thread only.
///
///     auto panel = std::static_pointer_cast<RecordPanel>(screen->getChildByName("recordPanel"));
///     panel->state();   // RecordPanel::State::Ready until the first recording
///
/// States, and what each shows:
///
///     state      btnRecord  btnStop1  btnPlay (play control)  btnStop2  avatar
///     ready      shown      hidden    frame 1, no clicks      hidden    hidden
///     recording  hidden     shown     frame 1, no clicks      hidden    shown
///     recorded   shown      hidden    frame 2, clicks         hidden    hidden
///     playing    shown      hidden    hidden                  shown     hidden
///
/// Record works in every state but recording; a playback then goes on to its end. Without a microphone
/// Record says so in a message box and the panel stays as it was. The text box and Submit work in
/// every state.
///
/// Children the art provides (all required): `inputTxt` (an input field), `btnRecord`
/// (`ButtonRecord`), `btnStop1` and `btnStop2` (`ButtonStop`), `btnSubmit` (`ButtonSubmit`), `btnPlay`
/// (a plain clip: 1 off, 2 up, 3 over, 4 down) and `avatar` (a clip with a frame label per avatar name,
/// in lower case).
///
/// The clean-up (`gc`, and the panel leaving the stage) stops a recording in progress, keeping what
/// it heard in the tracking data without a save dialog, closes the microphone and stops a playback.
class RecordPanel : public rt::Clip {
    RT_OBJECT(RecordPanel, rt::Clip)

public:
    static constexpr const char* CLASS = "com.lorvane.display.RecordPanel";
    /// The name the save dialog proposes.
    static constexpr const char* FILE_NAME = "recorded.wav";
    /// The text ids of the thank-you after Submit and of the words shown without a microphone.
    static constexpr const char* SUBMIT_TEXT_ID = "srSubmitText";
    static constexpr const char* NO_MICROPHONE_TEXT_ID = "srNoMicrophone";
    /// Said when the language files have no text of NO_MICROPHONE_TEXT_ID.
    static constexpr const char* NO_MICROPHONE_TEXT = "There is no microphone here, so nothing can be recorded.";
    /// The text box holds fewer lines than this.
    static constexpr int LINE_LIMIT = 5;

    // The play control's frames.
    static constexpr int PLAY_OFF = 1;
    static constexpr int PLAY_UP = 2;
    static constexpr int PLAY_OVER = 3;
    static constexpr int PLAY_DOWN = 4;

    enum class State { Ready, Recording, Recorded, Playing };

    RecordPanel();
    ~RecordPanel() override;
    static void describe(rt::ClassBuilder<RecordPanel>& b);
    /// Needs the art's children (made before it): an rt::Error names a missing one.
    void onCreate() override;

    // ---- what the learner does (the buttons' functions)
    void record();
    void stopRecording();
    void play();
    void stopPlayback();
    void submit();

    // ---- state
    [[nodiscard]] State state() const;
    /// The text as last submitted.
    [[nodiscard]] const std::string& message() const { return _message; }
    [[nodiscard]] const rt::Ptr<records::MicRecorder>& recorder() const { return _recorder; }
    /// The sound of the latest playback; null before the first.
    [[nodiscard]] const rt::Ptr<records::WavSound>& player() const { return _player; }

    /// Ends a recording (kept, no dialog) and a playback; see the class comment.
    void gc();

private:
    template <class T>
    [[nodiscard]] rt::Ptr<T> required(const char* name) const;
    void onStage();
    void recordingComplete();
    /// Stops the recorder and stores the file; `offerToSave` opens the save dialog with it.
    void endRecording(bool offerToSave);
    void playbackEnded(const rt::Ptr<records::WavSound>& sound);
    /// Keeps the text box within its lines after a change by the learner.
    void limitLines();
    void playControl(bool clickable, int frame);
    void saveRecording(const rt::Ptr<rt::ByteArray>& wav);
    void sayNoMicrophone();

    rt::Ptr<rt::TextField> _inputTxt;
    rt::Ptr<ButtonRecord> _btnRecord;
    rt::Ptr<ButtonStop> _btnStop1, _btnStop2;
    rt::Ptr<ButtonSubmit> _btnSubmit;
    rt::Ptr<rt::Clip> _btnPlay;
    rt::Ptr<rt::Clip> _avatar;

    std::string _message;
    /// The text as it stood after the last accepted change.
    std::string _acceptedText;
    bool _recorded = false;
    rt::Ptr<records::MicRecorder> _recorder;
    rt::Ptr<records::WavSound> _player;
    rt::Ptr<rt::FileSaver> _saver;
    std::vector<rt::ScopedConnection> _listeners;
};

}  // namespace lorvane::display
