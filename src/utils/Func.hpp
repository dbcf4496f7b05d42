#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/Object.hpp"
#include "runtime/core/Ptr.hpp"
#include "runtime/core/Value.hpp"
#include "runtime/display/BitmapFilter.hpp"
#include "runtime/display/Container.hpp"
#include "runtime/geom/Point.hpp"
#include "runtime/geom/Rectangle.hpp"
#include "src/Global.hpp"
#include "src/load/XmlNode.hpp"

namespace lorvane::load {
class Bank;
}

namespace lorvane::utils {

/// The static toolbox every part of the app calls: callbacks, the input-blocking shade, bank getters,
/// adding and removing on the module root and the base container, playing and stopping nested clips,
/// work items as XML, leaving the module per hosting mode, bounds, grey looks, list helpers and the
/// tracking wrappers that announce "trackingChanged". Main thread only.
///
///     Func::runFunc(rt::Value::dict({{"func", cb}, {"params", rt::Value::list({1, 2})}}));   // cb(1, 2)
///     auto shade = Func::addShade();          // blocks the module root's input below it
///     Func::removeShade();
///     Func::stopAnimation(clip, 1);           // the clip and every clip nested in clips
class Func {
public:
    Func() = delete;

    /// Set by every addShade, cleared by every removeShade; the text games ignore taps while it is set.
    static inline bool addShadeFlag = false;

    // ---- callbacks
    /// Runs a callback object: a callback (no arguments) or a dict {func, params}; anything else, and a
    /// dict whose `func` is no callback, is an empty callback and does nothing. Errors reach the caller.
    static void runFunc(const rt::Value& callback);

    // ---- shade and masks
    /// A container at (x, y) with that alpha, drawing a filled rectangle from (0, 0) to size, holding one
    /// child container at (x, y) with alpha 0 and the same rectangle.
    [[nodiscard]] static rt::Ptr<rt::Container> getMask(std::uint32_t color = 0, double alpha = 1,
                                                        rt::Point size = Global::STAGE_SIZE, double x = 0, double y = 0);
    /// Puts a shade on the module root (below `before` when that is a child there) and returns it. Not
    /// separate: the one shared shade, whose looks stay those of the first call until `gc`.
    static rt::Ptr<rt::Container> addShade(double alpha = 0, const rt::Ptr<rt::DisplayObject>& before = nullptr,
                                           bool separate = false, std::uint32_t color = 0,
                                           rt::Point size = Global::STAGE_SIZE, double x = 0, double y = 0);
    /// Takes `shade`, or without one the shared shade, off the module root; returns `shade`.
    static rt::Ptr<rt::Container> removeShade(const rt::Ptr<rt::Container>& shade = nullptr);
    /// Removes the shared shade and forgets it (the global clean-up).
    static void gc();

    // ---- bank getters
    /// The stored item parsed as XML: its root element, or with `child` a copy of the root's one child
    /// element of that name. An empty node for no bank, a missing item and a missing child; several
    /// children of that name, or text that is not well-formed XML, are an rt::Error.
    [[nodiscard]] static load::XmlNode getBankText(const rt::Ptr<load::Bank>& bank, const std::string& name,
                                                   std::string_view child = {});
    /// The stored package item (a display container) itself, or with a class name a new instance of
    /// that class from the item's class domain; named after the item.
    [[nodiscard]] static rt::Ptr<rt::Container> getBankAnimation(const rt::Ptr<load::Bank>& bank, const std::string& name,
                                                                 std::string_view className = {});
    /// A new instance of `className`, named `name`, from the class domain `host` was loaded into; null
    /// with a "<Warning> - " trace when the class is missing.
    [[nodiscard]] static rt::Ptr<rt::Container> getAnimationByName(const rt::Ptr<rt::DisplayObject>& host,
                                                                   const std::string& name, std::string_view className);
    /// The sound stored under `name` in the module's audio bank, or null.
    [[nodiscard]] static rt::Ptr<rt::Object> getBankSound(const std::string& name);

    // ---- display list (each traces what it adds or removes)
    static rt::Ptr<rt::DisplayObject> addModuleItem(const rt::Ptr<rt::DisplayObject>& object,
                                                    const rt::Ptr<rt::DisplayObject>& before = nullptr,
                                                    const std::string& label = "");
    static rt::Ptr<rt::DisplayObject> removeModuleItem(const rt::Ptr<rt::DisplayObject>& object,
                                                       const std::string& label = "");
    static rt::Ptr<rt::DisplayObject> addBaseContainerItem(const rt::Ptr<rt::DisplayObject>& object,
                                                           const rt::Ptr<rt::DisplayObject>& before = nullptr,
                                                           const std::string& label = "");
    static rt::Ptr<rt::DisplayObject> removeBaseContainerItem(const rt::Ptr<rt::DisplayObject>& object,
                                                              const std::string& label = "");
    /// Removes every child, last first; returns them bottom child first.
    static std::vector<rt::Ptr<rt::DisplayObject>> clearChildren(const rt::Ptr<rt::Container>& container);

    // ---- clips (`frame` is a frame number from 1 or a label)
    /// Plays a clip and every nested clip from the frame; anything but a clip is ignored.
    static void playAnimation(const rt::Ptr<rt::DisplayObject>& clip, const rt::Value& frame = 1);
    /// Stops a clip and every nested clip at the frame.
    static void stopAnimation(const rt::Ptr<rt::DisplayObject>& clip, const rt::Value& frame = 1);
    /// Mode 0 stops, 1 plays every nested clip of the container (not the container itself), depth first;
    /// a child that is no clip is skipped together with everything inside it.
    static void doContainer(const rt::Ptr<rt::DisplayObject>& container, const rt::Value& frame = 1, int mode = 0);
    /// True for a clip: an object with a timeline that can play.
    [[nodiscard]] static bool isClip(const rt::Object& object);

    // ---- XML and records
    /// A work-item record {flow, type, name} with the options hideBefore, hideAfter, play (as yes-no),
    /// showStaticSpeech and showAudioReplay (unchanged) when present.
    [[nodiscard]] static rt::Value getXMLObj(const std::string& name, const std::string& type,
                                             const rt::Value& options = {});
    /// Adds the record as a `flow` element to `target`: appended, or with `toBegin` inserted before the
    /// target's `flow` child at `index` (appended when there is none). Returns the target.
    static load::XmlNode putTogetherXML(const rt::Value& record, load::XmlNode target, bool toBegin = false,
                                        int index = 0);
    /// Merges the children of `xmlFrom` into `xmlTo` by their `id`: new ones are appended, known ones
    /// take the text of `xmlFrom` when `replaceSame` (keeping their own attributes). Returns `xmlTo`.
    static load::XmlNode mergeXMLItem(const load::XmlNode& xmlFrom, load::XmlNode xmlTo, bool replaceSame = true);
    /// Copies every key of `from` into `to`; nothing when either is null.
    static void mergeObjectProperty(const rt::Dict* from, rt::Dict* to);
    /// The attribute's text, "" when absent.
    [[nodiscard]] static std::string getXMLAttr(const load::XmlNode& node, std::string_view attribute);
    /// The largest count a counter attribute of the module script gives (numCounter, counter).
    static constexpr int MAX_SLIDE_COUNTER = 100;
    /// The attribute as an integer: 0 for "" or no number, a fraction cut towards 0, bounded at
    /// MAX_SLIDE_COUNTER either way (with a trace naming the script and the value).
    [[nodiscard]] static int getSlideCounterItem(const load::XmlNode& node, std::string_view attribute);
    /// `counter` of the module script's `slide` element.
    [[nodiscard]] static int getSlideCounter();
    /// True when the text, in lower case, is "true".
    [[nodiscard]] static bool getBoolean(std::string_view text);

    // ---- loading and hosting
    /// Whether the module can start now that a slide's files are in.
    [[nodiscard]] static bool asynchronousLoadingCheck();
    /// The name in the address of the package that made `object`: its last segment, up to the
    /// segment's last "." with length -1, else its first `length` characters. Traced.
    static std::string getModuleName(const rt::Object* object, int length = -1);
    /// True when `name` is safe in a file address: letters, digits, "_" and "-" only, not empty.
    [[nodiscard]] static bool isSafeFileName(std::string_view name);
    /// Refuses a module name or language code that is not safe in a file address: traces it, marks the
    /// load as failed and sends "loadError" on the base container. True when refused.
    static bool refuseUnsafeName(std::string_view what, std::string_view name);
    /// Leaves the module as the hosting mode asks: inside the menu app, by itself, or for a host.
    static void handleExit(const rt::Value& ignored = {});

    /// The parts of leaving a module that belong to the start-up shell and the menu app.
    struct ExitHooks {
        /// True when the base container is the menu app's main class.
        std::function<bool()> insideMenuApp;
        /// The menu app's `resetLoader`: shows the menu again.
        std::function<void()> resetLoader;
        /// Asks the runtime to close the application (it may throw); unset: the runtime's close request.
        std::function<void()> closeApplication;
    };
    static inline ExitHooks exitHooks;

    // ---- geometry
    /// The bounds' top-left corner relative to the registration point, and the bounds' size, in whole
    /// points; bounds with no width or height are returned unchanged. `space` defaults to the module root.
    [[nodiscard]] static rt::Rectangle getRealBounds(const rt::DisplayObject& object, const rt::DisplayObject* space = nullptr);
    /// The union of the objects' bounds in `space`; an empty list gives the empty box at (0, 0).
    [[nodiscard]] static rt::Rectangle getObjListRealBounds(const std::vector<rt::Ptr<rt::DisplayObject>>& objects,
                                                            const rt::DisplayObject* space);
    /// Moves the object into the box from min to max (max wins when they cross); returns it.
    static rt::DisplayObject& limitToRectangle(rt::DisplayObject& object, rt::Point min, rt::Point max);

    // ---- grey looks
    /// Greys the object with a colour-matrix filter (each of red, green, blue = level x their sum), after
    /// its filters or alone; the filters it had before greying are kept to restore.
    static void setGrey(const rt::Ptr<rt::DisplayObject>& object, double level = 0.44, bool keepFilters = true);
    /// Sets `filters` when given, else restores the filters kept by setGrey, else drops the last filter.
    static void removeGrey(const rt::Ptr<rt::DisplayObject>& object, const std::optional<rt::FilterList>& filters = {});

    // ---- lists
    /// Consecutive slices of `size`; none for a size of 0 or less; an empty list gives one empty slice.
    template <class T>
    [[nodiscard]] static std::optional<std::vector<std::vector<T>>> splitArray(const std::vector<T>& list, int size);
    /// Filters the shortest of the lists, in place and in order, to the items found in every other list,
    /// and returns it; null when no list is given.
    template <class T>
    static std::vector<T>* crossArray(std::initializer_list<std::vector<T>*> lists);

    // ---- tracking wrappers (each announces "trackingChanged" on the base container after calling the
    // record, even when the record refused the value; false only without a record or a current slide)
    static bool setTrackingItem(std::string_view name, const rt::Value& value, bool announce = true);
    static bool incrementTrackingItem(std::string_view name, const rt::Value& amount = 1, bool announce = true);
    /// The current slide's screen label, or "noLabel" without one.
    static bool setTrackingScreenItem(std::string_view key, const rt::Value& value, bool announce = true);
    /// Only on a current slide that has a screen label.
    static bool incrementTrackingScreenItem(std::string_view key, const rt::Value& amount = 1, bool announce = true);
    static void resetTrackingItems();

    /// True when the object's class, or a class it derives from, is named `className`.
    [[nodiscard]] static bool isA(const rt::Object& object, std::string_view className);

private:
    static rt::Ptr<rt::DisplayObject> addItem(const rt::Ptr<rt::Container>& container, const rt::Ptr<rt::DisplayObject>& object,
                                              const rt::Ptr<rt::DisplayObject>& before, const std::string& label);
    static rt::Ptr<rt::DisplayObject> removeItem(const rt::Ptr<rt::Container>& container,
                                                 const rt::Ptr<rt::DisplayObject>& object, const std::string& label);
    static inline rt::Ptr<rt::Container> _shade;
};

// ---- templates

template <class T>
std::optional<std::vector<std::vector<T>>> Func::splitArray(const std::vector<T>& list, int size) {
    if (size <= 0) return std::nullopt;
    std::vector<std::vector<T>> slices;
    const auto step = static_cast<std::size_t>(size);
    for (std::size_t at = 0; at < list.size(); at += step)
        slices.emplace_back(list.begin() + at, list.begin() + std::min(list.size(), at + step));
    if (slices.empty()) slices.emplace_back();
    return slices;
}

template <class T>
std::vector<T>* Func::crossArray(std::initializer_list<std::vector<T>*> lists) {
    std::vector<std::vector<T>*> ordered;
    for (auto* list : lists)
        if (list) ordered.push_back(list);
    if (ordered.empty()) return nullptr;
    std::stable_sort(ordered.begin(), ordered.end(), [](auto* a, auto* b) { return a->size() < b->size(); });
    std::vector<T>* shortest = ordered.front();
    std::erase_if(*shortest, [&](const T& item) {
        for (std::size_t i = 1; i < ordered.size(); ++i)
            if (std::find(ordered[i]->begin(), ordered[i]->end(), item) == ordered[i]->end()) return true;
        return false;
    });
    return shortest;
}

}  // namespace lorvane::utils
