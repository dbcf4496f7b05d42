#pragma once
// A text game played as the go slide's game of the lesson fixture (tests/fixtures/lesson), with texts
// of its own, sounds for them (copies of the fixture's narration) and a go slide of its own.
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/src/data_games/LessonGameFixture.hpp"

namespace lorvane::testing::games {

template <class Game>
class ReadingLessonTest : public LessonGameTest<Game> {
protected:
    using Base = LessonGameTest<Game>;

    /// Language texts (id, text) added to the module's file.
    void addTexts(const std::vector<std::pair<std::string, std::string>>& items) {
        std::string lang = Base::readFile((this->_root / "Lang/LS_01_01.lang").string());
        std::string added;
        for (const auto& [id, text] : items) added += "  <item id=\"" + id + "\">" + text + "</item>\n";
        Base::replaceAll(lang, "</lang>", added + "</lang>");
        this->write("Lang/LS_01_01.lang", lang);
    }

    /// Sounds (id, fixture sound it copies) added to the module's audio.
    void addSounds(const std::vector<std::pair<std::string, std::string>>& sounds) {
        const std::filesystem::path folder = this->_root / "Audio/LS_01_01";
        std::string items;
        for (const auto& [id, from] : sounds) {
            std::filesystem::copy_file(folder / (from + ".mp3"), folder / (id + ".mp3"));
            items += "<item>" + id + "</item>";
        }
        editScript("</audio>", items + "</audio>");
    }

    /// The go slide's items (flow elements as XML text) in place of the fixture's.
    void setGoSlide(const std::string& flows) {
        std::string script = Base::readFile((this->_root / "Script/LS_01_01.xml").string());
        const auto from = script.find("<go ");
        const auto to = script.find("</go>");
        ASSERT_NE(from, std::string::npos);
        script.replace(from, to - from, "<go screen_label=\"go\">" + flows);
        this->write("Script/LS_01_01.xml", script);
    }

    /// A headless run of `seconds` with the input steps `script` (the text of an input file).
    void runSteps(double seconds, const std::string& script, std::vector<rt::ScreenshotRequest> shots = {}) {
        const std::string path = (this->_root / "steps.input").string();
        std::ofstream(path, std::ios::binary) << script;
        this->run(seconds, path, std::move(shots));
    }
    /// The input steps of a press at `t` on the middle of `from`, moves, and a release on the middle of `to`.
    static std::string dragLine(double t, const rt::DisplayObject& from, const rt::DisplayObject& to) {
        const rt::Point a = middle(from), b = middle(to);
        const auto step = [](double at, const char* what, rt::Point p) {
            return std::to_string(at) + " " + what + " " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
        };
        return step(t, "down", a) + step(t + 0.1, "move", {(a.x + b.x) / 2, (a.y + b.y) / 2}) + step(t + 0.2, "move", b) +
               step(t + 0.3, "up", b);
    }
    /// The input steps of a tap at `t` on the middle of `object`.
    static std::string tapLine(double t, const rt::DisplayObject& object) {
        const rt::Point p = middle(object);
        const std::string at = " " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
        return std::to_string(t) + " down" + at + std::to_string(t + 0.1) + " up" + at;
    }
    /// The middle of the object's stage bounds.
    static rt::Point middle(const rt::DisplayObject& object) {
        const auto box = object.getBounds(object.stage().get());
        return {box.x + box.width / 2, box.y + box.height / 2};
    }

private:
    void editScript(const std::string& from, const std::string& to) {
        std::string script = Base::readFile((this->_root / "Script/LS_01_01.xml").string());
        Base::replaceAll(script, from, to);
        this->write("Script/LS_01_01.xml", script);
    }
};

}  // namespace lorvane::testing::games
