/*
 * Feeds MP3 and WAV bytes to Sound objects and checks the events, length, samples and error text
 * that come of it. The tests that load from bytes share one helper, which attaches listeners,
 * hands over the bytes, turns the main loop once and returns what it heard. Broken inputs are made
 * in memory by cutting or patching good bytes. The last test loads by address instead, through a
 * reader that it installs for the whole class and has to remove again before its locals go.
 */
#include "runtime/audio/Sound.hpp"

#include <gtest/gtest.h>

#include "runtime/event/IOErrorEvent.hpp"
#include "runtime/event/ProgressEvent.hpp"
#include "tests/runtime/audio/AudioTestSupport.hpp"

namespace rt {
namespace {

using testaudio::AudioTest;

// Keeps the events in the order they arrived; errorText stays empty unless an IOErrorEvent came.
struct LoadOutcome {
    std::vector<std::string> events;
    std::string errorText;
};

// Give it a fresh sound on each call: the listeners stay attached and write into this call's own
// result.
LoadOutcome load(const Ptr<Sound>& sound, std::span<const std::uint8_t> bytes, const std::string& url) {
    LoadOutcome out;
    for (const char* type : {ProgressEvent::PROGRESS, Event::COMPLETE, IOErrorEvent::IO_ERROR})
        sound->addEventListener(type, Callback([&out, type](const Args& a) {
            out.events.emplace_back(type);
            // The cast yields nothing for progress and complete events, so only an error event
            // sets the text.
            if (auto e = a[0].as<IOErrorEvent>()) out.errorText = e->text;
            return Value();
        }));
    // The listeners must be on before this call, and no event may arrive inside it: a caller that
    // attaches listeners right after loading would miss such an event.
    sound->loadBytes(bytes, url);
    EXPECT_TRUE(out.events.empty()) << "load events come on a later turn";
    Loop::main().advance(1);
    return out;
}

// The stereo case has equal bounds, so its length must be exactly 500 ms; the mono case may run up
// to 100 ms longer.
TEST_F(AudioTest, MP3sDecodeToTheMixerFormat) {
    struct Case {
        const char* file;
        double minMs, maxMs;
    };
    // The mono file has no info tag, so the encoder's padding stays in its length.
    for (const Case& c : {Case{"tone-440-stereo.mp3", 500, 500}, Case{"tone-660-mono22k.mp3", 500, 600}}) {
        SCOPED_TRACE(c.file);
        auto bytes = testaudio::readFile(testaudio::fixture(c.file));
        auto sound = make<Sound>();
        LoadOutcome out = load(sound, bytes, c.file);
        EXPECT_EQ(out.events, (std::vector<std::string>{"progress", "complete"}));
        EXPECT_GE(sound->length(), c.minMs);
        EXPECT_LE(sound->length(), c.maxMs);
        // Both counts are in bytes of the encoded file, not of the decoded samples.
        EXPECT_EQ(sound->bytesLoaded(), double(bytes.size()));
        EXPECT_EQ(sound->bytesTotal(), double(bytes.size()));
        // Resampled or not, the tone keeps its level (amplitude 0.5) on both sides.
        float peakL = 0, peakR = 0;
        // Samples are interleaved left, right, so each step of two is one frame. The mono file has
        // to fill both sides too, or peakR would stay 0.
        for (std::size_t i = 0; i < sound->frames()->size(); i += 2) {
            peakL = std::max(peakL, std::fabs((*sound->frames())[i]));
            peakR = std::max(peakR, std::fabs((*sound->frames())[i + 1]));
        }
        EXPECT_NEAR(peakL, 0.5, 0.05);
        EXPECT_NEAR(peakR, 0.5, 0.05);
    }
}

// Loading only checks the file and finds its length; the samples are decoded by the first play. A
// load that decoded at once would fail on decodePending here.
TEST_F(AudioTest, AnMp3IsCheckedAtLoadAndDecodedWhenFirstPlayed) {
    for (const char* file : {"tone-440-stereo.mp3", "tone-660-mono22k.mp3"}) {
        SCOPED_TRACE(file);
        auto sound = make<Sound>();
        LoadOutcome out = load(sound, testaudio::readFile(testaudio::fixture(file)), file);
        EXPECT_EQ(out.events, (std::vector<std::string>{"progress", "complete"}));
        EXPECT_TRUE(sound->decodePending());
        // Taken before play, so that it is the length found by the check and can be compared with
        // the one after decoding.
        const double checkedMs = sound->length();
        sound->play();
        EXPECT_FALSE(sound->decodePending());
        ASSERT_TRUE(sound->frames());
        // The length the check found is the decoded one.
        EXPECT_NEAR(sound->length(), checkedMs, 0.1);
    }
}

TEST_F(AudioTest, BrokenSoundFilesGiveAnIoErrorNamingTheFault) {
    auto mp3 = testaudio::readFile(testaudio::fixture("tone-440-stereo.mp3"));
    auto wav = testaudio::wavBytes(testaudio::constantFrames(100, 0.5f, 0.5f), 44100, 2);
    // The first 1499 bytes of a file whose info tag claims 2^32 - 1 frames (hours of sound).
    std::vector<std::uint8_t> lyingLength(mp3.begin(), mp3.begin() + 1499);
    const std::size_t info = std::size_t(std::search(mp3.begin(), mp3.end(), std::begin("Info"), std::end("Info") - 1) - mp3.begin());
    // Makes sure the four bytes patched next, at info + 8 to info + 11, lie inside the 1499 kept.
    // It also catches a missing tag: the search then gives the file's full size, which is too
    // large to pass.
    ASSERT_LT(info + 12, lyingLength.size());
    std::fill_n(lyingLength.begin() + std::ptrdiff_t(info + 8), 4, 0xFF);
    std::vector<std::uint8_t> noise(5000);
    // A formula instead of random numbers gives the same bytes on every run: 13 first, then 7932
    // cut to its low byte, 252.
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = std::uint8_t((i * 7919 + 13) ^ (i >> 3));
    // The fault is a fragment looked for in the error text, so the rest of the message may change
    // freely.
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* fault;
    };
    const std::vector<Case> cases{
        {"empty", {}, "empty"},
        {"mp3 cut in half", {mp3.begin(), mp3.begin() + std::ptrdiff_t(mp3.size() / 2)}, "truncated"},
        {"mp3 cut inside a frame", {mp3.begin(), mp3.end() - 100}, "truncated"},
        {"mp3 whose header claims hours", lyingLength, "truncated"},
        {"not sound at all", noise, "not an MP3"},
        {"text", {'h', 'e', 'l', 'l', 'o'}, "not an MP3"},
        {"wav with a lying data length", {wav.begin(), wav.end() - 400}, "truncated"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto sound = make<Sound>();
        LoadOutcome out = load(sound, c.bytes, "Audio/broken.mp3");
        // The whole list is compared, so a progress event before the error fails the test as well.
        EXPECT_EQ(out.events, (std::vector<std::string>{"ioError"}));
        EXPECT_NE(out.errorText.find("Audio/broken.mp3"), std::string::npos) << out.errorText;
        EXPECT_NE(out.errorText.find(c.fault), std::string::npos) << out.errorText;
        EXPECT_EQ(sound->length(), 0);
        // Playing it anyway ends at once instead of hanging a caller that waits for the end.
        EXPECT_TRUE(testaudio::playingEndsAtOnce(sound));
    }
}

TEST_F(AudioTest, AWavWhoseLastChunkIsCutPlaysItsWholeDataAndTracesTheCut) {
    auto wav = testaudio::wavBytes(testaudio::constantFrames(100, 0.5f, 0.5f), 44100, 2);
    // Marks where the sound data ends, so that the second half of the test can cut the data from
    // its end with the tag bytes still behind it.
    const std::size_t whole = wav.size();
    // A tag list that claims 100 bytes and got 6.
    for (char b : {'L', 'I', 'S', 'T', char(100), '\0', '\0', '\0', 'I', 'N', 'F', 'O', 'I', 'S'}) wav.push_back(std::uint8_t(b));
    auto sound = make<Sound>();
    LoadOutcome out = load(sound, wav, "Audio/tagged.wav");
    EXPECT_EQ(out.events, (std::vector<std::string>{"progress", "complete"}));
    // The cut tag chunk neither shortens the sound nor adds to it: the 100 ms of data count in
    // full.
    EXPECT_DOUBLE_EQ(sound->length(), 100);
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_NE(traces[0].find("Audio/tagged.wav"), std::string::npos) << traces[0];
    EXPECT_NE(traces[0].find("\"LIST\""), std::string::npos) << traces[0];

    // A cut data chunk is still a fault, cut chunk after it or not.
    wav.erase(wav.begin() + std::ptrdiff_t(whole - 40), wav.begin() + std::ptrdiff_t(whole));
    // With 40 bytes of data gone, the 14 tag bytes move up behind the rest. The data chunk still
    // claims its old length, so even counting those 14 as sound it is 26 bytes short.
    EXPECT_EQ(load(make<Sound>(), wav, "Audio/tagged.wav").events, (std::vector<std::string>{"ioError"}));
}

TEST_F(AudioTest, SoundsLoadByAddressThroughTheInstalledReader) {
    std::vector<std::string> asked;
    // The reader answers on a later turn of the loop, after it has returned. The inner lambda
    // therefore copies the address and both callbacks, since references to the parameters would be
    // dead by then.
    Sound::setAddressReader([&](const std::string& address, auto onBytes, auto onError) {
        asked.push_back(address);
        Loop::main().callLater([=] {
            if (address == "Audio/missing.mp3") onError("missing file: Audio/missing.mp3");
            else onBytes(testaudio::readFile(testaudio::fixture("tone-440-stereo.mp3")));
        });
    });
    auto good = make<Sound>();
    auto missing = make<Sound>();
    std::vector<std::string> goodEvents, missingEvents;
    std::string missingText;
    // Progress is not listened for here, which is why the expected lists hold a single event.
    for (const char* type : {Event::COMPLETE, IOErrorEvent::IO_ERROR}) {
        good->addEventListener(type, Callback::from([&goodEvents, type] { goodEvents.emplace_back(type); }));
        missing->addEventListener(type, listener<Event>([&, type](Event& e) {
            missingEvents.emplace_back(type);
            if (auto* io = dynamic_cast<IOErrorEvent*>(&e)) missingText = io->text;
        }));
    }
    good->load("Audio/tone.mp3");
    missing->load("Audio/missing.mp3");
    Loop::main().advance(10);
    // The installed reader refers to the local list of asked addresses, so it is taken out before
    // the test returns.
    Sound::setAddressReader(nullptr);
    EXPECT_EQ(asked, (std::vector<std::string>{"Audio/tone.mp3", "Audio/missing.mp3"}));
    EXPECT_EQ(goodEvents, (std::vector<std::string>{"complete"}));
    EXPECT_EQ(good->url(), "Audio/tone.mp3");
    // The reader serves the 500 ms stereo fixture for every address but the missing one, hence
    // this length.
    EXPECT_EQ(good->length(), 500);
    EXPECT_EQ(missingEvents, (std::vector<std::string>{"ioError"}));
    EXPECT_EQ(missingText, "missing file: Audio/missing.mp3");
}

}  // namespace
}  // namespace rt
