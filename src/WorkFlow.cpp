/*
 * Turns the child nodes of a slide into a queue of items and runs them one after another. Building
 * resolves a node's type and name to a target, sets the target up on the module root and appends
 * it. Running is driven by an event: start() listens for the part-finish event and starts the
 * current item, and next() dispatches that event, which advances the index and starts the
 * following item. The index is shared by start(), setIndex() and clear(), and start() waits frame
 * by frame until building has been marked finished.
 */
#include "src/WorkFlow.hpp"

#include <typeinfo>

#include <pugixml.hpp>

#include "runtime/core/Error.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/display/Shape.hpp"
#include "runtime/event/Event.hpp"
#include "runtime/text/TextField.hpp"
#include "src/Global.hpp"
#include "src/WorkFlowType.hpp"
#include "src/data/SpeechesRoot.hpp"
#include "src/display/SubTitle.hpp"
#include "src/events/WorkFlowEvent.hpp"
#include "src/load/BankType.hpp"
#include "src/media/Audio.hpp"
#include "src/text/FillText.hpp"
#include "src/utils/BlinkingManager.hpp"
#include "src/utils/Debug.hpp"
#include "src/utils/Func.hpp"
#include "src/utils/SlideControl.hpp"
#include "src/utils/TalkingManager.hpp"
#include "src/utils/TextSplit.hpp"

namespace lorvane {
namespace {

using utils::Debug;
using utils::Func;

// One list for all workflows. The entries are weak, so being listed does not keep a display object
// alive after its slide is gone.
std::vector<std::weak_ptr<rt::DisplayObject>>& controlled() {
    static std::vector<std::weak_ptr<rt::DisplayObject>> list;
    return list;
}

rt::Ptr<data::SpeechesRoot> speeches() {
    const auto& root = Global::module();
    return root ? root->get("speeches").as<data::SpeechesRoot>() : nullptr;
}

// Without a slide control the name falls back to GO_SLIDE, so messages and a game's screenName
// still get a text.
std::string currentSlideName() {
    auto control = Global::slideControl();
    return control ? control->getCurrentSlideName() : std::string(utils::SlideControl::GO_SLIDE);
}

rt::Ptr<load::Bank> animationBank() {
    if (!Global::bank) return nullptr;
    auto it = Global::bank->find(load::BankType::ANIMATION);
    return it == Global::bank->end() ? nullptr : it->second;
}

/// The item is not there: it is left out, loudly, and the rest of the slide is built, so the learner
/// can go on.
void missing(const std::string& type, const std::string& name, const std::string& what) {
    Debug::traceX(Debug::milestone("Error! The " + type + " item [" + name + "] of the slide [" + currentSlideName() +
                                   "] " + what + ": the item is left out."));
}

// Writes only the properties the item names, so an item with just an "x" keeps the y and scale its
// object already has. Values from the slide's XML arrive as text and are converted here.
void place(rt::DisplayObject& object, const WorkObject& item) {
    auto number = [&](const char* name) { return item.param().asDict().get(name).toNumber(); };
    if (item.hasAttribute("x")) object.setX(number("x"));
    if (item.hasAttribute("y")) object.setY(number("y"));
    if (item.hasAttribute("scaleX")) object.setScaleX(number("scaleX"));
    if (item.hasAttribute("scaleY")) object.setScaleY(number("scaleY"));
}

/// `downObj` when given, else `underObj`, among the module root's children.
rt::Ptr<rt::DisplayObject> reference(const WorkObject& item) {
    const std::string name = item.hasAttribute("downObj") ? item.attribute("downObj") : item.attribute("underObj");
    const auto& root = Global::module();
    return root && !name.empty() ? root->getChildByName(name) : nullptr;
}

// Lists the object for later volume changes and, if it is a clip, gives it the current background
// volume at once, so that it does not have to wait for the next change.
void joinBackgroundVolume(const rt::Ptr<rt::DisplayObject>& object) {
    controlled().push_back(object);
    auto clip = std::dynamic_pointer_cast<rt::Clip>(object);
    auto audio = Global::audio();
    if (clip && audio) clip->setSoundVolume(audio->bacVolume());
}

}  // namespace

WorkFlow::WorkFlow() = default;
WorkFlow::~WorkFlow() = default;

void WorkFlow::describe(rt::ClassBuilder<WorkFlow>& b) {
    // Calls by name may leave arguments out: a missing index becomes 0, a missing type for "add"
    // becomes "speech" and missing values are nil. A bare "remove" therefore means remove(0),
    // which empties the queue. "next" and "execNext" do the same thing.
    b.property("length", [](WorkFlow& o) { return rt::Value(o.length()); })
        .property("initFinish", [](WorkFlow& o) { return rt::Value(o.initFinish()); },
                  [](WorkFlow& o, const rt::Value& v) { o.setInitFinish(v.toBool()); })
        .property("firstGame", [](WorkFlow& o) { return rt::Value(o.firstGame()); })
        .property("defaultTextName", [](WorkFlow& o) { return rt::Value(o.defaultTextName); },
                  [](WorkFlow& o, const rt::Value& v) { o.defaultTextName = v.toString(); })
        .method("addObj", [](WorkFlow& o, const rt::Args& a) {
            o.addObj(a.empty() ? "" : a[0].toString(), a.size() > 1 ? a[1] : rt::Value());
            return rt::Value();
        })
        .method("add", [](WorkFlow& o, const rt::Args& a) {
            o.add(a.empty() ? rt::Value() : a[0], a.size() > 1 ? a[1].toString() : "speech", a.size() > 2 ? a[2] : rt::Value());
            return rt::Value();
        })
        .method("addBatch", [](WorkFlow& o, const rt::Args& a) { o.addBatch(a.empty() ? rt::Value() : a[0]); return rt::Value(); })
        .method("addBreak", [](WorkFlow& o, const rt::Args&) { o.addBreak(); return rt::Value(); })
        .method("objExec", [](WorkFlow& o, const rt::Args& a) {
            o.objExec(a.empty() ? rt::Value() : a[0], a.size() > 1 ? a[1].toString() : "", a.size() > 2 ? a[2] : rt::Value(),
                      a.size() > 3 ? a[3] : rt::Value());
            return rt::Value();
        })
        .method("againInit", [](WorkFlow& o, const rt::Args& a) { o.againInit(a.empty() ? 0 : a[0].toInt()); return rt::Value(); })
        .method("againInitScope", [](WorkFlow& o, const rt::Args& a) { o.againInitScope(a.empty() ? 0 : a[0].toInt()); return rt::Value(); })
        .method("start", [](WorkFlow& o, const rt::Args&) { o.start(); return rt::Value(); })
        .method("next", [](WorkFlow& o, const rt::Args&) { o.next(); return rt::Value(); })
        .method("execNext", [](WorkFlow& o, const rt::Args&) { o.next(); return rt::Value(); })
        .method("setIndex", [](WorkFlow& o, const rt::Args& a) { o.setIndex(a.empty() ? 0 : a[0].toInt()); return rt::Value(); })
        .method("getIndex", [](WorkFlow& o, const rt::Args&) { return rt::Value(o.getIndex()); })
        .method("getObjByIndex", [](WorkFlow& o, const rt::Args& a) { return rt::Value(o.getObjByIndex(a.empty() ? 0 : a[0].toInt())); })
        .method("isExist", [](WorkFlow& o, const rt::Args& a) { return rt::Value(o.isExist(a.empty() ? rt::Value() : a[0])); })
        .method("remove", [](WorkFlow& o, const rt::Args& a) { o.remove(a.empty() ? 0 : a[0].toInt()); return rt::Value(); })
        .method("removeAll", [](WorkFlow& o, const rt::Args&) { o.removeAll(); return rt::Value(); })
        .method("stop", [](WorkFlow& o, const rt::Args&) { o.stop(); return rt::Value(); })
        .method("clear", [](WorkFlow& o, const rt::Args&) { o.clear(); return rt::Value(); })
        .method("gc", [](WorkFlow& o, const rt::Args&) { o.gc(); return rt::Value(); });
}

void WorkFlow::install() {
    Global::workFlowSlot().install<WorkFlow>();
    // The audio side gets a function instead of a list, so each call sees the objects alive at
    // that moment, narrowed down to clips.
    media::Audio::backgroundClips = [] {
        std::vector<rt::Ptr<rt::Clip>> clips;
        for (const auto& object : audioControlObj())
            if (auto clip = std::dynamic_pointer_cast<rt::Clip>(object)) clips.push_back(clip);
        return clips;
    };
}

// Only the exact text "true" counts; a boolean true or the text "True" gives false.
bool WorkFlow::bl(const rt::Value& value) { return value.isString() && value.asString() == "true"; }

std::vector<rt::Ptr<rt::DisplayObject>> WorkFlow::audioControlObj() {
    auto& list = controlled();
    // Dead entries are dropped here, which keeps the shared list from growing slide after slide
    // and lets the loop below lock live objects.
    std::erase_if(list, [](const std::weak_ptr<rt::DisplayObject>& entry) { return entry.expired(); });
    std::vector<rt::Ptr<rt::DisplayObject>> alive;
    alive.reserve(list.size());
    for (const auto& entry : list) alive.push_back(entry.lock());
    return alive;
}

// ---- building

void WorkFlow::addSSF(const load::XmlNode& slide) {
    if (!slide) {
        // With no slide there is nothing to build, but the flag must still be set, or start()
        // would wait frame after frame.
        _initFinish = true;
        return;
    }
    _slideItems = slide.children();
    _firstGame = -1;
    bool handOver = false;
    for (const load::XmlNode& child : _slideItems) {
        const std::string type = child.attribute("type");
        rt::Value params = rt::Value::dict();
        // Every XML attribute is passed on as text, so flags are compared with "true" and numbers
        // are converted where they are used.
        for (const pugi::xml_attribute& a : child.raw().attributes()) params.asDict().set(a.name(), std::string(a.value()));
        if (params.asDict().get("changeAvatar").toString() == "true") handOver = true;
        const int before = length();
        addObj(type, params);
        // addObj() may skip an item, so the length shows whether the game was really queued. The
        // stored position counts from 1, as getObjByIndex() expects: a game added after two items
        // makes the length 3, and _firstGame is 3.
        if (type == WorkFlowType::GAME && _firstGame == -1 && length() > before) _firstGame = length();
    }
    if (handOver) {
        // Done after the loop because the node carrying the flag may come before the game.
        // Whichever node asks for it, the avatar of the first queued game is the one hidden.
        if (auto game = firstGameObject())
            if (auto avatar = game->get("avatar").as<rt::DisplayObject>()) avatar->setVisible(false);
    }
    if (auto clips = speeches()) clips->showNowScreen();
    // Set last, because a start() that is already waiting polls this flag and would otherwise run
    // a half-built queue.
    _initFinish = true;
}

// Finds the target for a type and name, then leaves set-up and queueing to add(). A target that
// cannot be found is traced and skipped, so the queue can be shorter than the slide's node list. A
// type that matches no branch is ignored here, whereas setUp() throws for it.
void WorkFlow::addObj(const std::string& type, const rt::Value& params) {
    const rt::Value given = params.isDict() ? params.asDict().get("name") : rt::Value();
    const std::string name = given.isNil() ? std::string() : given.toString();
    if (type == WorkFlowType::SPEECH) {
        auto clips = speeches();
        rt::Ptr<rt::Clip> clip;
        // This one name is looked up as a prefix, and a slide without such a speech gets a plain
        // trace instead of the error report.
        if (name == "clickBtnBelow") {
            clip = clips ? clips->speechByPrefix(name) : nullptr;
            if (!clip) {
                Debug::traceX("The slide [" + currentSlideName() + "] has no \"clickBtnBelow$\" speech: item skipped.");
                return;
            }
        } else {
            clip = clips ? clips->getSpeechesByName(name) : nullptr;
            if (!clip) {
                missing(type, name, "has no speech clip on this slide");
                return;
            }
        }
        add(rt::Value(clip), type, params);
    } else if (type == WorkFlowType::ANIMATION || type == WorkFlowType::GAME) {
        // The type chooses the package in which the class name is looked up; the name itself comes
        // from the node.
        const std::string prefix = type == WorkFlowType::GAME ? "com.lorvane.data.games." : "com.lorvane.data.symbols.";
        auto object = Func::getBankAnimation(animationBank(), name, prefix + name);
        if (!object) {
            Debug::traceX("<Warning> - The " + type + " item [" + name + "] of the slide [" + currentSlideName() +
                          "] can not be made: skipped.");
            return;
        }
        add(rt::Value(object), type, params);
    } else if (type == WorkFlowType::FUNC) {
        rt::Value operation;
        if (const auto& root = Global::module(); root && root->has(name)) {
            // The callback holds the root weakly and looks the operation up by name when it runs.
            // If the root is gone by then, the call gives an empty value.
            std::weak_ptr<rt::Object> weakRoot = root;
            operation = rt::Callback([weakRoot, name](const rt::Args& args) -> rt::Value {
                auto owner = weakRoot.lock();
                return owner ? owner->call(name, args) : rt::Value();
            });
        } else {
            missing(type, name, "names no operation of the module root");
            return;
        }
        add(operation, type, params);
    } else if (type == WorkFlowType::STATIC_SPEECH) {
        auto sub = Global::subTitle();
        if (sub) sub->setName(name);
        add(rt::Value(sub), type, params);
    }
}

rt::Ptr<WorkObject> WorkFlow::makeItem(const rt::Value& target, const std::string& type, const rt::Value& params) {
    // A nil target or empty type is a caller's error and throws, unlike the skipped items in
    // addObj().
    if (target.isNil() || type.empty()) throw rt::Error("Parmeter \"target\" or \"type\" cannot be null.");
    auto item = rt::make<WorkObject>(target, type, params.isDict() ? params : rt::Value::dict());
    // shared_from_this() needs a workflow that is already owned by a shared pointer, so items
    // cannot be made from its constructor.
    item->setWorkflow(std::static_pointer_cast<WorkFlow>(shared_from_this()));
    return item;
}

void WorkFlow::add(const rt::Value& target, const std::string& type, const rt::Value& params) {
    auto item = makeItem(target, type, params);
    // Set-up must run before the item is queued. isExist() then sees earlier items only, so a new
    // target is put on the module, and length() + 1 is the position the new item will take. If
    // set-up throws, the queue stays as it was.
    setUp(*item);
    _queue.push_back(std::move(item));
}

void WorkFlow::addBatch(const rt::Value& list) {
    if (!list.isList()) return;
    for (const rt::Value& triple : list.asList()) {
        // Entries that are not lists are skipped, but an empty list yields a nil target and
        // throws. Items queued before that point stay.
        if (!triple.isList()) continue;
        const auto& t = triple.asList();
        add(t.empty() ? rt::Value() : t[0], t.size() > 1 ? t[1].toString() : "speech", t.size() > 2 ? t[2] : rt::Value());
    }
}

// Queues a function that does nothing, as an item of its own in the sequence.
void WorkFlow::addBreak() { add(rt::Callback::from([] {}), WorkFlowType::FUNC); }

// Prepares a target without queueing it or tying it to this workflow, so next() does not reach it.
void WorkFlow::objInit(const rt::Value& target, const std::string& type, const rt::Value& params) {
    auto item = rt::make<WorkObject>(target, type, params.isDict() ? params : rt::Value::dict());
    setUp(*item);
}

// Repeats the set-up of a queued item. The index counts from 0 here, while getObjByIndex() and
// setIndex() count from 1. As the target is already in the queue, isExist() is true and speeches
// and animations are not added to the module again.
void WorkFlow::againInit(int index) {
    if (index < 0 || index >= length()) return;
    setUp(*_queue[static_cast<std::size_t>(index)]);
}

void WorkFlow::againInitScope(int index) {
    for (int i = std::max(index, 0); i < length(); ++i) againInit(i);
}

// Starts an item at once, outside the queue and without setUp(), so any placing the target needs
// has to be done beforehand, for example with objInit(). The event flag and the callback are set
// before start() so that they hold for the whole run.
void WorkFlow::objExec(const rt::Value& target, const std::string& type, const rt::Value& params, const rt::Value& callback) {
    auto item = makeItem(target, type, params);
    item->isSendEvent = false;
    item->callback = callback;
    item->start();
}

// ---- the set-up of an item

void WorkFlow::setUp(WorkObject& item) {
    // The display object may be null for targets of another kind, and the helpers return early
    // then. Function items need no set-up. An unknown type throws, which keeps add() from queueing
    // it.
    const std::string& type = item.type();
    auto object = item.display();
    if (type == WorkFlowType::SPEECH) setUpSpeech(item, object);
    else if (type == WorkFlowType::ANIMATION) setUpAnimation(item, object);
    else if (type == WorkFlowType::GAME) setUpGame(item, object);
    else if (type == WorkFlowType::STATIC_SPEECH) {
        auto sub = item.obj().as<display::SubTitle>();
        if (!sub) return;
        sub->init(item.param());
        if (!isExist(item.obj())) Func::addModuleItem(sub);
    } else if (type != WorkFlowType::FUNC) {
        throw rt::Error("Wrong type.");
    }
}

void WorkFlow::setUpSpeech(WorkObject& item, const rt::Ptr<rt::DisplayObject>& object) {
    auto clip = std::dynamic_pointer_cast<rt::Container>(object);
    if (!clip) return;
    place(*clip, item);
    // Hidden is the default: an item is visible from the start only when it turns "hideBefore"
    // off.
    clip->setVisible(!item.flag("hideBefore", true));
    auto txt = std::dynamic_pointer_cast<rt::TextField>(clip->getChildByName(defaultTextName));
    const rt::Container& shown = *clip;
    // The typeid comparison looks at the object's real class, so classes derived from rt::Clip are
    // left out and keep their own text.
    if (item.flag("fillText", true) && typeid(shown) == typeid(rt::Clip) && txt) {
        const std::vector<std::string> parts = utils::speechIds(clip->name());
        if (parts.size() == 1) {
            // A single id is filled straight into the field together with the hyperlink handler.
            // Several ids are filled one by one and joined into one plain text, without that
            // handler.
            text::FillText::fill(rt::Value(parts[0]), txt, text::FillText::hyperLinkClick());
        } else {
            std::string joined;
            for (const auto& id : parts) joined += text::FillText::fill(rt::Value(id));
            txt->setText(joined);
        }
        if (auto hit = clip->getChildByName("txtHit")) {
            // The hit area goes to the index after the text, capped at the last valid one: with
            // four children and the text at 3, the result is 3, not 4. Its size is copied only now
            // because the fill above may have changed the field.
            clip->setChildIndex(hit, std::min(clip->getChildIndex(txt.get()) + 1, clip->numChildren() - 1));
            hit->setWidth(txt->width());
            hit->setHeight(txt->height());
        }
    }
    auto ref = reference(item);
    // Drops a click handler left on the button by an earlier use of the same clip.
    if (auto button = clip->getChildByName("btnContinue")) button->set("clickFunc", rt::Value());
    // The clip may be on the module already without being queued, so both are checked before
    // adding it.
    if (!isExist(item.obj()) && clip->parent() != Global::module()) Func::addModuleItem(clip, ref);
}

void WorkFlow::setUpAnimation(WorkObject& item, const rt::Ptr<rt::DisplayObject>& object) {
    if (!object) return;
    joinBackgroundVolume(object);
    place(*object, item);
    object->setVisible(!item.flag("hideBefore", true));
    auto ref = reference(item);
    if (item.hasAttribute("showGame")) object->set("showGame", item.attribute("showGame"));
    if (auto clip = std::dynamic_pointer_cast<rt::Clip>(object)) {
        if (clip->getChildByName("mouth")) utils::TalkingManager::checkAndAddAvatarToList(clip);
        if (clip->getChildByName("eyes")) rt::make<utils::BlinkingManager>()->init(clip);
    }
    if (!isExist(item.obj())) {
        // Stopped before it joins the module. An object that is already queued skips this block,
        // so a repeated set-up does not stop it again.
        Func::stopAnimation(object, 1);
        Func::addModuleItem(object, ref);
    }
}

void WorkFlow::setUpGame(WorkObject& item, const rt::Ptr<rt::DisplayObject>& game) {
    if (!game) return;
    joinBackgroundVolume(game);
    place(*game, item);
    // These values, and "params" below, are set before "init" is called so that the game can read
    // them there.
    game->set("showMode", item.flag("showMode", false));
    game->set("screenName", currentSlideName());
    // While add() runs, the game is not in the queue yet, so this is its position counted from 1:
    // with two items queued it gets 3.
    game->set("wfIndex", length() + 1);
    auto ref = reference(item);
    game->setVisible(!item.flag("hideBefore", true));
    // Being on the module decides here, not being queued, so a game that was taken off is put back
    // by againInit().
    if (game->parent() != Global::module()) Func::addModuleItem(game, ref);
    if (game->has("init")) {
        if (item.hasAttribute("params")) game->set("params", item.attribute("params"));
        // Comes last, when the game has its place, its parent and its values. It runs on every
        // set-up, againInit() included.
        game->call("init");
    }
}

// ---- running

void WorkFlow::start() {
    if (!_initFinish) {
        waitFrame();
        return;
    }
    // This call may come from the frame listener itself, which has done its work once building is
    // finished.
    _waitingStart.disconnect();
    // The callback is made once and kept, because stop() needs the same one to remove the
    // listener. It holds the workflow weakly, since the workflow stores it and a strong pointer
    // would keep the workflow alive forever.
    if (!_partFinish) {
        std::weak_ptr<WorkFlow> self = std::static_pointer_cast<WorkFlow>(shared_from_this());
        _partFinish = rt::Callback::from([self] {
            if (auto flow = self.lock()) flow->onPartFinish();
        });
    }
    addEventListener(WORKFLOW_PART_FINISH, _partFinish);
    if (_queue.empty()) throw rt::Error("No runnable object added.");
    runCurrent();
}

void WorkFlow::waitFrame() {
    // The shape serves only as a source of frame events and is not added to the display here.
    if (!_frames) _frames = rt::make<rt::Shape>();
    std::weak_ptr<WorkFlow> self = std::static_pointer_cast<WorkFlow>(shared_from_this());
    _waitingStart = _frames->addEventListener(rt::Event::ENTER_FRAME, rt::Callback::from([self] {
        auto flow = self.lock();
        if (flow && flow->_initFinish) flow->start();
    }));
}

void WorkFlow::onPartFinish() {
    ++_current;
    runCurrent();
}

void WorkFlow::runCurrent() {
    // Running past the last item ends the sequence quietly; an index outside the queue set through
    // setIndex() is ignored the same way.
    if (_current < 0 || _current >= length()) return;
    // This copy of the pointer keeps the item alive if its start() leads to the queue being
    // cleared.
    auto item = _queue[static_cast<std::size_t>(_current)];
    Debug::traceX("[WorkFlow] -- Run item " + std::to_string(_current + 1) + " of " + std::to_string(length()) + ": [" +
                  item->type() + "] " + item->attribute("name"));
    item->start();
}

// Goes through the event instead of calling onPartFinish(), so it moves this queue on only between
// start() and stop().
void WorkFlow::next() { dispatchEvent(rt::make<events::WorkFlowEvent>(WORKFLOW_PART_FINISH)); }

// Takes a position counted from 1 and stores it from 0: setIndex(3) stores 2, and start() then
// runs the third item. The part-finish event would go on to the fourth.
void WorkFlow::setIndex(int n) { _current = n - 1; }

rt::Ptr<WorkObject> WorkFlow::getObjByIndex(int n) const {
    // The range check also covers _firstGame at -1, so firstGameObject() gives null when no game
    // was queued.
    if (n < 1 || n > length()) return nullptr;
    return _queue[static_cast<std::size_t>(n - 1)];
}

bool WorkFlow::isExist(const rt::Value& target) const {
    for (const auto& item : _queue)
        if (item->obj() == target) return true;
    return false;
}

rt::Ptr<rt::DisplayObject> WorkFlow::firstGameObject() const {
    auto item = getObjByIndex(_firstGame);
    return item ? item->display() : nullptr;
}

// ---- clearing

void WorkFlow::remove(int index) {
    if (index < 0) index = 0;
    // Keeps the first `index` items and drops the rest from the end: with five items, remove(2)
    // collects the fifth, fourth and third. An item leaves the queue before its gc(), so code
    // reached from there no longer finds it.
    while (length() > index) {
        auto item = _queue.back();
        _queue.pop_back();
        item->gc();
    }
}

void WorkFlow::removeAll() { remove(0); }

// The queue and the index stay, so a later start() listens again and begins with the item that was
// current.
void WorkFlow::stop() {
    if (_partFinish) removeEventListener(WORKFLOW_PART_FINISH, _partFinish);
    _waitingStart.disconnect();
}

void WorkFlow::clear() {
    // Stopping comes first so that a part-finish event raised while items are collected cannot
    // start another one.
    stop();
    removeAll();
    // From here start() waits again until addSSF() has built the next slide.
    _initFinish = false;
    _slideItems.clear();
    _current = 0;
}

}  // namespace lorvane
