#pragma once
#include "runtime/core/Ptr.hpp"
#include "runtime/display/Container.hpp"

namespace lorvane::display {

/// A stand-in for a help box: `show` makes one and keeps it, and it is never put on the screen.
class HelpMessageBox : public rt::Container {
    RT_OBJECT(HelpMessageBox, rt::Container)

public:
    static constexpr const char* CLASS = "com.lorvane.display.HelpMessageBox";
    static constexpr const char* NAME = "helpMessageBox";

    void onCreate() override;
    /// Makes a new box, keeps it in `helpMessageBox` and runs its shade step (which does nothing).
    static rt::Ptr<HelpMessageBox> show();
    /// The box `show` made last, or null.
    static inline rt::Ptr<HelpMessageBox> helpMessageBox;

private:
    void addShade() {}
};

}  // namespace lorvane::display
