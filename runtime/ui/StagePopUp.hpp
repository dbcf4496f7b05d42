#pragma once
#include <functional>

#include "runtime/core/Ptr.hpp"
#include "runtime/display/Container.hpp"
#include "runtime/event/Connection.hpp"

namespace rt {

/// The pop-up part of a ready-made control (a combo box's list, a colour picker's palette): shown on
/// top of the stage just below its owner, closed by a press anywhere outside the owner and the pop-up,
/// or when the owner leaves the stage. Belongs to its owner (weak link to it). Main thread only.
class StagePopUp {
public:
    /// `owner` is the control; `onClosed` runs after each close.
    StagePopUp(DisplayObject& owner, std::function<void()> onClosed);
    ~StagePopUp();
    StagePopUp(const StagePopUp&) = delete;
    StagePopUp& operator=(const StagePopUp&) = delete;

    /// The pop-up's content (drawn and filled by the control).
    [[nodiscard]] const Ptr<Container>& content() const { return _content; }
    /// Puts the content on the owner's stage, `below` owner points under the owner's top-left corner,
    /// with the owner's scale. False when the owner is not on a stage.
    bool open(double below);
    /// Takes the content off the stage; nothing when it is closed.
    void close();
    [[nodiscard]] bool isOpen() const { return _content->parent() != nullptr; }

private:
    DisplayObject* _owner;
    std::function<void()> _onClosed;
    Ptr<Container> _content;
    ScopedConnection _stagePress;
    ScopedConnection _stagePressOnStage;
    ScopedConnection _ownerLeaves;
};

}  // namespace rt
