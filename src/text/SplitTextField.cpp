#include "src/text/SplitTextField.hpp"

#include <cmath>
#include <utility>

#include "runtime/display/Clip.hpp"
#include "runtime/load/ClassDomain.hpp"
#include "runtime/load/ClassRegistry.hpp"
#include "runtime/text/StyledText.hpp"
#include "src/Global.hpp"
#include "src/display/MTextField.hpp"
#include "src/text/TextFieldCommon.hpp"
#include "src/utils/Debug.hpp"
#include "src/utils/Func.hpp"

namespace lorvane::text {
namespace {

using utils::Debug;
using utils::Func;

/// The height a picture narrower than tall is scaled to when its tag gives no size.
constexpr double PORTRAIT_HEIGHT = 70;

/// The global picture names and the control-panel buttons they stand for.
constexpr std::pair<const char*, const char*> GLOBAL_IMAGES[] = {
    {"cpHelp", "btnHelp"}, {"cpRepeat", "btnRepeat"}, {"cpExit", "btnExit"}, {"cpBack", "btnBack"}};

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

/// The first position at or after `from` where `text` holds `tag` (lower case, starting with a character
/// that has no letter case) in any letter case; npos for none.
std::size_t findTag(std::string_view text, std::string_view tag, std::size_t from) {
    for (std::size_t at = text.find(tag[0], from); at != std::string_view::npos; at = text.find(tag[0], at + 1)) {
        if (at + tag.size() > text.size()) break;
        std::size_t i = 1;
        while (i < tag.size() && lower(text[at + i]) == tag[i]) ++i;
        if (i == tag.size()) return at;
    }
    return std::string_view::npos;
}

/// The item's bounds in the space it is placed in.
rt::Rectangle placed(const rt::DisplayObject& item) { return item.transformedBounds(item.matrix()); }

rt::Rectangle rowBounds(const std::vector<rt::Ptr<rt::DisplayObject>>& row) {
    rt::Rectangle bounds;
    for (const auto& item : row) bounds = bounds.unite(placed(*item));
    return bounds;
}

/// The "key=value" pairs of a tag, keys and values trimmed; a part without "=" or key says nothing.
rt::Dict parseAttributes(const std::string& text) {
    rt::Dict attributes;
    for (const std::string& pair : TextFieldCommon::split(text, ',')) {
        const auto eq = pair.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = TextFieldCommon::trim(pair.substr(0, eq));
        if (!key.empty()) attributes.set(key, TextFieldCommon::trim(pair.substr(eq + 1)));
    }
    return attributes;
}

/// A size attribute as a number; none for a missing one and for one that is no number.
std::optional<double> sizeAttribute(const rt::Dict& attributes, std::string_view key) {
    if (!attributes.has(key)) return std::nullopt;
    const double value = attributes.get(key).toNumber();
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

/// Appends the characters from `begin` to `end` of `from` (whose characters are `chars`) to `to`, each
/// with the format it has in `from`: one replacement per run of equal formats. A field that sizes itself
/// to its text is sized once, at the end.
void copyChars(rt::TextField& to, const rt::TextField& from, const std::u32string& chars, int begin, int end) {
    if (begin >= end) return;
    const auto autoSize = to.autoSize();
    to.setAutoSize(rt::TextField::AutoSize::None);
    for (int at = begin; at < end;) {
        const rt::TextFormat format = from.getTextFormat(at, at + 1);
        int runEnd = at + 1;
        while (runEnd < end && TextFieldCommon::compareTextFormat(from.getTextFormat(runEnd, runEnd + 1), format))
            ++runEnd;
        const int n = to.length();
        to.replaceText(n, n, rt::charsToUtf8(std::u32string_view(chars).substr(at, runEnd - at)));
        to.setTextFormat(format, n, n + (runEnd - at));
        at = runEnd;
    }
    to.setAutoSize(autoSize);
}

rt::Ptr<rt::TextField> oneLineField() {
    auto field = rt::make<rt::TextField>();
    field->setMultiline(false);
    field->setWordWrap(false);
    field->setAutoSize(rt::TextField::AutoSize::Left);
    return field;
}

/// A new object of the class `name`: from the field's own class domain, else the app's, else the
/// class registry.
rt::Ptr<rt::Object> instantiate(const std::string& name, const rt::Object& near) {
    if (auto domain = rt::ClassDomain::domainOf(near))
        if (auto object = domain->instantiate(name)) return object;
    if (auto object = rt::ClassDomain::main()->instantiate(name)) return object;
    return rt::ClassRegistry::main().create(name);
}

}  // namespace

void SplitTextField::bindGlobalImages() {
    if (!globalImgSelector.empty()) return;
    auto panel = Global::controlPanelSlot().get();
    if (!panel) return;
    for (const auto& [name, button] : GLOBAL_IMAGES) {
        rt::Value picture = panel->get(button);
        if (!picture.isNil()) globalImgSelector.set(name, std::move(picture));
    }
}

rt::Dict SplitTextField::mergeObject(const rt::Value& imgSelector, const rt::Dict& global) {
    rt::Dict merged;
    if (imgSelector.isDict())
        for (const auto& [name, entry] : imgSelector.asDict()) merged.set(name, entry);
    for (const auto& [name, entry] : global)
        if (merged.get(name).isNil()) merged.set(name, entry);
    return merged;
}

void SplitTextField::defInitTextFieldImage(const rt::Ptr<rt::DisplayObject>& picture, const rt::Dict& attributes) {
    if (!picture) return;
    if (picture->interactive()) {
        if (auto clip = std::dynamic_pointer_cast<rt::Clip>(picture)) {
            clip->gotoAndStop(1);
            if (attributes.has("stopAtFrame")) {
                const std::string frame = attributes.get("stopAtFrame").toString();
                const double number = rt::Value(frame).toNumber();
                if (std::isfinite(number)) clip->gotoAndStop(static_cast<int>(number));
                else clip->gotoAndStop(std::string_view(frame));
            }
            if (attributes.has("label")) clip->gotoAndStop(std::string_view(attributes.get("label").toString()));
        }
        picture->setMouseEnabled(Func::getBoolean(attributes.get("mouseEnabled").toString()));
        if (auto box = std::dynamic_pointer_cast<rt::Container>(picture))
            box->setMouseChildren(Func::getBoolean(attributes.get("mouseChildren").toString()));
    }
    const auto width = sizeAttribute(attributes, "width");
    const auto height = sizeAttribute(attributes, "height");
    if (width) picture->setWidth(*width);
    if (height) picture->setHeight(*height);
    if (!attributes.has("width") && !attributes.has("height") && picture->width() < picture->height()) {
        const double scaledWidth = picture->width() * PORTRAIT_HEIGHT / picture->height();
        picture->setHeight(PORTRAIT_HEIGHT);
        picture->setWidth(scaledWidth);
    }
}

rt::Ptr<rt::DisplayObject> SplitTextField::makePicture(const rt::Value& entry, const rt::Dict& attributes) {
    rt::Value model = entry;
    rt::Callback setUp;
    if (entry.isDict()) {
        model = entry.asDict().get("obj");
        if (const rt::Value& func = entry.asDict().get("func"); func.isCallback()) setUp = func.asCallback();
    }
    rt::Ptr<rt::Object> made;
    if (model.isString()) made = instantiate(model.asString(), *mainTextField);
    else if (auto object = model.as<rt::DisplayObject>()) made = rt::ClassDomain::newInstanceOf(*object);
    auto picture = std::dynamic_pointer_cast<rt::DisplayObject>(made);
    if (!picture) return nullptr;
    if (setUp) setUp({rt::Value(picture), rt::Value(std::make_shared<rt::Dict>(attributes))});
    else defInitTextFieldImage(picture, attributes);
    return picture;
}

rt::Ptr<rt::TextField> SplitTextField::getNewTextFieldToList() {
    if (!mainTextField || currentLine >= lineIncludeObj.size()) return nullptr;
    auto piece = oneLineField();
    TextFieldCommon::copyTextFieldAttribute(mainTextField, piece);
    piece->setMultiline(false);
    piece->setWordWrap(false);
    piece->setAutoSize(rt::TextField::AutoSize::Left);
    auto& row = lineIncludeObj[currentLine];
    // After the last item of the row (the first piece of a layout stands at the top-left corner).
    piece->setX(row.empty() ? 0 : placed(*row.back()).right());
    piece->setY(_rowTop);
    row.push_back(piece);
    textFieldList.push_back(piece);
    beforeObj = piece;
    currentTextField = piece;
    return piece;
}

bool SplitTextField::isLineEnd(const rt::Ptr<rt::DisplayObject>& item, bool force) {
    if (!mainTextField || currentLine >= lineIncludeObj.size()) return false;
    const rt::Rectangle bounds = rowBounds(lineIncludeObj[currentLine]);
    const double width = bounds.width + (item ? item->width() : 0);
    if (!currentTextField) getNewTextFieldToList();
    if (width <= mainTextField->fieldWidth() && !force) return false;
    _rowTop = rowBounds(lineIncludeObj[currentLine]).bottom() + gapSize.y;
    lineIncludeObj.emplace_back();
    currentLine = lineIncludeObj.size() - 1;
    getNewTextFieldToList();
    return true;
}

void SplitTextField::placeRows() {
    double top = 0;
    double previousHeight = 0;
    for (std::size_t r = 0; r < lineIncludeObj.size(); ++r) {
        auto& row = lineIncludeObj[r];
        for (const auto& item : row) item->setY(0);
        const double height = rowBounds(row).height;
        if (r > 0) top += std::round(gapSize.y + previousHeight);
        for (std::size_t i = 1; i < row.size(); ++i) row[i]->setX(row[i - 1]->x() + row[i - 1]->width());
        for (const auto& item : row) item->setY(top + std::floor(std::trunc(height - item->height()) / 2));
        previousHeight = height;
    }
}

// Scanned by hand: the standard regex engine recurses once per character of the attributes, which a
// long text after an unclosed tag turns into a stack overflow.
std::optional<SplitTextField::ImageTag> SplitTextField::findImage(std::string_view text) {
    constexpr std::string_view OPEN = "[image=", CLOSE = "[/image]";
    for (std::size_t at = findTag(text, OPEN, 0); at != std::string_view::npos; at = findTag(text, OPEN, at + 1)) {
        const std::size_t nameStart = at + OPEN.size();
        const std::size_t nameEnd = text.find(']', nameStart);
        // A NAME holds no "]": every later tag's NAME ends at this "]" or after it, so when this one finds
        // no "]" or no closing tag, neither does any later one.
        if (nameEnd == std::string_view::npos) break;
        if (nameEnd == nameStart) continue;
        const std::size_t close = findTag(text, CLOSE, nameEnd + 1);
        if (close == std::string_view::npos) break;
        return ImageTag{at, close + CLOSE.size() - at, std::string(text.substr(nameStart, nameEnd - nameStart)),
                        std::string(text.substr(nameEnd + 1, close - nameEnd - 1))};
    }
    return std::nullopt;
}

SplitTextField::Result SplitTextField::split(const rt::Ptr<display::MTextField>& field, const rt::Value& imgSelector) {
    mainTextField = field;
    textFieldList.clear();
    imgList.clear();
    imgAttribute.clear();
    creatIndex.clear();
    lineIncludeObj.assign(1, {});
    currentLine = 0;
    currentTextField.reset();
    beforeObj.reset();
    _rowTop = 0;
    if (!field) return {};
    bindGlobalImages();
    const rt::Dict images = mergeObject(imgSelector, globalImgSelector);

    // The words are read from a copy of the text in which every tag is one space; the pictures are
    // made in tag order on the way.
    auto work = rt::make<rt::TextField>();
    TextFieldCommon::copyTextFieldAttribute(field, work);
    work->setAutoSize(rt::TextField::AutoSize::None);
    work->setWordWrap(false);
    work->setMultiline(true);
    work->setHtmlText(field->htmlText());
    for (;;) {
        const std::string plain = work->text();
        const auto tag = findImage(plain);
        if (!tag) break;
        const int begin = TextFieldCommon::charCount(std::string_view(plain).substr(0, tag->position));
        const int end = begin + TextFieldCommon::charCount(std::string_view(plain).substr(tag->position, tag->length));
        const std::string& name = tag->name;
        ImageAttribute attribute{name, parseAttributes(tag->attributes)};
        if (auto picture = makePicture(images.get(name), attribute.attributes)) {
            attribute.width = picture->width();
            attribute.height = picture->height();
            creatIndex.push_back(begin);
            imgList.push_back(picture);
            imgAttribute.push_back(std::move(attribute));
        } else {
            Debug::traceX("<Warning> - No picture for the tag [image=" + name + "].");
        }
        work->replaceText(begin, end, " ");
    }
    std::u32string chars = rt::utf8ToChars(work->text());
    for (std::size_t i = 0; i < chars.size(); ++i)
        if (chars[i] == U'\r' || chars[i] == U'\n') {
            work->replaceText(static_cast<int>(i), static_cast<int>(i) + 1, " ");
            chars[i] = U' ';
        }

    std::vector<std::u32string_view> words;
    for (std::size_t from = 0;;) {
        const std::size_t space = chars.find(U' ', from);
        words.push_back(std::u32string_view(chars).substr(from, space == std::u32string::npos ? space : space - from));
        if (space == std::u32string::npos) break;
        from = space + 1;
    }

    std::size_t nextPicture = 0;
    const auto tagAt = [&](int index) { return nextPicture < creatIndex.size() && creatIndex[nextPicture] == index; };
    int at = 0;
    for (std::size_t w = 0; w < words.size(); ++w) {
        const bool last = w + 1 == words.size();
        const int length = static_cast<int>(words[w].size()) + (last ? 0 : 1);
        if (tagAt(at - 1)) {
            const auto& picture = imgList[nextPicture++];
            isLineEnd(picture);
            const rt::Rectangle before = placed(*beforeObj);
            picture->setX(before.right());
            picture->setY(before.y + (before.height - picture->height()) / 2);
            lineIncludeObj[currentLine].push_back(picture);
            beforeObj = picture;
            // Pictures whose tags follow each other stand side by side, the empty words between them
            // going to the piece before the first.
            if (!isLineEnd() && !tagAt(at) && !last) getNewTextFieldToList();
        } else {
            isLineEnd();
        }
        auto measure = oneLineField();
        measure->setDefaultTextFormat(field->defaultTextFormat());
        copyChars(*measure, *work, chars, at, at + length);
        isLineEnd(measure);
        copyChars(*currentTextField, *work, chars, at, at + length);
        at += length;
    }
    placeRows();
    return {textFieldList, imgList};
}

}  // namespace lorvane::text
