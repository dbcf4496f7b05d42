#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/core/Ptr.hpp"
#include "runtime/core/Value.hpp"
#include "runtime/display/Container.hpp"
#include "runtime/load/ClassRegistry.hpp"
#include "runtime/text/TextField.hpp"

namespace lorvane::display {

/// A text field with pictures between its words, for screens made in the animation editor: it takes
/// the place of an editor-drawn field (its position, size, settings and parent) and shows its text as
/// one-line pieces and pictures laid out by `text::SplitTextField` in that parent. It is never on the
/// display list itself: it holds the whole text and the settings, and its pieces stand in its place.
/// Pictures are written as "[image=NAME]key=value,...[/image]" and found in `imgSelector` or among
/// the global names (the control panel's "cpHelp", "cpRepeat", "cpExit", "cpBack").
///
///     auto text = rt::make<MTextField>(screen->get("txtTip").as<rt::TextField>());
///     text->imgSelector = rt::Value::dict({{"star", starClip}});
///     text->setText("Tap [image=cpHelp][/image] when you need help.");
///     text->setX(text->x() + 10);   // moves every piece and picture
class MTextField : public rt::TextField {
    RT_OBJECT(MTextField, rt::TextField)

public:
    static constexpr const char* CLASS = "com.lorvane.display.MTextField";
    static void registerClasses(rt::ClassRegistry& registry);

    /// `field`: the field to replace; none: a new empty field serves.
    explicit MTextField(rt::Ptr<rt::TextField> field = nullptr) : _replaced(std::move(field)) {}
    static void describe(rt::ClassBuilder<MTextField>& b);
    void onCreate() override;

    /// The container that held the replaced field, where the pieces and pictures go (weak: the screen
    /// owns it); null when the field had none.
    [[nodiscard]] rt::Ptr<rt::Container> textParent() const { return _textParent.lock(); }
    /// The caller's picture table (an object from name to entry), set before the text.
    rt::Value imgSelector;
    /// The pieces and pictures shown now.
    [[nodiscard]] const std::vector<rt::Ptr<rt::TextField>>& textfieldList() const { return _textfieldList; }
    [[nodiscard]] const std::vector<rt::Ptr<rt::DisplayObject>>& imgList() const { return _imgList; }

    /// A text other than the one shown is stored and laid out again; the one shown changes nothing.
    void setText(const std::string& text) override;
    void setHtmlText(const std::string& html) override;
    /// Moves every piece and picture with the field.
    void setX(double x) override;
    void setY(double y) override;
    /// The characters of the pieces; before the first layout, of the field's own text.
    [[nodiscard]] int length() const override;
    /// With pieces, formats the characters whose index, counted over the pieces in order, lies from
    /// `begin` to `end` (excluded; -1 as `begin` the whole text, -1 as `end` the one character at
    /// `begin`, as for any field); without, the field's own text. Then the field's own text is cleared,
    /// so that the next text lays out anew.
    void setTextFormat(const rt::TextFormat& format, int begin = -1, int end = -1) override;

private:
    void layOut();

    rt::Ptr<rt::TextField> _replaced;
    std::weak_ptr<rt::Container> _textParent;
    std::vector<rt::Ptr<rt::TextField>> _textfieldList;
    std::vector<rt::Ptr<rt::DisplayObject>> _imgList;
    bool _laidOut = false;
    /// The text laid out last, and whether it was HTML; none once the field's own text was cleared.
    std::optional<std::pair<bool, std::string>> _shown;
};

}  // namespace lorvane::display
