/*
 * Draws a strip of numbered ticks inside a holder clip and slides the whole strip to bring a value
 * into place. createTicks builds the strip once, and slideToValue needs it to exist. Each slide
 * ends in slideDone, whether it was tweened or not, which brings the arrows back and sends the
 * DONE event. The arrows are optional children, so a screen without them still works.
 */
#include "src/data/games/gameComponent/NumberLine.hpp"

#include <cmath>
#include <stdexcept>
#include <string>

#include "runtime/core/Trace.hpp"
#include "runtime/load/ClassDomain.hpp"
#include "runtime/text/TextField.hpp"
#include "src/utils/Tween.hpp"

namespace lorvane::data::games::gameComponent {

namespace {

constexpr const char* PACKAGE = "com.lorvane.data.games.gameComponent.";

// A missing argument counts as 0, and a fraction is cut toward zero.
int intArg(const rt::Args& args, std::size_t i) {
    return i < args.size() ? static_cast<int>(args[i].toNumber()) : 0;
}

/// A tick of class `name` as the package draws it, else the bare class.
template <class T>
rt::Ptr<Tick> makeTick(const char* name) {
    // The cast also turns down an instance that is no Tick, so the caller gets a usable tick in
    // either case.
    if (auto made = std::dynamic_pointer_cast<Tick>(rt::ClassDomain::main()->instantiate(std::string(PACKAGE) + name)))
        return made;
    return rt::make<T>();
}

}  // namespace

// ---- ticks

void Tick::describe(rt::ClassBuilder<Tick>& b) {
    b.property("number", &Tick::number, [](Tick& t, const rt::Value& v) { t.setNumber(static_cast<int>(v.toNumber())); });
}

// A bare tick has no "tNum" label; it keeps the number without showing it.
void Tick::setNumber(int n) {
    _number = n;
    if (auto label = std::dynamic_pointer_cast<rt::TextField>(getChildByName("tNum"))) label->setText(std::to_string(n));
}

TickMark::TickMark(int startNum, int endNum, int increment, unsigned space)
    : _startNum(startNum), _endNum(endNum), _increment(increment), _space(space) {
    // With an increment of 0 or less, the loop in onCreate would not advance toward its end.
    if (increment < 1) throw std::invalid_argument("TickMark: the increment must be 1 or more");
}

void TickMark::onCreate() {
    Container::onCreate();
    int i = 0;
    double x = 0;
    // Counted in a wide integer so that an end near the largest int still ends the strip.
    for (long long n = _startNum; n <= _endNum; n += _increment, ++i, x += _space) {
        // Major ticks are counted from the strip's start, not by their number: from 3 by 1 they
        // fall on 3, 8 and 13. Spacing likewise goes by position, one `_space` per tick whatever
        // the increment. A start above the end gives an empty strip.
        auto tick = i % 5 == 0 ? makeTick<MajorTick>("MajorTick") : makeTick<MinorTick>("MinorTick");
        tick->setNumber(static_cast<int>(n));
        tick->setX(x);
        tick->setY(0);
        addChild(tick);
    }
}

// ---- the widget

void NumberLine::describe(rt::ClassBuilder<NumberLine>& b) {
    b.method("createTicks", [](NumberLine& l, const rt::Args& a) {
         l.createTicks(intArg(a, 0), intArg(a, 1), a.size() > 2 ? intArg(a, 2) : 1);
         return rt::Value();
     })
        .method("slideToValue", [](NumberLine& l, const rt::Args& a) { l.slideToValue(intArg(a, 0)); return rt::Value(); })
        .method("reset", [](NumberLine& l, const rt::Args&) { l.reset(); return rt::Value(); })
        .method("flashUp", [](NumberLine& l, const rt::Args&) { l.flashUp(); return rt::Value(); })
        .method("flashDown", [](NumberLine& l, const rt::Args&) { l.flashDown(); return rt::Value(); });
}

void NumberLine::registerClasses(rt::ClassRegistry& registry) {
    registry.add<NumberLine>(std::string(PACKAGE) + "NumberLine");
    registry.add<MajorTick>(std::string(PACKAGE) + "MajorTick");
    registry.add<MinorTick>(std::string(PACKAGE) + "MinorTick");
    registry.add<TickMark>(std::string(PACKAGE) + "TickMark");
}

void NumberLine::onCreate() {
    Clip::onCreate();
    auto holder = getChildByName("mcHolder");
    auto bar = getChildByName("mcBar");
    if (holder && bar) {
        holder->setY(bar->y());
        // Half the bar's width to the left is the left end of a bar centred on the widget; a bar
        // 400 wide puts the holder at -200 plus MARGIN.
        holder->setX(-bar->width() / 2 + MARGIN);
    }
    for (const char* name : {"mcUp", "mcDown"})
        if (auto a = arrow(name)) a->gotoAndStop(1);
}

rt::Ptr<rt::Clip> NumberLine::arrow(const char* name) const {
    return std::dynamic_pointer_cast<rt::Clip>(getChildByName(name));
}

void NumberLine::createTicks(int start, int end, int increment) {
    // The first strip stays for the widget's life, so a later call with another range changes
    // nothing. A call that failed for want of a holder leaves `_mcTick` empty and may be repeated.
    if (_mcTick) return;
    auto holder = std::dynamic_pointer_cast<rt::Container>(getChildByName("mcHolder"));
    if (!holder) {
        rt::trace("NumberLine: no mcHolder for the ticks");
        return;
    }
    _mcTick = rt::make<TickMark>(start, end, increment, TickMark::DEFAULT_SPACE);
    _mcTick->setX(0);
    _mcTick->setY(0);
    holder->addChild(_mcTick);
}

void NumberLine::slideToValue(int value) {
    if (!_mcTick) {
        rt::trace("NumberLine: slideToValue before createTicks");
        return;
    }
    // The strip moves left as the value grows. With ticks from 0 by 1 and a spacing of 20, value 7
    // gives -140, which brings the tick at 140 onto the holder's origin.
    const double target = -static_cast<double>(value) * _mcTick->space();
    // A strip already in place reports at once, inside this call, so listeners for DONE must be
    // added beforehand.
    if (std::abs(_mcTick->x() - target) <= 0.01) {
        slideDone();
        return;
    }
    showArrows(false);
    // The tween's callback holds the widget weakly, so a slide in progress does not keep a dropped
    // widget alive.
    std::weak_ptr<NumberLine> self = std::static_pointer_cast<NumberLine>(shared_from_this());
    utils::Tween::to(rt::Value(_mcTick), SLIDE_SECONDS,
                     rt::Value::dict({{"x", target},
                                      {"ease", utils::Tween::easeOut_Circ()},
                                      {"onComplete", rt::Callback::from([self] {
                                           if (auto line = self.lock()) line->slideDone();
                                       })}}));
}

void NumberLine::slideDone() {
    showArrows(true);
    dispatchEvent(rt::make<rt::Event>(DONE, true));
}

// Works on any kind of child, while arrow() finds only timeline clips, so a still arrow can be
// hidden but not flashed.
void NumberLine::showArrows(bool on) {
    for (const char* name : {"mcUp", "mcDown"})
        if (auto a = getChildByName(name)) a->setVisible(on);
}

// Restores the arrows only; the strip's position and a running slide are left alone.
void NumberLine::reset() {
    showArrows(true);
    for (const char* name : {"mcUp", "mcDown"})
        if (auto a = arrow(name)) a->gotoAndStop(1);
}

void NumberLine::flashUp() {
    if (auto a = arrow("mcUp")) a->play();
}

void NumberLine::flashDown() {
    if (auto a = arrow("mcDown")) a->play();
}

double NumberLine::easeOut(double t, double b, double c, double d) { return utils::Tween::circularOut(t, b, c, d); }

}  // namespace lorvane::data::games::gameComponent
