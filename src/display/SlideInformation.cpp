/*
 * Builds a one-line text overlay naming the current slide and work item, and keeps its selectable
 * text from staying highlighted. Creation prepares the field and its callbacks; once the field
 * reaches the stage it listens for the pointer leaving it and for mouse releases on the stage, and
 * both paths end in the same clearing of the selection.
 */
#include "src/display/SlideInformation.hpp"

#include "runtime/display/GlowFilter.hpp"
#include "runtime/display/Stage.hpp"
#include "runtime/event/MouseEvent.hpp"
#include "src/Config.hpp"
#include "src/Global.hpp"
#include "src/load/SlideObject.hpp"
#include "src/utils/MemberCallback.hpp"

namespace lorvane::display {

namespace {

/// The slide switching's name of the current slide; "go" outside the slide list.
std::string currentSlideName() {
    if (auto control = Global::slideControlSlot().get(); control && control->has("getCurrentSlideName"))
        return control->call("getCurrentSlideName").toString();
    const auto& slides = Global::moduleSlide();
    const int i = Global::idSldObj();
    // With three slides, indexes 0 to 2 give a name, while -1 and 3 give "go".
    return i >= 0 && i < static_cast<int>(slides.size()) ? slides[static_cast<std::size_t>(i)]->name() : "go";
}

}  // namespace

void SlideInformation::describe(rt::ClassBuilder<SlideInformation>& b) {
    b.property("slide_txt", [](SlideInformation& o) { return rt::Value(o.slide_txt()); })
        .method("refresh", [](SlideInformation& o, const rt::Args& a) {
            o.refresh(a.empty() ? rt::Value() : a[0]);
            return rt::Value();
        })
        .method("gc", [](SlideInformation& o, const rt::Args&) { o.gc(); return rt::Value(); });
}

void SlideInformation::install() { Global::slideInformationSlot().install<SlideInformation>(); }

void SlideInformation::onCreate() {
    _field = rt::make<rt::TextField>();
    rt::TextFormat format;
    format.size = FONT_SIZE;
    format.color = COLOR;
    format.align = rt::TextAlign::Center;
    _field->setDefaultTextFormat(format);
    _field->setWidth(FIELD_WIDTH);
    _field->setHeight(FIELD_HEIGHT);
    _field->setMultiline(false);
    _field->setWordWrap(false);
    _field->setType(rt::TextField::Type::Dynamic);
    _field->setSelectable(true);
    setFilters({rt::make<rt::GlowFilter>(0xFFFFFF, 1, 6, 6, 10)});
    setAlpha(0.6);
    // The field exists even with the switch off, so `refresh` and `gc` can write to it without a
    // check.
    if (Config::debug && Config::debug->slideInformation) addChild(_field);
    // Measured after the field may have been added, because the width depends on the children: a
    // width of 400 on a stage 1000 wide gives x = 300.
    setX(Global::STAGE_SIZE.x / 2 - width() / 2);
    _onFieldOnStage = utils::memberCallback(*this, &SlideInformation::fieldOnStage);
    _onFieldOut = utils::memberCallback(*this, &SlideInformation::clearSelection);
    _onStageUp = utils::memberCallback(*this, &SlideInformation::stageReleased);
    _field->addEventListener(rt::Event::ADDED_TO_STAGE, _onFieldOnStage);
}

void SlideInformation::fieldOnStage() {
    _field->addEventListener(rt::MouseEvent::ROLL_OUT, _onFieldOut);
    if (auto stage = _field->stage()) stage->addEventListener(rt::MouseEvent::MOUSE_UP, _onStageUp);
}

// A release over the field keeps the selection, so text can be marked by dragging; a release
// elsewhere, or one without a display object as target, clears it.
void SlideInformation::stageReleased(const rt::Ptr<rt::Event>& event) {
    auto target = event ? std::dynamic_pointer_cast<rt::DisplayObject>(event->target()) : nullptr;
    if (target != _field) clearSelection();
}

void SlideInformation::clearSelection() { _field->setSelection(0, 0); }

void SlideInformation::refresh(const rt::Value& params) {
    // Anything but a dictionary, such as the empty value of a call without arguments, leaves the
    // item blank: "go : ".
    const std::string item = params.isDict() ? params.asDict().get("name").toString() : std::string();
    _field->setText(currentSlideName() + " : " + item);
}

void SlideInformation::gc() {
    clearSelection();
    _field->setText("");
}

}  // namespace lorvane::display
