#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/core/Error.hpp"
#include "runtime/display/BlendMode.hpp"
#include "runtime/geom/ColorTransform.hpp"
#include "runtime/load/SvgPath.hpp"

namespace rt {

class DisplayObject;

/// A malformed package or a package that names what does not exist; the message names the file and,
/// where it can, the line.
class PackageError : public Error {
public:
    using Error::Error;
};

/// A text of a package: a view into the file (or the memory) the package keeps, valid while the package lives.
/// It reads as a std::string_view and gives a std::string (a copy) where one is asked for.
struct PackageText : std::string_view {
    using std::string_view::string_view;
    constexpr PackageText(std::string_view text) noexcept : std::string_view(text) {}
    operator std::string() const { return std::string(data(), size()); }
    friend std::string operator+(std::string a, PackageText b) { return a.append(b); }
    friend std::string operator+(PackageText a, const std::string& b) { return std::string(a).append(b); }
    friend std::string operator+(const char* a, PackageText b) { return std::string(a).append(b); }
    friend std::string operator+(PackageText a, const char* b) { return std::string(a).append(b); }
};

// The parsed form of a package file (runtime/load/PACKAGE_FORMAT.md tells the XML). Plain data, shared
// read-only by every instance made from it. Its texts view the file the package keeps and its lists view
// memory the package keeps: they live as long as the package, which is moved but not copied.

/// A fill or a stroke: a solid colour or a gradient.
struct Paint {
    enum class Kind { None, Solid, Linear, Radial };
    struct Stop {
        double offset = 0;
        std::uint32_t color = 0;
        double alpha = 1;
    };
    Kind kind = Kind::None;
    std::uint32_t color = 0;
    double alpha = 1;
    /// Gradient geometry in the shape's space: linear from (x1, y1) to (x2, y2); radial around (x1, y1)
    /// with radius r.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, r = 0;
    std::span<const Stop> stops;
};

/// One figure of an inline shape.
struct ShapeItem {
    enum class Kind { Rect, RoundRect, Ellipse, Path };
    Kind kind = Kind::Rect;
    /// Rect and RoundRect: the box; Ellipse: the box around it.
    double x = 0, y = 0, w = 0, h = 0;
    /// RoundRect: the corner radius.
    double radius = 0;
    /// Path: the SVG path data ("M0 0 L10 0 Z"), read.
    std::span<const PathCommand> path;
    Paint fill;
    Paint stroke;
    double strokeWidth = 1;
};

/// An inline text field.
struct TextDef {
    double w = 100, h = 20;
    PackageText font;
    double size = 12;
    std::uint32_t color = 0;
    bool bold = false, italic = false, underline = false;
    PackageText align = "left";
    bool multiline = false, wordWrap = false, selectable = false, input = false, embedFonts = false;
    /// The text; HTML when `html` is set.
    PackageText text;
    bool html = false;
};

/// A filter as written: its kind ("dropShadow", "glow", "colorMatrix", "blur") and its settings by name.
struct FilterDef {
    PackageText kind;
    std::span<const std::pair<PackageText, PackageText>> settings;
    /// colorMatrix: the 20 numbers.
    std::span<const double> matrix;
};

/// The placement of a timeline child at a key frame; what a key leaves out keeps its value from the key
/// before. `tween` ("" none, "linear", "easeIn", "easeOut", "easeInOut") moves the child from the key
/// before to this one.
struct KeyDef {
    int frame = 1;
    std::optional<double> x, y, scaleX, scaleY, rotation, alpha;
    std::optional<ColorTransform> color;
    PackageText tween;
};

struct FieldItem;

/// An editor field value of any of the types the format knows.
struct FieldValue {
    enum class Type { Number, Text, Bool, List, Object, Point, Color, Child, Format, Filters, Class, Op };
    Type type = Type::Text;
    double number = 0;
    /// Text, Child (the child's name), Class (a full class name), Op (an operation name).
    PackageText text;
    bool yes = false;
    /// List (names empty) and Object (names set) items; Format settings as texts.
    std::span<const FieldItem> items;
    double px = 0, py = 0;
    std::span<const FilterDef> filters;
};

/// An item of a list or object field ("" names a list's items).
struct FieldItem {
    PackageText name;
    FieldValue value;
};

struct FieldDef {
    PackageText name;
    FieldValue value;
};

/// A child of a symbol's timeline: what it is, the frames it lives on and how it is placed.
struct ChildDef {
    enum class Kind { Symbol, Shape, Text, Image };
    Kind kind = Kind::Symbol;
    /// "" leaves the runtime's "instanceN".
    PackageText name;
    int firstFrame = 1, lastFrame = 1;
    /// Symbol: the full class name; Image: the image id.
    PackageText ref;
    std::span<const ShapeItem> shape;
    TextDef text;
    /// The first key holds the placement on the first frame (always present).
    std::span<const KeyDef> keys;
    bool visible = true;
    BlendMode blendMode = BlendMode::Normal;
    /// The name of a sibling that masks this child.
    PackageText mask;
    std::span<const FilterDef> filters;
    /// Where the child is in the package file (a byte offset; Package::lineOf turns it into a line).
    std::size_t offset = 0;
};

/// What a frame does when the playhead enters it.
struct ActionDef {
    enum class Kind { Stop, Play, GotoAndPlay, GotoAndStop, Dispatch };
    int frame = 1;
    Kind kind = Kind::Stop;
    /// Goto: a frame number or a label; Dispatch: the event type.
    PackageText target;
};

/// A sound started when the playhead enters a frame.
struct FrameSoundDef {
    int frame = 1;
    /// The sound class of the package (or of the domain).
    PackageText sound;
    int loops = 0;
};

/// A symbol: a class with a timeline.
struct SymbolDef {
    /// The full class name it is defined under.
    PackageText className;
    /// The C++ class it binds to ("": a plain clip).
    PackageText code;
    int frames = 1;
    std::span<const std::pair<PackageText, int>> labels;
    /// In depth order: the first child is at the back.
    std::span<const ChildDef> children;
    std::span<const ActionDef> actions;
    std::span<const FrameSoundDef> sounds;
    std::span<const FieldDef> fields;
    bool buttonMode = false;
    /// The name of the child that is the hit area ("" none).
    PackageText hitArea;
    std::size_t offset = 0;
};

struct FontDef {
    std::string name;
    /// Relative to the package's folder.
    std::string file;
    bool bold = false, italic = false;
    std::size_t offset = 0;
};

struct ImageDef {
    std::string id;
    std::string file;
    /// The class name a bitmap definition is made under ("" none: the image serves children only).
    std::string className;
    std::size_t offset = 0;
    /// The decoded image (a Bitmap or an SvgImage) that the package's children show copies of.
    std::shared_ptr<DisplayObject> picture;
};

struct SoundDef {
    std::string className;
    std::string file;
    std::size_t offset = 0;
    /// The decoded samples (stereo at the mixer rate).
    std::shared_ptr<const std::vector<float>> frames;
};

/// A parsed package.
struct Package {
    /// The address the package was loaded from (names the file in errors).
    std::string url;
    /// The class of the package's root object ("": a plain clip).
    std::string mainClass;
    double frameRate = 30;
    std::vector<FontDef> fonts;
    std::vector<ImageDef> images;
    std::vector<SoundDef> sounds;
    std::vector<SymbolDef> symbols;

    [[nodiscard]] const SymbolDef* symbol(std::string_view className) const;
    [[nodiscard]] const ImageDef* image(std::string_view id) const;
    /// The 1-based line of a byte offset of the file.
    [[nodiscard]] int lineOf(std::size_t offset) const;
    /// "url:line: message".
    [[nodiscard]] std::string where(std::size_t offset, std::string_view message) const;

    /// Parses a package file; throws PackageError (naming `url` and the line) when it is malformed.
    [[nodiscard]] static Package parse(std::string_view xml, std::string url);
    /// As parse, taking the file in `bytes` over (it leaves `bytes` empty): spares copying a large file (when
    /// `bytes` has a byte of spare capacity, for the NUL the package ends the text with).
    [[nodiscard]] static Package parseInPlace(std::vector<std::uint8_t>& bytes, std::string url);

    Package();
    ~Package();
    Package(Package&&) noexcept;
    Package& operator=(Package&&) noexcept;

    /// What the records view: the file's text and the memory of the lists (kept by the package).
    struct Storage;
    std::unique_ptr<Storage> storage;
};

}  // namespace rt
