#pragma once
#include <string>
#include <string_view>

#include "runtime/core/Callback.hpp"
#include "runtime/display/Clip.hpp"

namespace lorvane::display {

/// The menu's description box: a module's title (in both `title1` and `title2`) and description
/// (`desTxt`, HTML), a Play button (`btnPlay`) and a close button (`btnClose`), drawn in the editor and
/// hidden when made. The menu app sets the two text ids, the spelling and the two callbacks, then
/// shows it. The texts come from the language-text list in force, in the chosen spelling: with
/// `language` 0 the first US form of each word pair becomes its Canadian form, with any other value
/// the other way round.
///
///     box->setTitleID("NO_02_01_tit");
///     box->setDesID("NO_02_01_des");
///     box->setLanguage(1);                       // US spelling
///     box->setOnPlayFunc(play);  box->setOnCloseFunc(close);
///     box->show();
class DescribeBox : public rt::Clip {
    RT_OBJECT(DescribeBox, rt::Clip)

public:
    static void describe(rt::ClassBuilder<DescribeBox>& b);
    void onCreate() override;

    /// The text ids of the title and the description (write-only by name).
    void setTitleID(std::string id) { _titleID = std::move(id); }
    void setDesID(std::string id) { _desID = std::move(id); }
    /// 0: Canadian word forms; any other value: US forms.
    [[nodiscard]] int language() const { return _language; }
    void setLanguage(int language) { _language = language; }
    /// Functions without arguments: Play and Close.
    [[nodiscard]] const rt::Callback& onPlayFunc() const { return _onPlayFunc; }
    void setOnPlayFunc(rt::Callback f) { _onPlayFunc = std::move(f); }
    [[nodiscard]] const rt::Callback& onCloseFunc() const { return _onCloseFunc; }
    void setOnCloseFunc(rt::Callback f) { _onCloseFunc = std::move(f); }

    /// Fills the fields from the two text ids, hands the two callbacks to the buttons and shows the box.
    void show();
    /// Makes the box invisible; nothing else changes.
    void hide() { setVisible(false); }

    /// `text` in the spelling of `language`: for each word pair in a fixed order, the first occurrence
    /// of the other spelling's form replaced.
    [[nodiscard]] static std::string spell(std::string text, int language);
    /// Every backslash written before n or r (either case) made an HTML line break.
    [[nodiscard]] static std::string breakLines(std::string_view text);

private:
    std::string _titleID;
    std::string _desID;
    int _language = 0;
    rt::Callback _onPlayFunc;
    rt::Callback _onCloseFunc;
};

}  // namespace lorvane::display
