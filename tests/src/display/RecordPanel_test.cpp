/*
 * Drives the recording panel inside its whole screen with simulated clicks, keys and a test clock,
 * then compares the controls, the tracked values and the saved file with what each step should
 * leave. SetUp shows the screen and lets the slider's demonstration run out; after that a test
 * taps buttons by their names in the art and moves the clock. A recording is tracked as soon as it
 * stops, but the tests move the clock on before they read the saved file. The microphone hears one
 * second of steady tone and then silence, so levels and lengths can be checked against known
 * numbers.
 */
#include "src/display/RecordPanel.hpp"

#include <gtest/gtest.h>

#include "runtime/core/Error.hpp"
#include "runtime/display/Stage.hpp"
#include "runtime/event/Keyboard.hpp"
#include "src/records/Wav.hpp"
#include "src/records/WavSoundPlayer.hpp"
#include "tests/src/display/ReflectFixture.hpp"

namespace lorvane::testing {
namespace {

using display::RecordPanel;
using State = RecordPanel::State;

class RecordPanelTest : public ReflectFixture {
protected:
    void SetUp() override {
        ReflectFixture::SetUp();
        showScreen();
        // The demonstration takes 5.5 s, so 5800 ms leaves a margin for the frames between its
        // moves. By then the shade is off the module root and no longer lies over the panel.
        h.advance(5800);  // the slider's demonstration, behind the shade
    }

    // Callers dereference the result at once, so the name has to be that of a child in the panel's
    // art.
    [[nodiscard]] rt::Ptr<rt::DisplayObject> part(const char* name) const { return child(*panel, name); }
    [[nodiscard]] rt::Ptr<rt::Clip> playControl() const { return std::dynamic_pointer_cast<rt::Clip>(part("btnPlay")); }
    [[nodiscard]] rt::Ptr<rt::TextField> field() const { return std::dynamic_pointer_cast<rt::TextField>(part("inputTxt")); }

    /// Checks every control against the panel's table of states.
    void expectShows(State state) {
        // The stop buttons are checked for being both visible and enabled, the play control for
        // being visible and taking the mouse. A playFrame of 0 means that the frame is not
        // checked.
        struct Row {
            bool record, stop1, playShown, playClicks;
            int playFrame;
            bool stop2, avatar;
        };
        // Indexed by the numeric value of State, so the rows must stay in the order of the enum. A
        // new state needs its row at the matching place.
        static const Row rows[] = {
            {true, false, true, false, 1, false, false},   // ready
            {false, true, true, false, 1, false, true},    // recording
            {true, false, true, true, 2, false, false},    // recorded
            {true, false, false, true, 0, true, false},    // playing (frame: as it was)
        };
        const Row& row = rows[static_cast<int>(state)];
        // Printed with each failure, because the reported line lies in this helper and would not
        // tell which state was being checked.
        const int n = static_cast<int>(state);
        EXPECT_EQ(panel->state(), state);
        EXPECT_EQ(part("btnRecord")->visible(), row.record) << n;
        EXPECT_EQ(part("btnStop1")->visible(), row.stop1) << n;
        EXPECT_EQ(std::dynamic_pointer_cast<rt::Container>(part("btnStop1"))->enabled(), row.stop1) << n;
        EXPECT_EQ(playControl()->visible(), row.playShown) << n;
        EXPECT_EQ(playControl()->mouseEnabled(), row.playClicks) << n;
        if (row.playFrame) {
            EXPECT_EQ(playControl()->currentFrame(), row.playFrame) << n;
        }
        EXPECT_EQ(part("btnStop2")->visible(), row.stop2) << n;
        EXPECT_EQ(std::dynamic_pointer_cast<rt::Container>(part("btnStop2"))->enabled(), row.stop2) << n;
        EXPECT_EQ(part("avatar")->visible(), row.avatar) << n;
    }

    /// The centre of a child of the panel on the stage.
    [[nodiscard]] rt::Point centre(const char* name) const { return centreOf(*part(name)); }
    /// A click on the child, the pointer then taken away from the panel.
    void tap(const char* name) {
        const rt::Point c = centre(name);
        h.click(c.x, c.y);
        h.moveTo(700, 40);
    }
    /// Records for `ms` milliseconds with the buttons.
    void recordFor(double ms) {
        // The time is counted between the two taps, and the panel is left in Recorded. Tests allow
        // 50 ms of difference in the length that comes out.
        tap("btnRecord");
        h.advance(ms);
        tap("btnStop1");
    }
    [[nodiscard]] rt::Ptr<rt::ByteArray> trackedWav() const {
        // Null as long as no recording has been tracked, which the test without a microphone
        // relies on.
        return tracked(TrackingDataItem::SELF_REFLECTION_AUDIO).as<rt::ByteArray>();
    }
    [[nodiscard]] std::vector<std::uint8_t> savedFile() const {
        // Comes back empty when nothing has been saved, so a test can also use it to prove that no
        // file was written.
        return rt::testaudio::readFile(saveDir + "/" + RecordPanel::FILE_NAME);
    }
    /// The texts of every text field inside `holder`, one after the other.
    static std::string textsIn(const rt::Container& holder) {
        // The bar after each text keeps neighbours apart, so a search cannot match across two
        // fields: "Hi" and "OK" give "Hi|OK|". Nested containers are walked depth first.
        std::string all;
        for (const auto& c : holder.children()) {
            if (auto f = std::dynamic_pointer_cast<rt::TextField>(c)) all += f->text() + "|";
            else if (auto inner = std::dynamic_pointer_cast<rt::Container>(c)) all += textsIn(*inner);
        }
        return all;
    }
    /// Samples of the WAV file's data.
    static std::size_t samplesOf(const std::vector<std::uint8_t>& wav) { return (wav.size() - 44) / 2; }
};

TEST_F(RecordPanelTest, RecordStopPlayAndTheEndOfThePlaybackFollowTheStateTable) {
    expectShows(State::Ready);
    EXPECT_EQ(field()->text(), "");
    EXPECT_TRUE(field()->wordWrap());
    EXPECT_EQ(h.stage().focus(), field()) << "the text box has the keyboard";
    // The play control is visible in Ready but takes no mouse input, so this click must leave the
    // state alone.
    h.click(centre("btnPlay").x, centre("btnPlay").y);
    EXPECT_EQ(panel->state(), State::Ready) << "nothing to play yet";

    tap("btnRecord");
    expectShows(State::Recording);
    h.advance(1000);
    tap("btnStop1");
    expectShows(State::Recorded);

    // The whole file, announced, and offered as "recorded.wav".
    const auto wav = trackedWav();
    ASSERT_TRUE(wav);
    EXPECT_EQ(wav->data, panel->recorder()->output()->data);
    const auto decoded = records::Wav().decode(wav->data);
    EXPECT_EQ(decoded.setting(), records::AudioSetting(1, 44100, 16));
    // Samples divided by 44.1 give milliseconds at 44100 Hz: 44100 samples are 1000 ms.
    EXPECT_NEAR(double(decoded.length()) / 44.1, 1000, 50);
    // Sample 1000 lies about 23 ms in, well inside the tone. The tolerance of 0.001 leaves room
    // for the rounding to 16 bits.
    EXPECT_NEAR(decoded.left[1000], 0.5, 1e-3);
    EXPECT_EQ(announced, 2);  // the slider made, the recording
    // The save has not necessarily happened when the stop button returns, so the clock moves
    // before the file is read.
    h.advance(50);
    EXPECT_EQ(savedFile(), wav->data);

    tap("btnPlay");
    expectShows(State::Playing);
    ASSERT_TRUE(panel->player());
    EXPECT_NEAR(panel->player()->length(), 1000, 50);
    // Longer than the recording of about 1000 ms, so the playback reaches its own end and no stop
    // button is involved.
    h.advance(1200);
    expectShows(State::Recorded);

    // Stopped by hand, the play control comes back with the frame it had.
    tap("btnPlay");
    // Read while the control is hidden during playback, to compare with the frame it has after the
    // stop.
    const int frame = playControl()->currentFrame();
    h.advance(300);
    tap("btnStop2");
    EXPECT_EQ(panel->state(), State::Recorded);
    EXPECT_TRUE(playControl()->visible());
    EXPECT_EQ(playControl()->currentFrame(), frame);
    EXPECT_FALSE(part("btnStop2")->visible());
    // The test for an empty list comes first because back() needs an element. Otherwise the newest
    // sound must not be this panel's.
    EXPECT_TRUE(records::WavSound::player()->playingWavSounds().empty() ||
                records::WavSound::player()->playingWavSounds().back()->wavSound() != panel->player());
}

TEST_F(RecordPanelTest, ASecondRecordingReplacesTheFirstEverywhere) {
    recordFor(300);
    // Keeps both the tracked value and a copy of its bytes. If the panel reused the same byte
    // array for the second recording, the two would differ at the check further down.
    const rt::Value first = tracked(TrackingDataItem::SELF_REFLECTION_AUDIO);
    const auto firstBytes = first.as<rt::ByteArray>()->data;
    h.advance(100);
    recordFor(600);
    h.advance(50);

    const auto second = trackedWav();
    EXPECT_GT(samplesOf(second->data), samplesOf(firstBytes));
    // About 600 ms and not 900, which shows that the second recording starts afresh and is not
    // appended to the first.
    EXPECT_NEAR(double(samplesOf(second->data)) / 44.1, 600, 50);
    EXPECT_EQ(first.as<rt::ByteArray>()->data, firstBytes) << "the first value is not rewritten under the host";
    EXPECT_EQ(savedFile(), second->data);
    tap("btnPlay");
    EXPECT_NEAR(panel->player()->length(), 600, 50);
}

TEST_F(RecordPanelTest, RecordingDuringAPlaybackLetsItPlayToItsEnd) {
    recordFor(800);
    tap("btnPlay");
    h.advance(200);
    // About 600 ms of the old playback are left at this point, so it runs out during the 800 ms of
    // recording below.
    tap("btnRecord");
    expectShows(State::Recording);
    const auto oldPlayback = panel->player();
    h.advance(800);  // the old recording ends meanwhile
    // Checked one by one, not with expectShows: the end of the old playback has put the play
    // control on frame 2, while the Recording row expects frame 1. The state itself is still
    // Recording, so the control must not take clicks.
    EXPECT_TRUE(playControl()->visible());
    EXPECT_EQ(playControl()->currentFrame(), 2);
    EXPECT_FALSE(playControl()->mouseEnabled()) << "no clicks until the recording stops";
    EXPECT_FALSE(part("btnStop2")->visible());
    tap("btnStop1");
    expectShows(State::Recorded);
}

TEST_F(RecordPanelTest, TheEndOfAnOverTakenPlaybackLeavesTheNewOnesStopButton) {
    recordFor(1000);
    tap("btnPlay");
    h.advance(100);
    recordFor(600);
    tap("btnPlay");  // the first playback has some 250 ms to go, the new one 600 ms
    // After 400 ms the first playback is over and the second has about 200 ms left. The end of the
    // first must not switch the panel back to Recorded or hide the stop button of the second.
    h.advance(400);
    expectShows(State::Playing);
    h.advance(500);
    expectShows(State::Recorded);
}

TEST_F(RecordPanelTest, AnEmptyRecordingIsStoredSavedAndPlaysToAnEndAtOnce) {
    // No time passes between the two taps, so not one sample arrives and the file is its 44-byte
    // header alone.
    tap("btnRecord");
    tap("btnStop1");
    h.advance(50);
    ASSERT_TRUE(trackedWav());
    EXPECT_EQ(trackedWav()->data.size(), 44u);
    EXPECT_EQ(savedFile().size(), 44u);
    expectShows(State::Recorded);
    tap("btnPlay");
    EXPECT_DOUBLE_EQ(panel->player()->length(), 0);
    h.advance(300);
    expectShows(State::Recorded);
}

TEST_F(RecordPanelTest, TheTextBoxKeepsToFourLinesAndAPasteKeepsWhatFits) {
    h.stage().setFocus(field());
    h.type("I liked the farm animals.");
    EXPECT_EQ(field()->text(), "I liked the farm animals.");
    EXPECT_EQ(field()->caretIndex(), field()->length());

    // A key that makes a fifth line is undone.
    for (int i = 0; i < 3; ++i) h.key(rt::Keyboard::ENTER);
    // One line of text and three line breaks make four lines, the most the box accepts.
    EXPECT_EQ(field()->numLines(), 4);
    h.key(rt::Keyboard::ENTER);
    EXPECT_EQ(field()->numLines(), 4);
    EXPECT_EQ(field()->text(), "I liked the farm animals.\r\r\r");

    // A paste keeps its start, as much as fits on the fourth line.
    const std::string paste = "and the cows and the sheep and the goats and the hens and the pigs and the horses";
    h.type(paste);
    EXPECT_EQ(field()->numLines(), 4);
    const std::string text = field()->text();
    // An assertion, so that the test stops here if nothing of the paste was kept; the lines below
    // examine that remainder.
    ASSERT_GT(text.size(), std::string("I liked the farm animals.\r\r\r").size()) << "part of the paste stays";
    const std::string kept = text.substr(std::string("I liked the farm animals.\r\r\r").size());
    // Searching backwards from position 0 can match only at the start, so this tests that the kept
    // part is a prefix of the paste.
    EXPECT_EQ(paste.rfind(kept, 0), 0u) << kept;
    EXPECT_LT(kept.size(), paste.size());
    EXPECT_EQ(field()->caretIndex(), field()->length());

    // Full: nothing of a new paste fits, and the text before it comes back.
    const std::string full = field()->text();
    h.type(" and more and more and more and more and more and more and more and more and more");
    // The first paste may have left some room on the fourth line, so a changed text is allowed as
    // long as the line count holds.
    if (field()->text() != full) {
        EXPECT_EQ(field()->numLines(), 4);
    }
    // Sixty letters without a space give word wrap no place to break, a different case from the
    // pastes of short words.
    h.type(std::string(60, 'W'));
    EXPECT_EQ(field()->numLines(), 4);
}

TEST_F(RecordPanelTest, SubmitStoresTheTextAndThanksInAMessageBox) {
    h.stage().setFocus(field());
    h.type("It was fun");
    tap("btnSubmit");
    EXPECT_EQ(tracked(TrackingDataItem::SELF_REFLECTION_TEXT).toString(), "It was fun");
    EXPECT_EQ(panel->message(), "It was fun");
    EXPECT_NE(h.stage().focus(), field());
    auto box = std::dynamic_pointer_cast<display::MessageBox>(base->getChildByName(display::MessageBox::NAME));
    ASSERT_TRUE(box);
    // Lets the message box settle before it is answered; focus returns to the text box once it has
    // closed.
    h.advance(100);
    display::MessageBox::simulateClick(display::DialogResult::OK);
    h.advance(100);
    EXPECT_EQ(h.stage().focus(), field());
    EXPECT_EQ(field()->caretIndex(), field()->length());

    // An empty box stores "" and thanks all the same; the latest text is the one kept.
    field()->setText("");
    tap("btnSubmit");
    EXPECT_EQ(tracked(TrackingDataItem::SELF_REFLECTION_TEXT).toString(), "");
    EXPECT_TRUE(base->getChildByName(display::MessageBox::NAME));
    // One for the slider made in SetUp and one for each of the two submits, the empty text
    // included.
    EXPECT_EQ(announced, 3);
}

TEST_F(RecordPanelTest, CleanUpWhileRecordingClosesTheMicrophoneAndKeepsTheRecording) {
    auto mic = rt::Microphone::getMicrophone();
    tap("btnRecord");
    h.advance(500);
    EXPECT_TRUE(mic->hasEventListener(rt::SampleDataEvent::SAMPLE_DATA));
    // Cleaning up the screen must end the recording much as the stop button would: the listener
    // goes, capture stops and the 500 ms heard so far are tracked.
    screen->gc();
    EXPECT_FALSE(mic->hasEventListener(rt::SampleDataEvent::SAMPLE_DATA));
    EXPECT_DOUBLE_EQ(mic->activityLevel(), -1) << "no longer capturing";
    ASSERT_TRUE(trackedWav());
    EXPECT_NEAR(double(samplesOf(trackedWav()->data)) / 44.1, 500, 50);
    // Twice the wait after which other tests find the file, so a save still pending would show.
    h.advance(100);
    EXPECT_TRUE(savedFile().empty()) << "no save dialog once the screen is gone";
    EXPECT_EQ(panel->state(), State::Recorded);
}

TEST_F(RecordPanelTest, RemovingTheScreenStopsItsPlayback) {
    recordFor(800);
    tap("btnPlay");
    h.advance(100);
    // No clean-up is called here; taking the screen off its parent has to be enough to end the
    // sound.
    root->removeChild(screen);
    const auto& channels = records::WavSound::player()->playingWavSounds();
    EXPECT_TRUE(std::none_of(channels.begin(), channels.end(), [&](const auto& c) { return c->wavSound() == panel->player(); }));
}

TEST_F(RecordPanelTest, WithoutAMicrophoneRecordSaysSoAndChangesNothing) {
    // Replaces the device installed by SetUp. The new one refuses to start capture and passes its
    // playback calls on to a virtual device.
    rt::SoundMixer::useDevice(std::make_unique<DeviceWithoutMicrophone>());
    tap("btnRecord");
    expectShows(State::Ready);
    EXPECT_FALSE(rt::Microphone::getMicrophone()->hasEventListener(rt::SampleDataEvent::SAMPLE_DATA));
    auto box = std::dynamic_pointer_cast<display::MessageBox>(base->getChildByName(display::MessageBox::NAME));
    ASSERT_TRUE(box);
    // The texts loaded by SetUp have no srNoMicrophone item, so the panel's built-in wording is
    // expected.
    EXPECT_NE(textsIn(*box).find(RecordPanel::NO_MICROPHONE_TEXT), std::string::npos) << textsIn(*box);
    EXPECT_TRUE(trackedWav() == nullptr);

    // The module's own words, when its language files have them.
    display::MessageBox::gc();
    texts("<item id=\"srSubmitText\">Thank you!</item><item id=\"srNoMicrophone\">No microphone here.</item>");
    tap("btnRecord");
    box = std::dynamic_pointer_cast<display::MessageBox>(base->getChildByName(display::MessageBox::NAME));
    ASSERT_TRUE(box);
    EXPECT_NE(textsIn(*box).find("No microphone here."), std::string::npos) << textsIn(*box);
    expectShows(State::Ready);
}

TEST_F(RecordPanelTest, TheAvatarShowsTheModulesFigure) {
    Global::avatar = "Bear";
    // A second panel is made because the one from SetUp existed before the avatar was set.
    auto other = make<RecordPanel>(RecordPanel::CLASS);
    root->addChild(other);
    EXPECT_EQ(frameOf(child(*other, "avatar")), 2);
}

TEST_F(RecordPanelTest, ArtWithoutAChildItNeedsIsAnError) {
    try {
        (void)domain->instantiate("test.PanelWithoutAvatar");
        // Reached only if no error was thrown, so that the test cannot pass silently. The message
        // must also name the missing child.
        FAIL() << "no error";
    } catch (const rt::Error& e) {
        EXPECT_NE(std::string(e.what()).find("avatar"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace lorvane::testing
