#include "src/activities/ActivityRoot.hpp"

#include <algorithm>
#include <cctype>

#include "runtime/core/Error.hpp"
#include "src/Global.hpp"
#include "src/WorkFlow.hpp"
#include "src/data/SpeechesRoot.hpp"
#include "src/display/LoadingScreen.hpp"
#include "src/load/BankType.hpp"
#include "src/media/Audio.hpp"
#include "src/utils/Func.hpp"
#include "src/utils/Member.hpp"
#include "src/utils/TextSplit.hpp"

namespace lorvane::activities {
namespace {

using utils::Func;
using utils::Member;

rt::Ptr<rt::Object> controlPanel() { return Global::controlPanelSlot().get(); }

[[noreturn]] void paramError() { throw rt::Error("param is Error"); }

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

ActivityRoot::ActivityRoot() = default;

void ActivityRoot::describe(rt::ClassBuilder<ActivityRoot>& b) {
    auto text = [](const rt::Args& a) { return a.empty() ? std::string() : a[0].toString(); };
    b.property("moduleInformation", [](ActivityRoot& o) {
         return rt::Value::dict({{"numCounter", o.numCounter()}, {"screen", o.getScreenData()}});
     })
        .property("numCounter", [](ActivityRoot& o) { return rt::Value(o.numCounter()); })
        .property("moduleData", [](ActivityRoot& o) { return o.moduleData; },
                  [](ActivityRoot& o, const rt::Value& v) { o.moduleData = v; })
        .property("speeches", [](ActivityRoot& o) { return rt::Value(o.speeches()); },
                  [](ActivityRoot& o, const rt::Value& v) { o.setSpeeches(v.as<data::SpeechesRoot>()); })
        .method("setModuleData", [text](ActivityRoot& o, const rt::Args& a) {
            o.setModuleData(text(a), a.size() > 1 ? a[1] : rt::Value());
            return rt::Value();
        })
        .method("getModuleData", [text](ActivityRoot& o, const rt::Args& a) { return rt::Value(o.getModuleData(text(a))); })
        .method("setScreenData", [text](ActivityRoot& o, const rt::Args& a) { o.setScreenData(text(a)); return rt::Value(); })
        .method("getScreenData", [](ActivityRoot& o, const rt::Args&) { return rt::Value(o.getScreenData()); })
        .method("goNextSlide", [](ActivityRoot& o, const rt::Args&) { o.goNextSlide(); return rt::Value(); })
        .method("changeTalker", [text](ActivityRoot& o, const rt::Args& a) { o.changeTalker(text(a)); return rt::Value(); })
        .method("sNext", [](ActivityRoot& o, const rt::Args&) { o.sNext(); return rt::Value(); })
        .method("sNext_S", [](ActivityRoot& o, const rt::Args&) { o.sNext_S(); return rt::Value(); })
        .method("sNext_WF", [](ActivityRoot& o, const rt::Args&) { o.sNext_WF(); return rt::Value(); })
        .method("sReplay", [](ActivityRoot& o, const rt::Args&) { o.sReplay(); return rt::Value(); })
        .method("sReplay_WF", [](ActivityRoot& o, const rt::Args&) { o.sReplay_WF(); return rt::Value(); })
        .method("hideAnimation", [text](ActivityRoot& o, const rt::Args& a) { o.hideAnimation(text(a)); return rt::Value(); })
        .method("showAnimation", [text](ActivityRoot& o, const rt::Args& a) { o.showAnimation(text(a)); return rt::Value(); })
        .method("runFunc_WF", [text](ActivityRoot& o, const rt::Args& a) { o.runFunc_WF(text(a)); return rt::Value(); })
        .method("runFunc", [text](ActivityRoot& o, const rt::Args& a) { o.runFunc(text(a)); return rt::Value(); })
        .method("setContinueFunc", [text](ActivityRoot& o, const rt::Args& a) { o.setContinueFunc(text(a)); return rt::Value(); })
        .method("hideSpeech", [text](ActivityRoot& o, const rt::Args& a) { o.hideSpeech(text(a)); return rt::Value(); })
        .method("readSubtitle", [](ActivityRoot& o, const rt::Args&) { o.readSubtitle(); return rt::Value(); })
        .method("sAudioReplay", [text](ActivityRoot& o, const rt::Args& a) { o.sAudioReplay(text(a)); return rt::Value(); })
        .method("hAudioReplay", [](ActivityRoot& o, const rt::Args&) { o.hAudioReplay(); return rt::Value(); })
        .method("getDisplayObjectObject", [](ActivityRoot&, const rt::Args& a) {
            return rt::Value(getDisplayObjectObject(a.empty() ? nullptr : a[0].as<rt::Object>(), a.size() > 1 ? a[1].toString() : ""));
        })
        .method("getObject", [](ActivityRoot&, const rt::Args& a) {
            return getObject(a.empty() ? nullptr : a[0].as<rt::Object>(), a.size() > 1 ? a[1].toString() : "");
        });
}

void ActivityRoot::onCreate() {
    rt::Clip::onCreate();
    int counter = 0;
    if (Global::bank) {
        if (auto it = Global::bank->find(load::BankType::SCRIPT); it != Global::bank->end()) {
            load::XmlNode script = Func::getBankText(it->second, Global::moduleName());
            if (script) counter = Func::getSlideCounterItem(script.child("slide"), "numCounter");
        }
    }
    _information = load::XmlNode::element("information");
    _information.appendChild("numCounter").setText(std::to_string(counter));
    _information.appendChild("screen").setText("-1");
    _information.appendChild("data");
    addChildAt(Func::getMask(0xFFFFFF, 1), 0);
}

// ---- data

int ActivityRoot::numCounter() const {
    try {
        return std::stoi(_information.child("numCounter").text());
    } catch (const std::exception&) {
        return 0;
    }
}

void ActivityRoot::setModuleData(const std::string& key, const rt::Value& value) {
    load::XmlNode data = _information.child("data");
    load::XmlNode entry = data.child(key);
    if (!entry) entry = data.appendChild(key);
    entry.setText(value.toString());
}

std::string ActivityRoot::getModuleData(const std::string& key) const {
    load::XmlNode entry = _information.child("data").child(key);
    return entry ? entry.text() : std::string();
}

void ActivityRoot::setScreenData(const std::string& screen) { _information.child("screen").setText(screen); }

std::string ActivityRoot::getScreenData() const { return _information.child("screen").text(); }

rt::Ptr<data::SpeechesRoot> ActivityRoot::speeches() {
    if (!_speeches) _speeches = rt::make<data::SpeechesRoot>();
    return _speeches;
}

// ---- paths

rt::Ptr<rt::Object> ActivityRoot::getDisplayObjectObject(const rt::Ptr<rt::Object>& from, const std::string& path) {
    rt::Ptr<rt::Object> at = from;
    for (const std::string& part : utils::splitText(path, '.')) {
        auto container = std::dynamic_pointer_cast<rt::Container>(at);
        if (!container) paramError();
        at = container->getChildByName(part);
        if (!at) paramError();
    }
    return at;
}

rt::Value ActivityRoot::getObject(const rt::Ptr<rt::Object>& from, const std::string& path) {
    rt::Value at(from);
    for (const std::string& part : utils::splitText(path, '.')) {
        auto object = at.as<rt::Object>();
        if (!object || !object->has(part)) paramError();
        at = object->get(part);
    }
    return at;
}

rt::Value ActivityRoot::memberAt(const std::string& path, rt::Ptr<rt::Object>& owner, std::string& member) {
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos) paramError();
    owner = getDisplayObjectObject(std::static_pointer_cast<rt::Object>(shared_from_this()), path.substr(0, dot));
    member = path.substr(dot + 1);
    if (!owner->has(member)) paramError();
    return owner->get(member);
}

void ActivityRoot::runMember(const std::string& path) {
    rt::Ptr<rt::Object> owner;
    std::string member;
    rt::Value value = memberAt(path, owner, member);
    if (value.isCallback() || value.isDict()) Func::runFunc(value);
    else owner->call(member);
}

void ActivityRoot::next() {
    if (auto flow = Global::workFlow()) flow->next();
}

// ---- flow functions

void ActivityRoot::goNextSlide() {
    const auto& screen = Global::loadingScreenSlot().made();
    auto view = std::dynamic_pointer_cast<rt::DisplayObject>(screen);
    if (view && view->visible() && view->parent()) return;
    Member::call(controlPanel(), "goNextSlide");
}

void ActivityRoot::changeTalker(const std::string& path) {
    if (path.empty() || lower(path) == "null") {
        Global::currentMouthTarget.reset();
    } else {
        Global::currentMouthTarget = std::dynamic_pointer_cast<rt::Clip>(
            getDisplayObjectObject(std::static_pointer_cast<rt::Object>(shared_from_this()), path));
    }
    next();
}

void ActivityRoot::sNext() {
    Member::callPart(controlPanel(), "btnNext", "show");
    next();
}

void ActivityRoot::sNext_S() { Member::callPart(controlPanel(), "btnNext", "show"); }

void ActivityRoot::sNext_WF() {
    auto button = Member::object(controlPanel(), "btnNext");
    if (!button) return;
    std::weak_ptr<rt::Object> weakButton = button;
    button->call("show");
    button->set("clickFunc", rt::Callback::from([weakButton] {
        if (auto pressed = weakButton.lock()) {
            Member::call(pressed, "hide");
            pressed->set("clickFunc", rt::Value());
        }
        next();
    }));
}

void ActivityRoot::sReplay() { Member::callPart(controlPanel(), "btnReplay", "show"); }

void ActivityRoot::sReplay_WF() {
    Member::callPart(controlPanel(), "btnReplay", "show");
    next();
}

void ActivityRoot::hideAnimation(const std::string& path) {
    if (auto object = std::dynamic_pointer_cast<rt::DisplayObject>(
            getDisplayObjectObject(std::static_pointer_cast<rt::Object>(shared_from_this()), path)))
        object->setVisible(false);
    next();
}

void ActivityRoot::showAnimation(const std::string& path) {
    if (auto object = std::dynamic_pointer_cast<rt::DisplayObject>(
            getDisplayObjectObject(std::static_pointer_cast<rt::Object>(shared_from_this()), path)))
        object->setVisible(true);
    next();
}

void ActivityRoot::runFunc_WF(const std::string& path) {
    runMember(path);
    next();
}

void ActivityRoot::runFunc(const std::string& path) { runMember(path); }

void ActivityRoot::setContinueFunc(const std::string& spec) {
    const std::vector<std::string> parts = utils::splitText(spec, ',');
    auto clip = speeches()->getSpeechesByName(parts[0]);
    auto button = clip ? clip->get("btnContinue").as<rt::Object>() : nullptr;
    if (button) {
        rt::Value operation;
        if (parts.size() == 1) {
            std::weak_ptr<rt::Object> weakButton = button;
            operation = rt::Callback::from([weakButton] {
                if (auto pressed = weakButton.lock()) {
                    if (pressed->has("hide")) pressed->call("hide");
                    else if (auto view = std::dynamic_pointer_cast<rt::DisplayObject>(pressed)) view->setVisible(false);
                }
                next();
            });
        } else if (parts.size() == 2) {
            rt::Ptr<rt::Object> owner;
            std::string member;
            rt::Value value = memberAt(parts[1], owner, member);
            if (value.isCallback()) {
                operation = value;
            } else if (owner->classInfo().find(member) && owner->classInfo().find(member)->call) {
                std::weak_ptr<rt::Object> weakOwner = owner;
                operation = rt::Callback::from([weakOwner, member] {
                    if (auto target = weakOwner.lock()) target->call(member);
                });
            }
        }
        button->set("clickFunc", operation);
    }
    next();
}

void ActivityRoot::hideSpeech(const std::string& name) {
    if (auto clip = speeches()->getSpeechesByName(name)) clip->setVisible(false);
    next();
}

void ActivityRoot::readSubtitle() {
    auto audio = Global::audio();
    if (!audio) return next();
    audio->playAudio(rt::Value(Global::moduleName() + "_000"), rt::Callback::from([] { next(); }));
}

void ActivityRoot::sAudioReplay(const std::string& ids) {
    auto button = Member::object(controlPanel(), "btnAudioReplay");
    if (!button) return;
    rt::List names;
    for (auto& id : utils::splitText(ids, '$')) names.emplace_back(id);
    button->set("audioName", rt::Value(std::make_shared<rt::List>(std::move(names))));
    Member::call(button, "show");
}

void ActivityRoot::hAudioReplay() {
    auto button = Member::object(controlPanel(), "btnAudioReplay");
    if (!button) return;
    button->set("audioName", rt::Value::list());
    Member::call(button, "hide");
}

}  // namespace lorvane::activities
