#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/Ptr.hpp"
#include "runtime/core/Value.hpp"
#include "runtime/event/Connection.hpp"
#include "runtime/event/EventDispatcher.hpp"
#include "src/load/XmlNode.hpp"
#include "src/WorkObject.hpp"

namespace rt {
class DisplayObject;
class Shape;
}  // namespace rt

namespace lorvane {

/// The work-flow engine of one slide, `Global::workFlow()`: it turns the slide's element of the module
/// script into a queue of work items, one per child element whose `type` is one of the five (in
/// document order, whatever the element's name), sets up the object of each item on the module root
/// when the queue is built, and then runs the items one after the other: every "WorkFlow_Part_Finish"
/// on the flow (from an item or from `next`) starts the next item, inside that dispatch.
///
/// The rules:
/// - Every attribute of an item element is kept as text in the item's parameter set; flags are true
///   only for the text "true" (`bl`), a missing flag takes its default.
/// - Positions handed in and out are 1-based (`setIndex`, `getObjByIndex`) unless said otherwise
///   (`remove`, `againInit`, `getIndex`).
/// - A speech item whose clip is not on the current slide, or a func item whose operation the module
///   root does not offer, is left out with an "Error! ..." trace and the rest of the slide is built and
///   runs (the learner is never left on a blank slide); `add` without a target is still the error
///   "Parmeter \"target\" or \"type\" cannot be null."; an animation or game whose class is missing is
///   skipped; a slide without a "clickBtnBelow$..." speech clip skips that generated item.
/// - `start` before the build runs item 1 on the first frame after it; `clear` cancels that.
/// - Completions past the last item change nothing; a cleared item reaches no flow.
///
///     auto flow = Global::workFlow();
///     flow->clear();
///     flow->addSSF(slide->node());   // every item's object set up on the module root
///     flow->start();                 // item 1 runs; each completion starts the next
///     flow->setIndex(3); flow->next();   // item 4 runs
class WorkFlow : public rt::EventDispatcher {
    RT_OBJECT(WorkFlow, rt::EventDispatcher)

public:
    static constexpr const char* WORKFLOW_PART_FINISH = "WorkFlow_Part_Finish";

    WorkFlow();
    ~WorkFlow() override;
    static void describe(rt::ClassBuilder<WorkFlow>& b);
    /// Installs the flow as the hub's `workFlow` and hands the audio player its background clips.
    static void install();

    /// True only for the text "true".
    [[nodiscard]] static bool bl(const rt::Value& value);
    /// Every animation and game object any flow has set up, held weakly; the audio player applies the
    /// background volume to those that still exist.
    [[nodiscard]] static std::vector<rt::Ptr<rt::DisplayObject>> audioControlObj();

    // ---- building
    /// Builds the queue from the slide element's children and marks the flow built (no element: only
    /// marks it).
    void addSSF(const load::XmlNode& slide);
    /// Makes the object an item of that type and parameter set runs, and queues it.
    void addObj(const std::string& type, const rt::Value& params);
    /// Sets up and queues one item.
    void add(const rt::Value& target, const std::string& type = "speech", const rt::Value& params = {});
    /// `add` for each [target, type, params] of the list.
    void addBatch(const rt::Value& list);
    /// Queues an item that does nothing: the flow stops there until `next`.
    void addBreak();
    /// The set-up of an item without queueing it.
    void objInit(const rt::Value& target, const std::string& type = "", const rt::Value& params = {});
    /// The set-up again for queued item `index` (0-based), or for every item from `index` on.
    void againInit(int index);
    void againInitScope(int index = 0);
    /// Runs one item outside the queue: it reports completion by calling `callback`.
    void objExec(const rt::Value& target, const std::string& type = "", const rt::Value& params = {},
                 const rt::Value& callback = {});

    // ---- running
    /// Runs the current item now when built, else on the first frame after the build. An empty built
    /// queue is the error "No runnable object added.".
    void start();
    /// The running item counts as finished: "WorkFlow_Part_Finish" on the flow.
    void next();
    void execNext() { next(); }
    /// Item n (1-based) becomes the running one: the next completion starts item n + 1.
    void setIndex(int n);
    /// The 0-based position of the running item.
    [[nodiscard]] int getIndex() const { return _current; }
    /// The item at position n (1-based), or null.
    [[nodiscard]] rt::Ptr<WorkObject> getObjByIndex(int n) const;
    [[nodiscard]] bool isExist(const rt::Value& target) const;
    [[nodiscard]] int length() const { return static_cast<int>(_queue.size()); }

    // ---- clearing
    /// Cleans up and drops the items from `index` (0-based) to the end.
    void remove(int index = 0);
    void removeAll();
    /// Stops listening for completions and cancels a pending start: what the items still have running
    /// (a timer, a sound's end, a delayed call) can no longer start the next item. `start` listens again.
    void stop();
    /// `stop`, drops every item, not built, current 0.
    void clear();
    void gc() { clear(); }

    // ---- state
    [[nodiscard]] bool initFinish() const { return _initFinish; }
    void setInitFinish(bool built) { _initFinish = built; }
    /// 1-based position of the slide's first game item, -1 when it has none.
    [[nodiscard]] int firstGame() const { return _firstGame; }
    /// The game object of `firstGame`, or null.
    [[nodiscard]] rt::Ptr<rt::DisplayObject> firstGameObject() const;
    /// The children of the slide element being run.
    [[nodiscard]] const std::vector<load::XmlNode>& slideItems() const { return _slideItems; }
    /// The name of the text field a speech clip carries.
    std::string defaultTextName = "txt";

private:
    void setUp(WorkObject& item);
    void setUpSpeech(WorkObject& item, const rt::Ptr<rt::DisplayObject>& clip);
    void setUpAnimation(WorkObject& item, const rt::Ptr<rt::DisplayObject>& object);
    void setUpGame(WorkObject& item, const rt::Ptr<rt::DisplayObject>& game);
    void onPartFinish();
    /// Starts the item at the current position, with a trace; nothing past the end.
    void runCurrent();
    void waitFrame();
    [[nodiscard]] rt::Ptr<WorkObject> makeItem(const rt::Value& target, const std::string& type, const rt::Value& params);

    std::vector<rt::Ptr<WorkObject>> _queue;
    int _current = 0;
    bool _initFinish = false;
    int _firstGame = -1;
    std::vector<load::XmlNode> _slideItems;
    rt::Callback _partFinish;
    rt::Ptr<rt::Shape> _frames;
    rt::ScopedConnection _waitingStart;
};

}  // namespace lorvane
