#pragma once
#include <optional>
#include <string>
#include <vector>

namespace rt {

/// One font a field can name: a registered (embedded) font or a font of the device.
struct FontInfo {
    enum class Type { Embedded, Device };
    std::string name;
    /// "regular", "bold", "italic" or "boldItalic".
    std::string style;
    Type type = Type::Device;
};

/// The fonts text fields draw with. Packages register font files under the name their fields use
/// ("DefaultFont", "TimesNewRomanBold"); any other name is looked up among the device's fonts
/// (fontconfig), falling back to the default font. Main thread only.
///
///     rt::Fonts::registerFont("DefaultFont", "/app/fonts/Andika-Regular.ttf");
///     format.font = "DefaultFont";
///     rt::Fonts::isRegistered("DefaultFont");   // true
class Fonts {
public:
    /// Registers the font file at `path` under `name` (the file's own family name when empty). Returns
    /// false, and registers nothing, when the file is missing or holds no font. Registering a name again
    /// replaces its file.
    static bool registerFont(const std::string& name, const std::string& path);
    /// True when a font was registered under exactly this name.
    [[nodiscard]] static bool isRegistered(const std::string& name);
    /// The registered fonts, in the order of registration; with `includeDevice` also the device's font
    /// families, sorted by name without regard to case.
    [[nodiscard]] static std::vector<FontInfo> enumerateFonts(bool includeDevice = false);
    /// The family names of the device's fonts, sorted by name without regard to case, each once.
    [[nodiscard]] static std::vector<std::string> deviceFonts();

    /// The font of formats that name none: "Andika" until changed.
    [[nodiscard]] static const std::string& defaultFontName();
    static void setDefaultFontName(std::string name);

    /// What a font name resolves to: a fontconfig family with the registered file's weight and slant.
    struct Face {
        std::string family;
        bool bold = false;
        bool italic = false;
    };
    /// The face for `name`: the registered font of that name, else the device family of that name,
    /// else the default font.
    [[nodiscard]] static Face resolve(const std::string& name);
    /// Changes whenever the registered fonts change (layouts made before are stale).
    [[nodiscard]] static unsigned revision();
};

}  // namespace rt
