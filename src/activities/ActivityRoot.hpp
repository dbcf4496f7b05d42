#pragma once
#include <string>

#include "runtime/core/Ptr.hpp"
#include "runtime/core/Value.hpp"
#include "runtime/display/Clip.hpp"
#include "src/load/XmlNode.hpp"

namespace lorvane::data {
class SpeechesRoot;
}

namespace lorvane::activities {

/// The base of every module's root clip ("com.lorvane.activities." + module id), `Global::module()`:
/// the stage of the lesson, on which every object a slide shows is placed, on a white background of
/// the stage size. It keeps the module information and data store for the module run (they survive
/// every slide change, replay and restart), holds the module's speeches symbol, and offers the flow
/// functions that func work items call by name, with the item's `param` as their one argument.
///
/// Flow functions that complete their item call the work flow's `next` last: `changeTalker`, `sNext`,
/// `sReplay_WF`, `hideAnimation`, `showAnimation`, `runFunc_WF`, `setContinueFunc`, `hideSpeech`, and
/// `readSubtitle` when its sound has played. The others leave the item open: `sNext_S`, `sReplay`,
/// `runFunc`, `sAudioReplay`, `hAudioReplay`, and `sNext_WF` until Next is pressed; `goNextSlide`
/// changes the slide. A module's own root class adds operations the same way (`describe`).
///
/// Paths are names joined by ".": child names from the module root (`getDisplayObjectObject`), and for
/// the operation of `runFunc_WF`, `runFunc` and `setContinueFunc` a member of the object reached; what
/// does not resolve is the error "param is Error".
///
///     root->setModuleData("leng", 3);
///     root->getModuleData("leng");          // "3"
///     root->moduleInformation().child("numCounter").text();
class ActivityRoot : public rt::Clip {
    RT_OBJECT(ActivityRoot, rt::Clip)

public:
    ActivityRoot();
    static void describe(rt::ClassBuilder<ActivityRoot>& b);
    void onCreate() override;

    // ---- the module run's data
    /// `<information>` with `numCounter` (the script's number of test stars), `screen` and `data`.
    [[nodiscard]] const load::XmlNode& moduleInformation() const { return _information; }
    void setModuleInformation(load::XmlNode information) { _information = std::move(information); }
    [[nodiscard]] int numCounter() const;
    /// Keeps the value's text under `key` (an element name) in `data`, replacing what was there.
    void setModuleData(const std::string& key, const rt::Value& value);
    /// The text kept under `key`; "" when none.
    [[nodiscard]] std::string getModuleData(const std::string& key) const;
    /// A free slot of the module run, an empty record at first.
    rt::Value moduleData = rt::Value::dict();
    void setScreenData(const std::string& screen);
    [[nodiscard]] std::string getScreenData() const;
    /// The module's speech clips; an empty symbol is made when none was set.
    [[nodiscard]] rt::Ptr<data::SpeechesRoot> speeches();
    void setSpeeches(rt::Ptr<data::SpeechesRoot> speeches) { _speeches = std::move(speeches); }

    // ---- paths
    /// The object at a dotted path of child names from `from`; "param is Error" when it does not resolve.
    [[nodiscard]] static rt::Ptr<rt::Object> getDisplayObjectObject(const rt::Ptr<rt::Object>& from, const std::string& path);
    /// The member at a dotted path of member names from `from`; "param is Error" when one is missing.
    [[nodiscard]] static rt::Value getObject(const rt::Ptr<rt::Object>& from, const std::string& path);

    // ---- flow functions
    void goNextSlide();
    void changeTalker(const std::string& path);
    void sNext();
    void sNext_S();
    void sNext_WF();
    void sReplay();
    void sReplay_WF();
    void hideAnimation(const std::string& path);
    void showAnimation(const std::string& path);
    void runFunc_WF(const std::string& path);
    void runFunc(const std::string& path);
    void setContinueFunc(const std::string& spec);
    void hideSpeech(const std::string& name);
    void readSubtitle();
    void sAudioReplay(const std::string& ids);
    void hAudioReplay();

private:
    /// The object and member name of a path "child.child.member"; "param is Error" for a bare name.
    [[nodiscard]] rt::Value memberAt(const std::string& path, rt::Ptr<rt::Object>& owner, std::string& member);
    void runMember(const std::string& path);
    static void next();

    load::XmlNode _information;
    rt::Ptr<data::SpeechesRoot> _speeches;
};

}  // namespace lorvane::activities
