#pragma once
#include <functional>

#include "runtime/display/Container.hpp"

namespace rt {

/// The root of everything drawn: 800 x 600 points, of which the 1067 x 600 visible area centred on it is
/// shown. One per run; made by the backend or the test harness with rt::make, which makes it the loop's
/// frame handler. Each frame, in this order: the playheads of playing clips move (timeline children are
/// built and dropped) -> "enterFrame" to every object that listens, on the stage or not ->
/// "frameConstructed" -> the actions of the frames entered -> "exitFrame" -> the render hook.
///
///     auto stage = rt::make<rt::Stage>();
///     stage->setFrameRate(24);
///     stage->setRenderHook([&] { renderer.render(*stage); });
///     rt::Loop::main().advance(1000);   // 24 frames
class Stage : public Container {
    RT_OBJECT(Stage, Container)

public:
    static constexpr double WIDTH = 800;
    static constexpr double HEIGHT = 600;
    static constexpr double VISIBLE_WIDTH = 1067;

    Stage();
    ~Stage() override;
    static void describe(ClassBuilder<Stage>& b);
    void onCreate() override;

    [[nodiscard]] double stageWidth() const { return WIDTH; }
    [[nodiscard]] double stageHeight() const { return HEIGHT; }
    /// The visible area in stage points: 1067 x 600, centred on the stage.
    [[nodiscard]] static Rectangle visibleArea() {
        return {(WIDTH - VISIBLE_WIDTH) / 2, 0, VISIBLE_WIDTH, HEIGHT};
    }

    /// Frames per second (30 at first); the loop's frame rate.
    [[nodiscard]] double frameRate() const;
    void setFrameRate(double fps);

    /// The object that receives key and text input (weak; null: the stage itself).
    [[nodiscard]] Ptr<DisplayObject> focus() const { return _focus.lock(); }
    /// Moves the focus: "focusOut" to the object that had it, then "focusIn" to the new one (each
    /// bubbling, with the other as related object).
    void setFocus(const Ptr<DisplayObject>& object);
    /// Whether a yellow rectangle marks an object that Tab gave the focus (true at first); an object
    /// whose field "focusRect" is false never gets one.
    [[nodiscard]] bool stageFocusRect() const { return _stageFocusRect; }
    void setStageFocusRect(bool v) {
        _stageFocusRect = v;
        invalidate();
    }
    /// The object whose focus rectangle is drawn now: the focus, when Tab moved it there.
    [[nodiscard]] Ptr<DisplayObject> focusRectObject() const;
    /// Set by the input layer: true when Tab moved the focus, false when a press did.
    void setFocusByKeyboard(bool v) {
        _focusByKeyboard = v;
        invalidate();
    }

    /// The stage point under the pointer (the last one the input layer saw).
    [[nodiscard]] static Point pointerPosition();
    static void setPointerPosition(const Point& p);

    /// Called at the end of each frame in which anything drawn changed (the backend draws there).
    void setRenderHook(std::function<void()> hook) { _renderHook = std::move(hook); }

    /// Runs one frame now (the loop calls this at the frame rate).
    void runFrame();
    /// Draws at once, between frames, when anything drawn changed (dragging follows the finger).
    void updateAfterEvent();
    /// True when the next frame would do anything: a playhead moves or a frame action waits, an object
    /// listens for frame notices (unless its idle test tells it idle), or something drawn changed since
    /// the render hook last ran. A window with none of these sleeps until a task is due or input comes.
    [[nodiscard]] bool framesWanted() const;

private:
    std::weak_ptr<DisplayObject> _focus;
    std::function<void()> _renderHook;
    std::uint64_t _renderedRevision = 0;
    bool _stageFocusRect = true;
    bool _focusByKeyboard = false;
};

}  // namespace rt
