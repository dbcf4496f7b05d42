/*
 * Keeps one text format in step with two drop-down lists and a colour picker found by name in a
 * panel. setPanel drops the old binding, takes the controls and calls listen, whose handlers each
 * write one field of _format; changed then announces it. setTextFormat runs the other way, from a
 * given format to the controls. The entries in _connections also serve as the sign that a panel is
 * bound: cleanUp does nothing without them and otherwise empties both lists, so lists meant for a
 * new panel are set after setPanel.
 */
#include "src/display/TextFormatEditor.hpp"

#include <algorithm>
#include <strings.h>

#include "runtime/core/Error.hpp"
#include "runtime/display/Container.hpp"
#include "runtime/text/Fonts.hpp"
#include "runtime/text/TextField.hpp"
#include "runtime/ui/ColorPicker.hpp"
#include "runtime/ui/ColorPickerEvent.hpp"
#include "runtime/ui/ComboBox.hpp"
#include "src/Global.hpp"
#include "src/text/FillText.hpp"

namespace lorvane::display {
namespace {

// Each name also stands for an optional caption: "fontType" goes with a text field named
// "fontTypeLabel".
constexpr const char* CONTROL_NAMES[] = {"fontType", "fontSize", "fontColor"};

// The format of the controls' own texts.
rt::ControlTextStyle controlStyle() {
    rt::ControlTextStyle style;
    rt::TextFormat& f = style.format;
    f.font = Global::FONT_DEFAULT;
    f.size = 14;
    f.color = 0x000000;
    f.bold = f.italic = f.underline = false;
    f.url = "";
    f.target = "";
    f.align = rt::TextAlign::Left;
    f.leftMargin = f.rightMargin = f.indent = f.leading = 0;
    style.embedFonts = true;
    return style;
}

// A child of the right name but another type comes back as null, just like a missing one.
template <class T>
rt::Ptr<T> control(const rt::Container& panel, const char* name) {
    return std::dynamic_pointer_cast<T>(panel.getChildByName(name));
}

rt::Value toValue(const std::vector<std::string>& items) {
    rt::List list;
    for (const auto& s : items) list.emplace_back(s);
    return rt::Value::list(std::move(list));
}

}  // namespace

// The controls are bound in onCreate, not here, because setPanel needs shared_from_this, which
// does not work before a shared pointer owns the object. Only a weak link to the panel is kept, so
// the caller must hold the panel until then.
TextFormatEditor::TextFormatEditor(rt::Ptr<rt::Container> panel, std::vector<std::string> fonts,
                                   std::vector<double> sizes)
    : _panel(panel), _fontTypeList(std::move(fonts)), _fontSizeList(std::move(sizes)) {}

TextFormatEditor::~TextFormatEditor() = default;

void TextFormatEditor::describe(rt::ClassBuilder<TextFormatEditor>& b) {
    b.property("panel", [](TextFormatEditor& e) { return rt::Value(e.panel()); },
               [](TextFormatEditor& e, const rt::Value& v) { e.setPanel(v.as<rt::Container>()); })
        .property("fontTypeList", [](TextFormatEditor& e) { return toValue(e.fontTypeList()); },
                  [](TextFormatEditor& e, const rt::Value& v) {
                      // A value that is no list gives an empty one and so an empty drop-down; the
                      // device's fonts step in only in onCreate.
                      std::vector<std::string> fonts;
                      if (v.isList())
                          for (const auto& f : v.asList()) fonts.push_back(f.toString());
                      e.setFontTypeList(std::move(fonts));
                  })
        .property("fontSizeList",
                  [](TextFormatEditor& e) {
                      rt::List list(e.fontSizeList().begin(), e.fontSizeList().end());
                      return rt::Value::list(std::move(list));
                  },
                  [](TextFormatEditor& e, const rt::Value& v) {
                      std::vector<double> sizes;
                      if (v.isList())
                          for (const auto& s : v.asList()) sizes.push_back(s.toNumber());
                      e.setFontSizeList(std::move(sizes));
                  })
        .property("textFormat", [](TextFormatEditor& e) { return rt::Value(rt::make<rt::TextFormat>(e.textFormat())); },
                  [](TextFormatEditor& e, const rt::Value& v) {
                      // A value that is no text format changes and announces nothing. The getter
                      // hands out a copy, so edits to it count only once it is set back.
                      if (auto f = v.as<rt::TextFormat>()) e.setTextFormat(*f);
                  })
        .method("applyTo", [](TextFormatEditor& e, const rt::Args& args) {
            e.applyTo(args.empty() ? nullptr : args[0].as<rt::TextField>());
            return rt::Value();
        });
}

std::vector<std::string> TextFormatEditor::deviceFontNames() {
    std::vector<std::string> names;
    for (const auto& font : rt::Fonts::enumerateFonts(true)) names.push_back(font.name);
    // The stable sort keeps names that differ only in case in the order they were listed.
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    });
    return names;
}

void TextFormatEditor::onCreate() {
    // A panel that is already gone locks to null, which binds nothing and leads to the error
    // below.
    setPanel(_panel.lock());
    // Testing one control is enough, since setPanel assigns all three or none.
    if (!_fontColor) throw rt::Error("TextFormatEditor: the panel needs the controls fontType, fontSize and fontColor");
    // The conditional yields a fresh vector in both cases, so the setter can move it into the very
    // field it was read from.
    setFontTypeList(_fontTypeList.empty() ? deviceFontNames() : _fontTypeList);
    setFontSizeList(_fontSizeList.empty() ? defaultSizes() : _fontSizeList);

    // Written directly, so no "changeFont" is sent and the lists keep their selection. front()
    // relies on the size list being non-empty, which the default above ensures; with the default
    // sizes the format starts at 8.
    _format = rt::TextFormat();
    _format.font = "Arial";
    _format.size = _fontSizeList.front();
    _format.color = _fontColor->selectedColor();
    _format.bold = _format.italic = _format.underline = false;
    _format.url = "";
    _format.target = "";
    _format.align = rt::TextAlign::Left;
    _format.leftMargin = _format.rightMargin = _format.indent = _format.leading = 0;
}

void TextFormatEditor::setPanel(const rt::Ptr<rt::Container>& panel) {
    // Must run before the pointers are cleared, as it empties the old controls through them.
    cleanUp();
    _panel.reset();
    _fontType = _fontSize = nullptr;
    _fontColor = nullptr;
    if (!panel) return;
    // Captions are filled even when a control turns out to be missing below.
    for (const char* name : CONTROL_NAMES)
        if (auto label = control<rt::TextField>(*panel, (std::string(name) + "Label").c_str()))
            text::FillText::fill(name, label);
    auto fontType = control<rt::ComboBox>(*panel, "fontType");
    auto fontSize = control<rt::ComboBox>(*panel, "fontSize");
    auto fontColor = control<rt::ColorPicker>(*panel, "fontColor");
    if (!fontType || !fontSize || !fontColor) return;

    _panel = panel;
    _fontType = fontType;
    _fontSize = fontSize;
    _fontColor = fontColor;
    panel->set("tfEditor", rt::Value(std::static_pointer_cast<TextFormatEditor>(shared_from_this())));
    // Needs _panel and the three control pointers in place, since it dereferences them.
    listen();
    const rt::ControlTextStyle style = controlStyle();
    for (const auto& list : {_fontType, _fontSize}) {
        list->setTextFieldStyle(style);
        list->setListStyle(style);
    }
    fillFontList();
}

void TextFormatEditor::listen() {
    // The callbacks hold the editor weakly; a strong hold would let the controls, which the editor
    // owns, keep it alive in a circle.
    std::weak_ptr<TextFormatEditor> weak = std::static_pointer_cast<TextFormatEditor>(shared_from_this());
    auto on = [&](rt::EventDispatcher& source, const char* type, auto fn) {
        _connections.emplace_back(source.addEventListener(type, rt::Callback([weak, fn](const rt::Args& args) {
            if (auto self = weak.lock()) fn(*self, args.empty() ? rt::Value() : args[0]);
            return rt::Value();
        })));
    };
    on(*_panel.lock(), rt::Event::REMOVED_FROM_STAGE, [](TextFormatEditor& self, const rt::Value& e) {
        auto event = e.as<rt::Event>();
        // Removals of other objects that reach this listener are ignored.
        if (event && event->target() == self._panel.lock()) self.cleanUp();
    });
    on(*_fontType, rt::Event::CHANGE, [](TextFormatEditor& self, const rt::Value&) {
        // fillFontList stores the name as both label and data, so the value is the font name
        // itself.
        self._format.font = self._fontType->value().toString();
        self.changed();
    });
    on(*_fontSize, rt::Event::CHANGE, [](TextFormatEditor& self, const rt::Value&) {
        self._format.size = self._fontSize->value().toNumber();
        self.changed();
    });
    on(*_fontColor, rt::Event::CHANGE, [](TextFormatEditor& self, const rt::Value& e) {
        if (auto event = e.as<rt::ColorPickerEvent>()) self._format.color = event->color;
        self.changed();
    });
    // The colour under the pointer is a preview only; closing the palette undoes it.
    on(*_fontColor, rt::ColorPickerEvent::ITEM_ROLL_OVER, [](TextFormatEditor& self, const rt::Value& e) {
        // No announcement is made here, yet textFormat and applyTo already use the previewed
        // colour.
        if (auto event = e.as<rt::ColorPickerEvent>()) self._format.color = event->color;
    });
    on(*_fontColor, rt::Event::CLOSE, [](TextFormatEditor& self, const rt::Value&) {
        self._format.color = self._fontColor->selectedColor();
    });
}

void TextFormatEditor::cleanUp() {
    // During onCreate nothing is connected yet, so the lists given to the constructor survive the
    // first setPanel.
    if (_connections.empty()) return;
    // Disconnected before the controls are emptied, so that emptying them cannot reach the change
    // handlers.
    _connections.clear();
    _fontTypeList.clear();
    _fontSizeList.clear();
    if (_fontType) _fontType->removeAll();
    if (_fontSize) _fontSize->removeAll();
}

void TextFormatEditor::setFontTypeList(std::vector<std::string> fonts) {
    _fontTypeList = std::move(fonts);
    fillFontList();
}

void TextFormatEditor::setFontSizeList(std::vector<double> sizes) {
    _fontSizeList = std::move(sizes);
    fillSizeList();
}

// Without a bound control the names stay in _fontTypeList, and setPanel shows them once one is
// bound.
void TextFormatEditor::fillFontList() {
    if (!_fontType) return;
    std::vector<rt::ComboItem> items;
    for (const auto& name : _fontTypeList) items.push_back({name, rt::Value(name)});
    _fontType->setItems(std::move(items));
}

void TextFormatEditor::fillSizeList() {
    if (!_fontSize) return;
    rt::List sizes(_fontSizeList.begin(), _fontSizeList.end());
    _fontSize->setDataProvider(sizes);
}

// The format is taken as it is, even where the controls cannot show it: size 13 matches none of
// the default sizes, so the list keeps its old selection while _format holds 13. Unset fields
// leave their control alone.
void TextFormatEditor::setTextFormat(const rt::TextFormat& format) {
    _format = format;
    auto select = [](rt::ComboBox* list, const rt::Value& wanted) {
        if (!list || wanted.isUndefined()) return;
        for (int i = 0; i < list->length(); ++i)
            if (list->items()[static_cast<std::size_t>(i)].data == wanted) {
                list->setSelectedIndex(i);
                return;
            }
    };
    select(_fontType.get(), _format.font ? rt::Value(*_format.font) : rt::Value());
    select(_fontSize.get(), _format.size ? rt::Value(*_format.size) : rt::Value());
    if (_fontColor && _format.color) _fontColor->setSelectedColor(*_format.color);
    changed();
}

void TextFormatEditor::applyTo(const rt::Ptr<rt::TextField>& field) const {
    if (!field) return;
    // Both calls are needed: the default governs text put in later, the second call reshapes the
    // text already there.
    field->setDefaultTextFormat(_format);
    field->setTextFormat(_format);
}

void TextFormatEditor::changed() {
    dispatchEvent(CHANGE_FONT);
}

}  // namespace lorvane::display
