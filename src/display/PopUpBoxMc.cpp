/*
 * Turns a text id into a filled word box sized to its text, and connects that box to the language
 * texts' link words. `install` registers the code classes and the factory; `onCreate` then finds
 * `popObj` and wires its close button, and the setters do the rest. `setTextField` fills the text,
 * counts its lines, picks a size from the count and fills again. An art child that is missing is
 * passed over, so a partly drawn box still works with what it has.
 */
#include "src/display/PopUpBoxMc.hpp"

#include "runtime/text/TextField.hpp"
#include "src/Global.hpp"
#include "src/display/CloseBtn.hpp"
#include "src/display/Speaker.hpp"
#include "src/text/FillText.hpp"
#include "src/utils/Func.hpp"
#include "src/utils/PopUpBox.hpp"

namespace lorvane::display {
namespace {

/// The panel a long explanation turns the box into.
constexpr double PANEL_BG_WIDTH = 800, PANEL_BG_HEIGHT = 486;
constexpr double PANEL_FRAME_WIDTH = 660, PANEL_FRAME_HEIGHT = 400;
constexpr double PANEL_TEXT_WIDENING = 300;
constexpr double PANEL_CLOSE_INSET = 45;
constexpr double PANEL_X = 0, PANEL_Y = 51;
/// From this many lines on the box becomes the panel; from three lines up to it, it grows.
constexpr int PANEL_LINES = 7;

rt::Ptr<rt::DisplayObject> childOf(const rt::Ptr<rt::Container>& holder, const char* name) {
    return holder ? holder->getChildByName(name) : nullptr;
}

}  // namespace

void PopUpBoxMc::registerClasses(rt::ClassRegistry& registry) {
    registry.add<PopUpBoxMc>(CLASS);
    registry.add<CloseBtn>(CloseBtn::CLASS);
    registry.add<Speaker>(Speaker::CLASS);
}

void PopUpBoxMc::install() {
    registerClasses(rt::ClassRegistry::main());
    // The module is looked up when a box is made, not at install time, so the box comes from the
    // module running then.
    text::FillText::popUpBoxFactory = [] { return utils::Func::getAnimationByName(Global::module(), "pop", CLASS); };
}

void PopUpBoxMc::describe(rt::ClassBuilder<PopUpBoxMc>& b) {
    const auto none = [](PopUpBoxMc&) { return rt::Value(); };
    b.property("mc", [](PopUpBoxMc& p) { return rt::Value(p.mc); })
        .property("pointSet", [](PopUpBoxMc& p) { return rt::Value(p.pointSet); },
                  [](PopUpBoxMc& p, const rt::Value& v) { p.pointSet = v.toBool(); })
        .property("textField", none, [](PopUpBoxMc& p, const rt::Value& v) { p.setTextField(v.toString()); })
        .property("speakerAudio", none, [](PopUpBoxMc& p, const rt::Value& v) { p.setSpeakerAudio(v); });
}

void PopUpBoxMc::onCreate() {
    Clip::onCreate();
    mc = std::dynamic_pointer_cast<rt::Container>(getChildByName("popObj"));
    if (auto close = std::dynamic_pointer_cast<CloseBtn>(childOf(mc, "closeBtn"))) {
        // The button holds this callback, so a strong pointer to the button inside it would keep
        // the button alive for good.
        std::weak_ptr<CloseBtn> weak = close;
        close->setOnClickFunc1(rt::Callback::from([weak] {
            if (auto button = weak.lock()) utils::PopUpBox::hidePop(button->parent());
        }));
    }
}

void PopUpBoxMc::setTextField(const std::string& id) {
    auto box = std::dynamic_pointer_cast<rt::Container>(childOf(mc, "box"));
    auto txt = std::dynamic_pointer_cast<rt::TextField>(childOf(box, "txt"));
    if (!txt) return;
    txt->setAutoSize(rt::TextField::AutoSize::Left);
    // The first fill comes before the count because `numLines` measures the text the field holds
    // now.
    text::FillText::fill(id, txt);

    const int lines = txt->numLines();
    const auto bg = childOf(mc, "bg");
    const auto frame = childOf(box, "boxmc");
    if (lines >= PANEL_LINES) {
        // The panel gets its fixed place below, and an opener that centred it would undo that.
        pointSet = false;
        if (bg) {
            bg->setHeight(PANEL_BG_HEIGHT);
            bg->setWidth(PANEL_BG_WIDTH);
        }
        if (frame) {
            frame->setHeight(PANEL_FRAME_HEIGHT);
            frame->setWidth(PANEL_FRAME_WIDTH);
        }
        txt->setWidth(txt->fieldWidth() + PANEL_TEXT_WIDENING);
        // Measured from the background's right edge: a width of 800 puts the button at 755.
        if (auto close = childOf(mc, "closeBtn")) close->setX((bg ? bg->width() : PANEL_BG_WIDTH) - PANEL_CLOSE_INSET);
        setX(PANEL_X);
        setY(PANEL_Y);
    } else if (lines >= 3) {
        // Six lines still grow the drawn box: one line more than five fits it better than the panel.
        const double growth = (lines - 2) * LINE_GROWTH;
        // Five lines add (5 - 2) * 29 = 87 points to the background and the frame alike; one or
        // two lines keep the drawn size.
        for (const auto& grown : {bg, frame})
            if (grown) grown->setHeight(grown->height() + growth);
    }
    // Again, so that the text wraps to the field's final width.
    text::FillText::fill(id, txt);
}

void PopUpBoxMc::setSpeakerAudio(const rt::Value& audio) {
    if (auto speaker = std::dynamic_pointer_cast<Speaker>(childOf(mc, "speaker"))) speaker->setAudio(audio);
}

}  // namespace lorvane::display
