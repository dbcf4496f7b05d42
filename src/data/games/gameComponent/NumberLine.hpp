#pragma once
#include "runtime/display/Clip.hpp"
#include "runtime/display/Container.hpp"
#include "runtime/load/ClassRegistry.hpp"

namespace lorvane::data::games::gameComponent {

/// A numbered tick of a number line (the editor's art, with the text field `tNum` for its number).
class Tick : public rt::Clip {
    RT_OBJECT(Tick, rt::Clip)

public:
    static void describe(rt::ClassBuilder<Tick>& b);
    [[nodiscard]] int number() const { return _number; }
    /// Shows `n` in `tNum` (when the art has one).
    void setNumber(int n);

private:
    int _number = 0;
};

/// The marked tick, every fifth of a strip.
class MajorTick : public Tick {
    RT_OBJECT(MajorTick, Tick)
public:
    static void describe(rt::ClassBuilder<MajorTick>&) {}
};

/// The plain tick between the marked ones.
class MinorTick : public Tick {
    RT_OBJECT(MinorTick, Tick)
public:
    static void describe(rt::ClassBuilder<MinorTick>&) {}
};

/// A strip of ticks numbered start, start + increment, ... up to end, `space` points apart from x 0;
/// the first tick and every fifth after it is a major tick. The tick art comes from the package that
/// defines the tick classes (else the bare classes).
class TickMark : public rt::Container {
    RT_OBJECT(TickMark, rt::Container)

public:
    static constexpr unsigned DEFAULT_SPACE = 25;
    static void describe(rt::ClassBuilder<TickMark>&) {}

    TickMark() = default;
    /// Throws std::invalid_argument for an increment below 1 (the strip counts up).
    TickMark(int startNum, int endNum, int increment = 1, unsigned space = DEFAULT_SPACE);
    /// Builds the ticks (rt::make runs it).
    void onCreate() override;

    [[nodiscard]] int startNum() const { return _startNum; }
    [[nodiscard]] int endNum() const { return _endNum; }
    [[nodiscard]] int increment() const { return _increment; }
    [[nodiscard]] unsigned space() const { return _space; }

private:
    int _startNum = 0;
    int _endNum = 0;
    int _increment = 1;
    unsigned _space = DEFAULT_SPACE;
};

/// The number-line widget of editor-made game screens: children `mcHolder` (carries the strip; its
/// origin is the mark), `mcBar`, and the arrow clips `mcUp` and `mcDown` (frame 1 at rest, a flash when
/// played). Its frame scripts call createTicks, slideToValue, reset, flashUp and flashDown, and listen
/// for "DONE" (bubbling), sent at the end of every slide.
///
///     line->createTicks(0, 20, 1);
///     line->slideToValue(12);      // the strip slides to x -300 in 2 s, arrows hidden; then "DONE"
class NumberLine : public rt::Clip {
    RT_OBJECT(NumberLine, rt::Clip)

public:
    static constexpr const char* DONE = "DONE";
    static constexpr double MARGIN = 20;
    static constexpr double SLIDE_SECONDS = 2;

    static void describe(rt::ClassBuilder<NumberLine>& b);
    static void registerClasses(rt::ClassRegistry& registry);
    void onCreate() override;

    /// Builds the strip once; later calls while it exists do nothing.
    void createTicks(int start, int end, int increment);
    /// Slides the strip to x = -value x the spacing; without a strip it only traces.
    void slideToValue(int value);
    /// Both arrows shown, at frame 1, stopped.
    void reset();
    void flashUp();
    void flashDown();
    [[nodiscard]] const rt::Ptr<TickMark>& tickStrip() const { return _mcTick; }

    /// The circular ease-out.
    static double easeOut(double t, double b, double c, double d);

private:
    [[nodiscard]] rt::Ptr<rt::Clip> arrow(const char* name) const;
    void showArrows(bool on);
    void slideDone();

    rt::Ptr<TickMark> _mcTick;
};

}  // namespace lorvane::data::games::gameComponent
