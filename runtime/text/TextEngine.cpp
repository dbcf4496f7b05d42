#include "runtime/text/TextEngine.hpp"

#include <pango/pangofc-fontmap.h>

namespace rt {
namespace {

struct Engine {
    FcConfig* config = nullptr;
    PangoFontMap* fontMap = nullptr;
    PangoContext* context = nullptr;

    Engine() {
        config = FcInitLoadConfigAndFonts();
        fontMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
        pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap), config);
        pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(fontMap), 72);
        context = pango_font_map_create_context(fontMap);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(context, options);
        pango_cairo_context_set_resolution(context, 72);
        cairo_font_options_destroy(options);
        pango_context_set_round_glyph_positions(context, FALSE);
    }

    // Released at exit so that leak checks see only the app's own leaks.
    ~Engine() {
        g_object_unref(context);
        g_object_unref(fontMap);
        FcConfigDestroy(config);
    }
};

Engine& engine() {
    static Engine e;
    return e;
}

}  // namespace

FcConfig* TextEngine::fontConfig() {
    return engine().config;
}
PangoContext* TextEngine::context() {
    return engine().context;
}

void TextEngine::fontsChanged() {
    pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(engine().fontMap));
    pango_context_changed(engine().context);
}

}  // namespace rt

// GCC says it builds with AddressSanitizer by __SANITIZE_ADDRESS__, clang only by __has_feature.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RT_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(RT_ADDRESS_SANITIZER)
// fontconfig keeps a few patterns for the life of the process (its caches outlive every config).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
#endif
