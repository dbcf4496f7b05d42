// The karaoke colours a text linearly over its sound's length, so a placed narration sound must start
// and end with its speech: these tests play the build's sounds of AL_03_01 (content/Audio, made by the
// narration target) and compare the colouring with where the voice is heard.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "runtime/audio/Sound.hpp"
#include "tests/src/text/NarrationFixture.hpp"

namespace lorvane::testing {
namespace {

using text::TextKaraoke;

const std::filesystem::path CONTENT = std::filesystem::path(LORVANE_SOURCE_DIR) / "content";
constexpr double AUDIBLE = 0.01;        // -40 dB: quieter samples are the silence around the speech
constexpr double FRAME_MS = 1000.0 / 44100;
constexpr double TOLERANCE_MS = 100;    // a word takes about 300 ms: the colouring stays within a third of one

std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// A placed sound, decoded.
rt::Ptr<rt::Sound> placedSound(const std::filesystem::path& path) {
    const auto bytes = readFile(path);
    if (bytes.empty()) return nullptr;
    auto sound = rt::make<rt::Sound>();
    if (!sound->loadBytes(bytes, path.string()) || !sound->frames()) return nullptr;
    return sound;
}

/// Where the voice is heard in a sound: the first and the last audible frame, in ms.
struct Speech {
    double start = -1, end = -1;
};
Speech speechOf(const rt::Sound& sound) {
    const auto& f = *sound.frames();
    Speech s;
    for (std::size_t i = 0; i < f.size(); ++i)
        if (std::abs(f[i]) > AUDIBLE) {
            if (s.start < 0) s.start = double(i / 2) * FRAME_MS;
            s.end = double(i / 2 + 1) * FRAME_MS;
        }
    return s;
}

/// The ids of AL_03_01's texts, from its language file.
std::vector<std::string> textIds() {
    const auto bytes = readFile(CONTENT / "Lang/AL_03_01.lang");
    const std::string xml(bytes.begin(), bytes.end());
    std::vector<std::string> ids;
    const std::regex id(R"re(<item id="([^"]+)")re");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), id); it != std::sregex_iterator(); ++it)
        ids.push_back((*it)[1]);
    return ids;
}

class KaraokeNarrationTest : public NarrationFixture {};

TEST_F(KaraokeNarrationTest, EverySoundOfTheModuleStartsAndEndsWithItsSpeech) {
    const auto ids = textIds();
    ASSERT_GE(ids.size(), 5U);
    for (const auto* suffix : {"", "_US", "_GB", "_CA", "_FR"})
        for (const auto& id : ids) {
            const auto path = CONTENT / "Audio/AL_03_01" / (id + suffix + ".mp3");
            SCOPED_TRACE(path.string());
            auto sound = placedSound(path);
            ASSERT_TRUE(sound) << "not placed: build the narration target";
            const Speech speech = speechOf(*sound);
            ASSERT_GE(speech.start, 0);
            EXPECT_LE(speech.start, TOLERANCE_MS);
            EXPECT_LE(sound->length() - speech.end, TOLERANCE_MS);
        }
}

TEST_F(KaraokeNarrationTest, TheColouringOfTheGreetingEndsWhenTheVoiceStops) {
    const auto ids = textIds();
    const std::string id = "AL_03_01_001";
    ASSERT_NE(std::find(ids.begin(), ids.end(), id), ids.end());
    const auto lang = readFile(CONTENT / "Lang/AL_03_01.lang");
    moduleFile(MODULE, std::string(lang.begin(), lang.end()));
    text::FillText::initialize();
    auto sound = placedSound(CONTENT / "Audio/AL_03_01" / (id + ".mp3"));
    ASSERT_TRUE(sound) << "not placed: build the narration target";
    (*Global::bank)[load::BankType::AUDIO]->setItem(id, rt::Value(sound));
    const Speech speech = speechOf(*sound);

    auto field = stageField(20, 20, 760, 20);
    const double started = h.now();
    TextKaraoke::play(id, field);
    const int length = field->length();
    ASSERT_GT(length, 40);
    double allColoured = -1;
    for (double t = 0; t < sound->length() + 2000 && allColoured < 0; t += 10) {
        h.advance(10);
        if (colouredPrefix(*field, 0x0000FF) == length) allColoured = h.now() - started;
    }
    ASSERT_GE(allColoured, 0) << "the colouring never reached the last character";
    EXPECT_NEAR(allColoured, speech.end, TOLERANCE_MS) << "speech " << speech.start << " to " << speech.end
                                                       << " ms of a " << sound->length() << " ms sound";
}

}  // namespace
}  // namespace lorvane::testing
