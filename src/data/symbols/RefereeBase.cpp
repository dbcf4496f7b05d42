/*
 * Runs the life of an overlay as a chain of callbacks: `show` puts it up, a subclass starts the
 * slide, the slide's end starts `read`, the reading's end starts the delay, and the delay's end
 * takes the overlay off and runs `callBack`. Each link is a tween or a reading that can still be
 * pending, so `gc` cuts them all, and `show` begins with it to let a new showing start clean. The
 * bubble helpers look the art up anew on each call and give null where it lacks a part.
 */
#include "src/data/symbols/RefereeBase.hpp"

#include <utility>

#include "src/Global.hpp"
#include "src/text/FillText.hpp"
#include "src/text/TextKaraoke.hpp"
#include "src/utils/Debug.hpp"
#include "src/utils/Func.hpp"
#include "src/utils/MemberCallback.hpp"
#include "src/utils/Tween.hpp"

namespace lorvane::data::symbols {

using utils::Func;
using utils::Tween;

// One blocker serves every showing: `show` puts it in and `gc` takes it out.
RefereeBase::RefereeBase() : _bgMask(Func::getMask(0x000000, 0)) {}

RefereeBase::~RefereeBase() = default;

void RefereeBase::describe(rt::ClassBuilder<RefereeBase>& b) {
    using R = RefereeBase;
    b.property("callBack", [](R& r) { return r.callBack; }, [](R& r, const rt::Value& v) { r.callBack = v; })
        .property("delayTime", [](R& r) { return rt::Value(r.delayTime); }, [](R& r, const rt::Value& v) { r.delayTime = v.toNumber(); })
        .property("bg_mask", [](R& r) { return rt::Value(r.bg_mask()); })
        .method("show", [](R& r, const rt::Args& a) { return r.show(a.empty() ? rt::Value() : a[0]), rt::Value(); })
        .method("hide", [](R& r, const rt::Args&) { return r.hide(), rt::Value(); })
        .method("callBackFunc", [](R& r, const rt::Args&) { return r.callBackFunc(), rt::Value(); })
        .method("delayCallBack", [](R& r, const rt::Args&) { return r.delayCallBack(), rt::Value(); })
        .method("remove_bg_mask", [](R& r, const rt::Args&) { return r.remove_bg_mask(), rt::Value(); })
        .method("gc", [](R& r, const rt::Args&) { return r.gc(), rt::Value(); })
        .method("ease", [](R&, const rt::Args& a) { return slideInEase()(a); });
}

void RefereeBase::onCreate() {
    Container::onCreate();
    // Stays null when the art has no clip of that name; the finders and `gc` allow for that,
    // `slideInReferee` does not.
    _referee = std::dynamic_pointer_cast<rt::Clip>(getChildByName("referee"));
    // Kept as a member because `gc` cancels the pending delay by this very callback.
    _onDelay = utils::memberCallback(*this, &RefereeBase::delayCallBack);
}

// ---- the slide

double RefereeBase::ease(double t, double b, double c, double d) {
    // A duration of 0 counts as finished, which avoids the division and gives the end value.
    const double f = d > 0 ? t / d : 1;
    // Sliding x from 340 to 0 (b 340, c -340) gives 166.6 at a quarter of the time, -6.8 at half,
    // 6.8 at three quarters and 0 at the end. The pieces meet at 1.02 and 0.98, so changing one
    // factor alone makes the figure jump.
    const double covered = f < 0.5 ? 2.04 * f : f < 0.75 ? 1.10 - 0.16 * f : 0.92 + 0.08 * f;
    return b + c * covered;
}

const rt::Callback& RefereeBase::slideInEase() {
    static const rt::Callback callback([](const rt::Args& a) {
        // Missing arguments count as 0, so a short call from a script still gets a number.
        const auto arg = [&a](std::size_t i) { return i < a.size() ? a[i].toNumber() : 0.0; };
        return rt::Value(ease(arg(0), arg(1), arg(2), arg(3)));
    });
    return callback;
}

void RefereeBase::slideIn(const rt::Ptr<rt::DisplayObject>& target, const char* property, double to, std::function<void()> then) {
    Tween::to(rt::Value(target), SLIDE_SECONDS,
              rt::Value::dict({{property, to},
                               {"ease", slideInEase()},
                               {"onComplete", rt::Callback::from([then = std::move(then)] {
                                    if (then) then();
                                })}}));
}

// Needs a referee figure, which a true `hasBubble` guarantees, since the bubble is found through
// it. The starting x is set first because the tween runs from the current value to 0, the figure's
// place.
void RefereeBase::slideInReferee(double fromX, std::function<void()> then) {
    _referee->setX(fromX);
    slideIn(_referee, "x", 0, std::move(then));
}

// ---- showing and leaving

void RefereeBase::show(const rt::Value& id) {
    (void)id;
    // Has to come before the blocker and the overlay are added, as it removes both. It is virtual,
    // so a subclass's own clean-up runs too.
    gc();
    // Undoes an earlier `hide`, which `gc` leaves in force.
    setVisible(true);
    addChildAt(_bgMask, 0);
    Func::addModuleItem(std::static_pointer_cast<rt::DisplayObject>(shared_from_this()));
}

void RefereeBase::callBackFunc() { Tween::delayedCall(delayTime, _onDelay); }

void RefereeBase::delayCallBack() {
    // `gc` takes the overlay off its parent, which may hold the last other reference; this one
    // keeps `callBack` readable afterwards.
    const auto keep = shared_from_this();
    // Cleaning up comes before `callBack`, which may show the next text; the other way round, that
    // new showing would be torn down.
    gc();
    Func::runFunc(callBack);
}

void RefereeBase::remove_bg_mask() {
    if (_bgMask->parent()) _bgMask->parent()->removeChild(_bgMask);
}

void RefereeBase::gc() {
    Tween::killTweensOf(rt::Value(_onDelay));
    if (_referee) Tween::killTweensOf(rt::Value(_referee));
    // A reading cut short must not end the next showing.
    if (_reading) std::exchange(_reading, nullptr)->removeEvent();
    remove_bg_mask();
    if (auto holder = parent()) holder->removeChild(std::static_pointer_cast<rt::DisplayObject>(shared_from_this()));
}

// ---- the bubble

rt::Ptr<rt::Clip> RefereeBase::topic() const {
    return _referee ? std::dynamic_pointer_cast<rt::Clip>(_referee->getChildByName("topic")) : nullptr;
}

rt::Ptr<rt::TextField> RefereeBase::topicTxt() const {
    auto bubble = topic();
    return bubble ? std::dynamic_pointer_cast<rt::TextField>(bubble->getChildByName("txt")) : nullptr;
}

rt::Ptr<rt::DisplayObject> RefereeBase::topicMc() const {
    auto bubble = topic();
    return bubble ? bubble->getChildByName("mc") : nullptr;
}

rt::Ptr<rt::TextField> RefereeBase::refereeTxt() const {
    return _referee ? std::dynamic_pointer_cast<rt::TextField>(_referee->getChildByName("txt")) : nullptr;
}

std::string RefereeBase::topicId() const {
    auto bubble = topic();
    return bubble ? bubble->fields().get("id").toString() : std::string();
}

void RefereeBase::setTopicId(const std::string& id) const {
    if (auto bubble = topic()) bubble->fields().set("id", id);
}

// On false the leaving is already scheduled through `callBackFunc`, `delayTime` seconds ahead, so
// a caller has nothing to do but return.
bool RefereeBase::hasBubble() {
    if (topicTxt()) return true;
    utils::Debug::traceX("<Warning> -", rt::Value(shared_from_this()), "has no speech bubble \"topic\" with a field \"txt\": nothing to read.");
    callBackFunc();
    return false;
}

// Call it after `hasBubble` has returned true: the field and the bubble are used unchecked.
void RefereeBase::fillBubble(const rt::Value& id) {
    auto field = topicTxt();
    field->setAntiAliasType(rt::TextField::AntiAliasType::Normal);
    text::FillText::fill(id, field);
    topic()->setMouseEnabled(false);
    topic()->setMouseChildren(false);
}

void RefereeBase::slideInToRead(double fromX, const rt::Value& id) {
    // The tween holds this function, so a weak pointer keeps it from prolonging the overlay's
    // life; if the overlay is gone when the slide ends, nothing is read.
    std::weak_ptr<rt::Object> weak = weak_from_this();
    slideInReferee(fromX, [weak, id] {
        if (auto self = std::static_pointer_cast<RefereeBase>(weak.lock())) self->read(id.toString());
    });
}

void RefereeBase::read(const std::string& id) {
    // Checked here as well as in `show`, because `say` can start a reading without a showing.
    if (!hasBubble()) return;
    if (auto own = refereeTxt()) text::FillText::fill(rt::Value(id), own);
    // The member is emptied before `removeEvent` runs, so a call that came back here meanwhile
    // would find no reading to remove twice.
    if (_reading) std::exchange(_reading, nullptr)->removeEvent();
    _reading = text::TextKaraoke::play(
        id, topicTxt(),
        rt::Value::dict({{"fill", "no"}, {"click", "no"}, {"onComplete", utils::memberCallback(*this, &RefereeBase::callBackFunc)}}));
}

}  // namespace lorvane::data::symbols
