/*
 * Keeps a table of registered font files next to the system's fontconfig families and maps a font
 * name to a family, weight and slant. Registration reads the face from the file, adds the file to
 * the engine's fontconfig and raises the revision, so that text laid out earlier can be recognised
 * as stale; changing the default name raises it too. The list of device families is read once, on
 * first need, and kept from then on, along with a lower-case set that name lookups use.
 */
#include "runtime/text/Fonts.hpp"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "runtime/core/Trace.hpp"
#include "runtime/text/StyledText.hpp"
#include "runtime/text/TextEngine.hpp"

namespace rt {
namespace {

struct Registered {
    std::string name;
    std::string path;
    Fonts::Face face;
};

struct FontState {
    std::vector<Registered> registered;
    std::string defaultName = "Andika";
    unsigned revision = 1;
    // Has no value until deviceFonts has run; a system without fonts then leaves an empty list,
    // which is not read again.
    std::optional<std::vector<std::string>> deviceFamilies;
    std::set<std::string> deviceLower;  // the same names in lower case, for lookups
};

FontState& state() {
    static FontState s;
    return s;
}

bool lessNoCase(const std::string& a, const std::string& b) {
    auto la = asciiLower(a), lb = asciiLower(b);
    // Names that differ only in case fall back to a plain comparison, so they still have a fixed
    // order.
    return la != lb ? la < lb : a < b;
}

std::string styleName(bool bold, bool italic) {
    if (bold && italic) return "boldItalic";
    if (bold) return "bold";
    if (italic) return "italic";
    return "regular";
}

}  // namespace

bool Fonts::registerFont(const std::string& name, const std::string& path) {
    FcConfig* config = TextEngine::fontConfig();
    const auto* file = reinterpret_cast<const FcChar8*>(path.c_str());
    int count = 0;
    // Index 0 reads the first face, also from a collection that holds several.
    FcPattern* pattern = FcFreeTypeQuery(file, 0, nullptr, &count);
    if (!pattern) {
        trace("Font file not found or not a font: " + path);
        return false;
    }
    Face face;
    FcChar8* family = nullptr;
    if (FcPatternGetString(pattern, FC_FAMILY, 0, &family) == FcResultMatch && family)
        face.family = reinterpret_cast<const char*>(family);
    // These values stand when the file states no weight or slant, since a failed lookup does not
    // write to them.
    int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(pattern, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(pattern, FC_SLANT, 0, &slant);
    face.bold = weight >= FC_WEIGHT_DEMIBOLD;
    face.italic = slant != FC_SLANT_ROMAN;
    // The family text belongs to the pattern, so it has to be copied into the face before this.
    FcPatternDestroy(pattern);
    if (face.family.empty() || !FcConfigAppFontAddFile(config, file)) {
        trace("Font file not found or not a font: " + path);
        return false;
    }

    auto& s = state();
    std::string key = name.empty() ? face.family : name;
    // A name registered again is replaced in its old place, so the order of registration holds.
    auto it = std::find_if(s.registered.begin(), s.registered.end(), [&](auto& r) { return r.name == key; });
    if (it != s.registered.end())
        *it = {key, path, face};
    else
        s.registered.push_back({key, path, face});
    ++s.revision;
    TextEngine::fontsChanged();
    return true;
}

bool Fonts::isRegistered(const std::string& name) {
    auto& r = state().registered;
    return std::any_of(r.begin(), r.end(), [&](auto& f) { return f.name == name; });
}

std::vector<FontInfo> Fonts::enumerateFonts(bool includeDevice) {
    std::vector<FontInfo> list;
    for (auto& r : state().registered)
        list.push_back({r.name, styleName(r.face.bold, r.face.italic), FontInfo::Type::Embedded});
    if (includeDevice)
        for (auto& family : deviceFonts()) list.push_back({family, "regular", FontInfo::Type::Device});
    return list;
}

std::vector<std::string> Fonts::deviceFonts() {
    auto& s = state();
    if (s.deviceFamilies) return *s.deviceFamilies;
    std::set<std::string> families;
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    // The system's own fonts only: application fonts are the registered ones.
    if (FcFontSet* set = FcConfigGetFonts(TextEngine::fontConfig(), FcSetSystem)) {
        FcFontSet* listed = FcFontSetList(TextEngine::fontConfig(), &set, 1, pattern, objects);
        for (int i = 0; listed && i < listed->nfont; ++i) {
            FcChar8* family = nullptr;
            if (FcPatternGetString(listed->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch && family)
                families.insert(reinterpret_cast<const char*>(family));
        }
        // The listed set is the caller's to free; the one from FcConfigGetFonts belongs to the
        // configuration and is not.
        if (listed) FcFontSetDestroy(listed);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    std::vector<std::string> sorted(families.begin(), families.end());
    std::sort(sorted.begin(), sorted.end(), lessNoCase);
    s.deviceFamilies = sorted;
    for (auto& f : sorted) s.deviceLower.insert(asciiLower(f));
    return sorted;
}

const std::string& Fonts::defaultFontName() {
    return state().defaultName;
}

void Fonts::setDefaultFontName(std::string name) {
    state().defaultName = std::move(name);
    ++state().revision;
}

// Tries the registered name, matched exactly, then the device families without regard to case,
// then the same two for the default name, and last the generic sans-serif. Device families get no
// bold or italic here.
Fonts::Face Fonts::resolve(const std::string& name) {
    auto& s = state();
    for (auto& r : s.registered)
        if (r.name == name) return r.face;
    // A device family is taken by its own name; fontconfig falls back for unknown ones, so an unknown
    // name goes to the default font instead of to whatever the system prefers.
    if (!s.deviceFamilies) (void)deviceFonts();
    auto known = [&](const std::string& n) { return s.deviceLower.count(asciiLower(n)) > 0; };
    if (known(name)) return {name, false, false};
    if (name != s.defaultName) {
        for (auto& r : s.registered)
            if (r.name == s.defaultName) return r.face;
        if (known(s.defaultName)) return {s.defaultName, false, false};
    }
    return {"sans-serif", false, false};
}

unsigned Fonts::revision() {
    return state().revision;
}

}  // namespace rt
