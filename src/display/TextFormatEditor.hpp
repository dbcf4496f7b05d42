#pragma once
#include <string>
#include <vector>

#include "runtime/core/Ptr.hpp"
#include "runtime/event/Connection.hpp"
#include "runtime/event/EventDispatcher.hpp"
#include "runtime/text/TextFormat.hpp"

namespace rt {
class ColorPicker;
class ComboBox;
class Container;
class TextField;
}  // namespace rt

namespace lorvane::display {

/// The font panel: binds an editor-drawn control panel holding a drop-down list of fonts ("fontType"), one
/// of sizes ("fontSize") and a colour picker ("fontColor"), keeps one text format that follows the three,
/// announces each change made through them with "changeFont" and lays the format on a text field on
/// request. The panel keeps the editor alive through its field `tfEditor`; the editor links to the
/// panel weakly. When the panel leaves the stage the editor lets go of the controls and empties both lists.
///
///     auto editor = rt::make<TextFormatEditor>(panel);   // the device's fonts, sizes 8 to 32
///     editor->addEventListener(TextFormatEditor::CHANGE_FONT, onFont);
///     editor->applyTo(answerField);
class TextFormatEditor : public rt::EventDispatcher {
    RT_OBJECT(TextFormatEditor, rt::EventDispatcher)

public:
    static constexpr const char* CHANGE_FONT = "changeFont";
    [[nodiscard]] static std::vector<double> defaultSizes() { return {8, 10, 12, 14, 18, 24, 32}; }

    /// Without fonts the device's fonts (the program's own and the system's, sorted by name without
    /// regard to case); without sizes the default sizes. A panel without all three controls is refused
    /// with an rt::Error when the editor is made.
    explicit TextFormatEditor(rt::Ptr<rt::Container> panel, std::vector<std::string> fonts = {},
                              std::vector<double> sizes = {});
    ~TextFormatEditor() override;
    void onCreate() override;
    static void describe(rt::ClassBuilder<TextFormatEditor>& b);

    /// The bound panel (null when none is held).
    [[nodiscard]] rt::Ptr<rt::Container> panel() const { return _panel.lock(); }
    /// Binds the panel's controls; a panel missing any of them leaves the editor holding none.
    void setPanel(const rt::Ptr<rt::Container>& panel);

    [[nodiscard]] const std::vector<std::string>& fontTypeList() const { return _fontTypeList; }
    void setFontTypeList(std::vector<std::string> fonts);
    [[nodiscard]] const std::vector<double>& fontSizeList() const { return _fontSizeList; }
    void setFontSizeList(std::vector<double> sizes);

    [[nodiscard]] const rt::TextFormat& textFormat() const { return _format; }
    /// Replaces the format, moves the controls to it and sends "changeFont".
    void setTextFormat(const rt::TextFormat& format);
    /// The format as the default format and on all the text of `field`; nothing for none.
    void applyTo(const rt::Ptr<rt::TextField>& field) const;

    /// The device's font names, sorted by name without regard to case.
    [[nodiscard]] static std::vector<std::string> deviceFontNames();

private:
    void listen();
    void cleanUp();
    void fillFontList();
    void fillSizeList();
    void changed();

    std::weak_ptr<rt::Container> _panel;
    rt::Ptr<rt::ComboBox> _fontType;
    rt::Ptr<rt::ComboBox> _fontSize;
    rt::Ptr<rt::ColorPicker> _fontColor;
    std::vector<std::string> _fontTypeList;
    std::vector<double> _fontSizeList;
    rt::TextFormat _format;
    std::vector<rt::ScopedConnection> _connections;
};

}  // namespace lorvane::display
