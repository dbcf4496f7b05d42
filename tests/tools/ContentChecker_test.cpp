/*
 * Runs ContentChecker over a fixture folder with planted faults and checks that they are reported
 * with the right file, line and text. Most tests go through faultyFolderFindings, which installs
 * the app and runs the checker once for the whole program; tests that make a checker of their own
 * call it first for the installation. The last part compares two config files by flattening each
 * into a map of text.
 */
#include "tools/check-content/ContentChecker.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <pugixml.hpp>
#include <sstream>

#include "src/AppSetup.hpp"

namespace {

using lorvane::tools::ContentChecker;
using lorvane::tools::Finding;

const std::vector<Finding>& faultyFolderFindings() {
    // A static local is set up on the first call only, so the app is installed once and later
    // calls return the same findings, in whichever order the tests run.
    static const std::vector<Finding> findings = [] {
        lorvane::installApp();
        ContentChecker checker(LORVANE_SOURCE_DIR "/tests/fixtures/content-check");
        return checker.run();
    }();
    return findings;
}

TEST(ContentChecker, ReportsEachFaultByFileAndLine) {
    struct Case {
        std::string file;
        int line;
        std::string part;
    };
    const std::vector<Case> cases{
        {"Config.ssf", 0, "no setting \"dataPath\""},
        {"Config.ssf", 29, "no package /Gone.pkg"},
        {"Lang/Common_FR.lang", 0, "no text for \"bye\""},
        {"Lang/Common_GB.lang", 2, "\"helo\" is not in Lang/Common.lang"},
        {"Lang/Common.lang", 3, "\"bye\" is not in the <audio> list"},
        {"Config.ssf", 25, "no sound file for \"hello\" in Audio/Common"},
        {"Config.ssf", 0, "no common sound \"sfxRewardDing\""},
        {"Lang/Common.lang", 0, "no text for \"clickBtnBelow\""},
        {"Data/Broken.pkg", 3, "sprite"},
        {"Data/Plain.pkg", 2, "add code=\"com.lorvane.display.MessageBox\""},
        {"Script/M1.xml", 3, "no sound file for \"M1_001\" in Audio/M1"},
        {"Script/M1.xml", 7, "text id \"M1_404\" has no text"},
        {"Script/M1.xml", 8, "no class com.lorvane.data.symbols.M1_A1"},
        {"Script/M1.xml", 4, "no class com.lorvane.activities.M1"},
        {"Data/Speeches/M1_Speeches.pkg", 5, "speech clip M1_777: text id \"M1_777\" has no text"},
        {"Script/M1.xml", 7, "speech item \"M1_404\": the slide intro has no speech clip of that name"},
        {"Script/M1.xml", 10, "func item \"goNextSlid\": the module root has no operation of that name"},
        {"Script/M1.xml", 11, "speech item \"clickBtnBelow\": the slide intro has no speech clip clickBtnBelow$..."},
        {"Script/M1.xml", 14, "speech item \"M1_001\": the slide go has no speech clip of that name"},
        {"Script/M1.xml", 15, "func item \"rêveSlide\": the module root has no operation of that name"},
        {"Script/M1.xml", 16, "no class com.lorvane.data.games.M1_G001"},
        {"Waiting.pkg", 1, "unknown main class com.lorvane.data.Waiting"},
    };
    const auto& findings = faultyFolderFindings();
    for (const Case& c : cases) {
        // A match needs the error flag, file, line and text together. The order of the findings
        // does not matter, and findings outside the table do not fail this test.
        const bool found = std::any_of(findings.begin(), findings.end(), [&](const Finding& f) {
            return f.error && f.file == c.file && f.line == c.line && f.message.find(c.part) != std::string::npos;
        });
        EXPECT_TRUE(found) << "missing: " << c.file << ":" << c.line << ": ..." << c.part << "...";
    }
}

TEST(ContentChecker, ScriptItemsThatFindTheirClipAndOperationAreNotReported) {
    // Script/M1.xml line 6: a clip of the intro; line 9: an operation every module root has.
    const auto& findings = faultyFolderFindings();
    for (const int line : {6, 9}) {
        const auto said = std::find_if(findings.begin(), findings.end(), [&](const Finding& f) {
            return f.file == "Script/M1.xml" && f.line == line;
        });
        // The text after << is evaluated only when the check fails, so the end iterator is not
        // dereferenced when nothing was found.
        EXPECT_EQ(said, findings.end()) << said->text();
    }
}

TEST(ContentChecker, APackageWaitingForAClassBeingBuiltIsANote) {
    // Called for its side effect: the app's classes must be registered before a checker is run.
    faultyFolderFindings();
    const std::string fixture = LORVANE_SOURCE_DIR "/tests/fixtures/content-check";
    // The second argument names the list of classes still being built. Without it, the same
    // Waiting.pkg is reported as an error.
    ContentChecker checker(fixture, fixture + "/pending-classes.txt");
    const auto findings = checker.run();
    const auto waiting = std::find_if(findings.begin(), findings.end(), [](const Finding& f) { return f.file == "Waiting.pkg"; });
    // ASSERT leaves the test here, so the iterator is not dereferenced below when nothing was
    // found.
    ASSERT_NE(waiting, findings.end());
    EXPECT_FALSE(waiting->error);
    EXPECT_NE(waiting->message.find("being built"), std::string::npos);
    // A listed class that the app registers by now is to be taken off the list.
    EXPECT_TRUE(std::any_of(findings.begin(), findings.end(), [](const Finding& f) {
        return !f.error && f.message == "com.lorvane.display.MessageBox is registered now: take it off the list";
    }));
}

TEST(ContentChecker, FindingsReadLikeCompilerMessages) {
    EXPECT_EQ((Finding{"Data/Common.pkg", 12, "unknown element", true}).text(), "Data/Common.pkg:12: error: unknown element");
    EXPECT_EQ((Finding{"Config.ssf", 0, "plain clip", false}).text(), "Config.ssf: note: plain clip");
}

TEST(ContentChecker, DrawsOneContactSheetPerSharedPackageThatLoaded) {
    faultyFolderFindings();
    ContentChecker checker(LORVANE_SOURCE_DIR "/tests/fixtures/content-check");
    // The sheets come from the packages this checker loaded, so it has to run first; the shared
    // findings belong to another checker that is already gone.
    checker.run();
    const auto dir = std::filesystem::path(LORVANE_BINARY_DIR) / "content-check-sheets";
    // Clears sheets of an earlier run, so a leftover Plain.png cannot make the test pass.
    std::filesystem::remove_all(dir);
    const auto sheets = checker.writeSheets(dir);
    // Data/Broken.pkg has a fault and gets no sheet, which leaves Plain.
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets.front().filename(), "Plain.png");
    EXPECT_GT(std::filesystem::file_size(sheets.front()), 0u);
}

}  // namespace

namespace {

/// Every setting and switch of a config file by id, with its list elements as text.
std::map<std::string, std::string> settingsOf(const std::string& path) {
    pugi::xml_document doc;
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns a map.
    EXPECT_TRUE(doc.load_file(path.c_str())) << path;
    std::map<std::string, std::string> settings;
    const auto root = doc.document_element();
    // Both parts go into one map, so for an id found in both the value from debug stays.
    for (const char* part : {"config", "debug"})
        for (const auto& item : root.child(part).children()) settings[item.attribute("id").value()] = item.text().get();
    for (const char* list : {"lang", "audio", "data"}) {
        std::ostringstream text;
        root.child(list).print(text);
        // The angle brackets keep a list such as "<lang>" apart from a setting with the id "lang".
        // The value is the printed element, so a change in any of its entries shows up in the
        // comparison.
        settings[std::string("<") + list + ">"] = text.str();
    }
    return settings;
}

TEST(ContentChecker, TeacherConfigDiffersFromTheAppFolderOnlyInItsSwitches) {
    auto content = settingsOf(LORVANE_SOURCE_DIR "/content/Config.ssf");
    auto teacher = settingsOf(LORVANE_SOURCE_DIR "/tests/fixtures/teacher/Config.ssf");
    for (const char* id : {"teacherMode", "traceToScreen", "slideInformation"}) {
        // Indexing a missing id gives empty text, which is not "false", so an absent switch fails
        // too.
        EXPECT_EQ(content[id], "false") << id;
        EXPECT_EQ(teacher[id], "true") << id;
        // The switches are taken out of both maps once checked, so the comparison below requires
        // everything else to be equal.
        content.erase(id);
        teacher.erase(id);
    }
    EXPECT_EQ(content, teacher);
    // These come after the comparison because indexing adds a missing id to the map; as the maps
    // are equal, the values hold for both files.
    EXPECT_EQ(content["runStandalone"], "true");
    EXPECT_EQ(content["loadingFileName"], "Loading");
    EXPECT_EQ(content["pathSeparator"], "/");
}

}  // namespace
