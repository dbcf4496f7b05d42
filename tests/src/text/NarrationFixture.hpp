#pragma once
// A headless stage with the audio player, the tween engine on every frame, and language banks that
// language files can be put into: the module's under "GE_02_07", the common one under "Common".
#include <gtest/gtest.h>

#include <string>

#include "runtime/core/Error.hpp"
#include "runtime/display/Container.hpp"
#include "runtime/display/Graphics.hpp"
#include "runtime/load/ClassRegistry.hpp"
#include "runtime/text/TextField.hpp"
#include "src/Config.hpp"
#include "src/Global.hpp"
#include "src/load/Bank.hpp"
#include "src/load/BankType.hpp"
#include "src/text/FillText.hpp"
#include "src/text/TextFieldCommon.hpp"
#include "src/text/TextKaraoke.hpp"
#include "tests/src/media/AudioFixture.hpp"

namespace lorvane::testing {

/// The control panel's Help button (30 x 20), a class a picture tag can copy.
class HelpButton : public rt::Container {
    RT_OBJECT(HelpButton, rt::Container)

public:
    static constexpr const char* CLASS = "com.lorvane.test.HelpButton";
    void onCreate() override {
        graphics().beginFill(0x3366CC);
        graphics().drawRect(0, 0, 30, 20);
        graphics().endFill();
    }
};

class NarrationFixture : public AudioFixture {
protected:
    static constexpr const char* MODULE = "GE_02_07";

    void SetUp() override {
        AudioFixture::SetUp();
        Global::setModuleName(MODULE);
        Global::multiLang = Global::multiLangCommon = false;
        Config::languageCode = "US";
        Config::setLanguageSeparator("_");
        _moduleLang = rt::make<load::Bank>();
        _commonLang = rt::make<load::Bank>();
        (*Global::bank)[load::BankType::LANG] = _moduleLang;
        Global::bankCommon = std::make_shared<load::BankTable>();
        (*Global::bankCommon)[load::BankType::LANG] = _commonLang;
        auto script = rt::make<load::Bank>();
        script->setItem(Config::CONFIG_FILE_NAME, "<Config><lang><file>Common</file><file>Extra</file></lang></Config>");
        Config::bank = std::make_shared<load::BankTable>();
        (*Config::bank)[load::BankType::SCRIPT] = script;
        Global::speechKaraokeSlot().forget();
        text::TextKaraoke::install();
        text::FillText::textList = {};
        h.advanceFrames(1);  // the frame at 0 ms: the tween engine samples the fresh clock
        events.clear();
    }

    void TearDown() override {
        text::TextKaraoke::gc();
        text::TextFieldCommon::trimExcessManager().gc();
        Global::speechKaraokeSlot().forget();
        Global::controlPanelSlot().install(nullptr);
        Global::controlPanelSlot().forget();
        text::FillText::textList = {};
        text::FillText::imageContainer.reset();
        text::FillText::imageList.clear();
        Config::bank.reset();
        Global::bankCommon.reset();
        AudioFixture::TearDown();
    }

    /// Puts a language file into the module's or the common bank and rebuilds the text list.
    void moduleFile(const std::string& name, const std::string& xml) { _moduleLang->setItem(name, xml); }
    void commonFile(const std::string& name, const std::string& xml) { _commonLang->setItem(name, xml); }
    /// The module's plain file holding `items` (the `item` elements), the text list rebuilt.
    void texts(const std::string& items, const std::string& rootAttributes = "") {
        moduleFile(MODULE, "<lang" + rootAttributes + ">" + items + "</lang>");
        text::FillText::initialize();
    }

    /// A control panel holding a Help button `btnHelp`, installed as the hub's control panel.
    rt::Ptr<rt::Container> installControlPanel() {
        rt::ClassRegistry::main().add<HelpButton>(HelpButton::CLASS);
        auto panel = rt::make<rt::Container>();
        auto help = std::static_pointer_cast<rt::DisplayObject>(rt::ClassRegistry::main().create(HelpButton::CLASS));
        help->setName("btnHelp");
        panel->addChild(help);
        Global::controlPanelSlot().install([panel] { return rt::Ptr<rt::Object>(panel); });
        return panel;
    }

    /// A field on the stage, wide enough for a line of text.
    rt::Ptr<rt::TextField> stageField(double x = 20, double y = 20, double width = 700, double size = 24) {
        auto field = rt::make<rt::TextField>();
        field->setX(x);
        field->setY(y);
        field->setWidth(width);
        field->setHeight(size * 3);
        rt::TextFormat format;
        format.size = size;
        field->setDefaultTextFormat(format);
        h.stage().addChild(field);
        return field;
    }

    /// The colour of character `index`.
    static std::uint32_t colourAt(const rt::TextField& field, int index) {
        return field.getTextFormat(index, index + 1).color.value_or(0xFFFFFFFF);
    }
    /// The number of characters, from the first, that show `colour`.
    static int colouredPrefix(const rt::TextField& field, std::uint32_t colour) {
        int n = 0;
        while (n < field.length() && colourAt(field, n) == colour) ++n;
        return n;
    }

    /// The message of the rt::Error that `f` throws, or "" when it throws none.
    template <class F>
    static std::string errorOf(F&& f) {
        try {
            f();
        } catch (const rt::Error& e) {
            return e.what();
        }
        return {};
    }

private:
    rt::Ptr<load::Bank> _moduleLang;
    rt::Ptr<load::Bank> _commonLang;
};

}  // namespace lorvane::testing
