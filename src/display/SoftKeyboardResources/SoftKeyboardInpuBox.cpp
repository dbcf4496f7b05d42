/*
 * Keeps a fixed list of box clips and shows the first few of them as a row with one focused box.
 * onCreate collects the boxes once; setTotal then adds or removes them as children, and the list
 * keeps the removed ones alive for later use. Focus changes, from a tap or from a caller, end in
 * setIndex, which holds the index inside the shown boxes and redraws their look. The text lives in
 * the boxes' own fields, so there is no second copy to keep in step.
 */
#include "src/display/SoftKeyboardResources/SoftKeyboardInpuBox.hpp"

#include <algorithm>
#include <cmath>

#include "runtime/display/DropShadowFilter.hpp"
#include "runtime/event/MouseEvent.hpp"
#include "runtime/text/TextField.hpp"

namespace lorvane::display::SoftKeyboardResources {

void SoftKeyboardInpuBox::describe(rt::ClassBuilder<SoftKeyboardInpuBox>& b) {
    b.property("total", &SoftKeyboardInpuBox::total,
               [](SoftKeyboardInpuBox& o, const rt::Value& v) { o.setTotal(v.toInt()); })
        .property("index", &SoftKeyboardInpuBox::index,
                  [](SoftKeyboardInpuBox& o, const rt::Value& v) { o.setIndex(v.toInt()); })
        .method("currentBox", [](SoftKeyboardInpuBox& o, const rt::Args& a) {
            return rt::Value(a.empty() ? o.currentBox() : o.currentBox(a[0].toInt()));
        })
        .method("currentBoxText", [](SoftKeyboardInpuBox& o, const rt::Args& a) {
            return rt::Value(a.empty() ? o.currentBoxText() : o.currentBoxText(a[0].toInt()));
        });
}

void SoftKeyboardInpuBox::onCreate() {
    Container::onCreate();
    // The boxes belong to this row and hold the callback, so it refers back weakly to avoid a
    // cycle.
    std::weak_ptr<rt::Object> weak = weak_from_this();
    _onBoxTap = rt::Callback([weak](const rt::Args& args) {
        if (auto self = std::static_pointer_cast<SoftKeyboardInpuBox>(weak.lock()); self && !args.empty())
            self->onBoxTap(args[0].as<rt::Event>());
        return rt::Value();
    });
    for (int i = 1; i <= MAX_BOXES; ++i) {
        auto box = std::dynamic_pointer_cast<rt::Container>(getChildByName("a" + std::to_string(i)));
        // The first gap ends the search: with a1 to a5 and a7 present, a7 is not collected. List
        // position i is therefore always box a(i + 1).
        if (!box) break;
        box->setMouseChildren(false);
        box->addEventListener(rt::MouseEvent::CLICK, _onBoxTap);
        _boxList.push_back(box);
    }
}

rt::FilterList SoftKeyboardInpuBox::normalFilters() {
    return {rt::make<rt::DropShadowFilter>(1, 91, 0x000000, 1, 3, 3, 0.65)};
}

rt::FilterList SoftKeyboardInpuBox::focusFilters() {
    return {rt::make<rt::DropShadowFilter>(1, 91, 0x0099FF, 1, 10, 10, 3)};
}

void SoftKeyboardInpuBox::setTotal(int n) {
    n = std::clamp(n, 0, std::min(MAX_BOXES, static_cast<int>(_boxList.size())));
    _total = n;
    for (int i = 0; i < static_cast<int>(_boxList.size()); ++i) {
        const auto& box = _boxList[i];
        // Hidden boxes are emptied as well, so none brings back old text when a larger total shows
        // it again.
        setBoxText(i, "");
        if (i < n) {
            if (box->parent().get() != this) addChild(box);
        } else if (box->parent().get() == this) {
            removeChild(box);
        }
    }
    // Shown boxes keep the order of the art, so the row reads left to right whatever came before.
    for (int i = 0; i < n; ++i) setChildIndex(_boxList[i], std::min(i, numChildren() - 1));
    // Measured after boxes were added and removed, since the width depends on them. The floor
    // keeps x whole: a width of 301 gives 249.5, then 249.
    setX(std::floor((STAGE_WIDTH - width()) / 2));
    // Set here as well because setIndex returns early when the total is 0 and would leave the old
    // index.
    _index = 0;
    setIndex(0);
}

void SoftKeyboardInpuBox::setIndex(int i) {
    if (_total == 0) return;
    _index = std::clamp(i, 0, _total - 1);
    // Every shown box is reset first, which takes the glow off the previous one without having to
    // remember it.
    for (int b = 0; b < _total; ++b) _boxList[b]->setFilters(normalFilters());
    const auto& focused = _boxList[_index];
    focused->setFilters(focusFilters());
    setChildIndex(focused, numChildren() - 1);
}

rt::Ptr<rt::Container> SoftKeyboardInpuBox::currentBox(int i) const {
    // Checked against the collected boxes, not the total, so hidden boxes are reachable too;
    // setTotal needs this to empty them.
    if (i < 0 || i >= MAX_BOXES || i >= static_cast<int>(_boxList.size())) return nullptr;
    return _boxList[i];
}

std::string SoftKeyboardInpuBox::currentBoxText(int i) const {
    auto field = boxField(currentBox(i));
    return field ? field->text() : "";
}

void SoftKeyboardInpuBox::setBoxText(int i, const std::string& text) {
    if (auto field = boxField(currentBox(i))) field->setText(text);
}

rt::Ptr<rt::TextField> SoftKeyboardInpuBox::boxField(const rt::Ptr<rt::Container>& box) {
    return box ? std::dynamic_pointer_cast<rt::TextField>(box->getChildByName("txt")) : nullptr;
}

void SoftKeyboardInpuBox::onBoxTap(const rt::Ptr<rt::Event>& event) {
    if (!event) return;
    const auto* target = dynamic_cast<rt::DisplayObject*>(event->currentTarget().get());
    // Only shown boxes are compared, and a target that is not among them leaves the focus alone.
    for (int i = 0; i < _total; ++i)
        if (_boxList[i].get() == target) return setIndex(i);
}

}  // namespace lorvane::display::SoftKeyboardResources
