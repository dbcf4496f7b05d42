/*
 * Checks how settings reach the static fields of Config from XML, given directly or found in the
 * script bank. Each test sets the fields it watches beforehand, because static values carry over
 * from earlier assignments.
 */
#include "src/Config.hpp"

#include <gtest/gtest.h>

#include "src/load/Bank.hpp"
#include "tests/src/HubFixture.hpp"

namespace lorvane {
namespace {

using ConfigTest = testing::HubTest;

// A failed ASSERT_TRUE leaves only this helper: the calling test goes on with Config unassigned.
void assignText(const char* text) {
    std::string error;
    auto root = load::XmlNode::parse(text, error);
    ASSERT_TRUE(root) << error;
    Config::assign(root);
}

TEST_F(ConfigTest, AssignConvertsByTheSettingsTypeAndTheLaterDuplicateWins) {
    Config::teacherMode = false;
    // Starts as true so that the change to false shows "yes" being converted, not skipped.
    Config::sameIntroScreen = true;
    Config::dataPath = "";
    Config::audioTip = "old";
    assignText(R"(<root>
        <config>
          <s id="teacherMode">TRUE</s>
          <s id="sameIntroScreen">yes</s>
          <s id="dataPath">Data</s>
          <s id="dataPath">Data2</s>
          <s id="noSuchSetting">1</s>
          <s id="bank">x</s>
        </config>
        <config><s id="asynchronousLoading">tRuE</s></config>
        <debug>
          <d id="runStandalone">true</d>
          <d id="slideInformation">1</d>
        </debug>
      </root>)");

    EXPECT_TRUE(Config::teacherMode);
    EXPECT_FALSE(Config::sameIntroScreen);  // "yes" is not "true"
    EXPECT_EQ(Config::dataPath, "Data2");
    // Comes from the second config block, so every block is read, and letter case does not matter.
    EXPECT_TRUE(Config::asynchronousLoading);
    EXPECT_EQ(Config::audioTip, "old");  // not named: keeps its value
    ASSERT_TRUE(Config::debug);
    EXPECT_TRUE(Config::debug->runStandalone);
    EXPECT_FALSE(Config::debug->slideInformation);
    EXPECT_TRUE(traced("Assign values from Config file..."));
    // The bank is no text setting, so an entry with its name leaves it empty.
    EXPECT_FALSE(Config::bank);
}

TEST_F(ConfigTest, LanguageSeparatorIsReadPercentEncodedWithATrace) {
    assignText(R"(<root><config><s id="languageSeparator">#</s><s id="languageCode">FR</s></config></root>)");
    // Assigning leaves a trace of its own, which would spoil the exact comparison below.
    traces.clear();
    // The field keeps "#" as given; encoding and its trace happen on reading.
    const std::string file = "Lesson" + Config::languageSeparator() + Config::languageCode;
    EXPECT_EQ(file, "Lesson%23FR");
    EXPECT_EQ(traces, std::vector<std::string>{"Encode language separator from \"#\" to \"%23\"."});

    struct Case {
        const char* stored;
        const char* encoded;
    } cases[] = {{"_", "_"}, {"-.!~*'()", "-.!~*'()"}, {" ", "%20"}, {"/", "%2F"}, {"é", "%C3%A9"}, {"", ""}};
    // Letters, digits and the marks -_.!~*'() stay as they are; other characters are encoded by
    // UTF-8 byte, so "é" becomes two codes.
    for (const auto& c : cases) {
        Config::setLanguageSeparator(c.stored);
        EXPECT_EQ(Config::languageSeparator(), c.encoded) << c.stored;
    }
}

TEST_F(ConfigTest, AssignReadsTheConfigFileFromTheConfigBankOnly) {
    Config::gamePath = "before";
    Config::assign();  // no bank yet
    auto bank = rt::make<load::Bank>();
    Config::bank = std::make_shared<load::BankTable>();
    (*Config::bank)["script"] = bank;
    Config::assign();  // the bank holds no config file
    EXPECT_EQ(Config::gamePath, "before");
    EXPECT_FALSE(traced("Assign values from Config file..."));

    // The file is looked up as "Config" in the bank named "script". The root element's name plays
    // no part, as <c> works here like <root> elsewhere.
    bank->setItem("Config", R"(<c><config><s id="gamePath">Games</s></config></c>)");
    Config::assign();
    EXPECT_EQ(Config::gamePath, "Games");
    Config::bank.reset();
}

}  // namespace
}  // namespace lorvane
