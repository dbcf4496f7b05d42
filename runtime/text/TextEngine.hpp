#pragma once
// Internal to runtime/text: the one fontconfig configuration and pango context that every field lays
// out with. Only .cpp files of the runtime include this header (it brings pango and fontconfig).
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

namespace rt {

/// Layouts are made at 72 dots per inch with hinting off, so one pango unit of size is one stage point
/// and the metrics do not depend on the scale a field is drawn at.
class TextEngine {
public:
    /// The configuration that application fonts are added to (the system's fonts plus the registered).
    [[nodiscard]] static FcConfig* fontConfig();
    /// A context on that configuration; owned here, valid for the whole run.
    [[nodiscard]] static PangoContext* context();
    /// Tells pango that fonts were added.
    static void fontsChanged();
};

}  // namespace rt
