#pragma once
#include "runtime/display/Clip.hpp"

namespace lorvane::display {

/// A notice clip drawn in the editor, shown and hidden by the screens that carry it.
class CopyrightInfo : public rt::Clip {
    RT_OBJECT(CopyrightInfo, rt::Clip)

public:
    static void describe(rt::ClassBuilder<CopyrightInfo>& b) {
        b.method("show", [](CopyrightInfo& c, const rt::Args&) { c.show(); return rt::Value(); })
            .method("hide", [](CopyrightInfo& c, const rt::Args&) { c.hide(); return rt::Value(); });
    }
    void show() { setVisible(true); }
    void hide() { setVisible(false); }
};

}  // namespace lorvane::display
