#pragma once
#include <cstdint>
#include <string>

#include "runtime/core/Callback.hpp"
#include "runtime/core/Ptr.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/event/Connection.hpp"

namespace rt {
class Shape;
}

namespace lorvane::data {

/// The root of every main class of the app's packages: stops its own timeline at frame 1.
class DataBase : public rt::Clip {
    RT_OBJECT(DataBase, rt::Clip)

public:
    void onCreate() override;
    /// True while the object's parent is the stage: it is the top-level movie.
    [[nodiscard]] bool isTopLevel() const;
};

/// The start-up shell of every package that loads a module: it initialises the hub, becomes the base
/// container on which the lesson is stacked, runs the one per-frame loop over `Global::enterFrameList`,
/// pauses on the application's deactivation and resumes on its activation, and starts the module load
/// sequence once three things hold, in any order: it is on the stage, its own package is complete, and
/// the module name is known. When the module's files are in it makes the module root by class name
/// ("com.lorvane.activities." + module id) and hands over to its subclass's set-up.
///
/// The rules:
/// - The top-level movie counts as complete at once and runs standalone (its own file name is the
///   module); a package a host loaded waits for its package's completion and for the host's
///   `moduleName`.
/// - The load starts exactly once per start (`gc` makes a new start need every trigger again).
/// - While the application is inactive no per-frame callback runs and all audio is paused; the time
///   spent inactive is added to `Global::disableTime`, once per deactivation.
/// - A failed load, and a module root class that no package brings, show the warning box whose OK
///   leaves the module as the hosting mode requires (`Func::handleExit`); before any art is in, the box
///   is drawn in code.
///
///     class MyShell : public LoadBase { ... };   // the subclass's loadComplete sets the lesson up
///     shell->setModuleName("NO_02_01");          // a host starts the module
class LoadBase : public DataBase {
    RT_OBJECT(LoadBase, DataBase)

public:
    explicit LoadBase(std::string moduleName = "", bool autoStart = true);
    ~LoadBase() override;
    static void describe(rt::ClassBuilder<LoadBase>& b);
    void onCreate() override;

    /// The host's way to start a module: the hub's module name, the tracking item, then `startLoad`.
    void setModuleName(const std::string& name);
    [[nodiscard]] const std::string& moduleNameGiven() const { return _moduleName; }
    /// Quits the application.
    void exit(const rt::Value& ignored = {});
    /// Starts and stops the per-frame loop (adding it twice keeps one).
    void addGlobalEnterFrame();
    void removeGlobalEnterFrame();
    [[nodiscard]] bool enterFrameRunning() const { return _loopRunning; }
    /// One frame of the loop: every entry of `Global::enterFrameList`.
    static void updateAll(const rt::Value& event = {});
    void activateHandler(const rt::Value& event = {});
    void deactivateHandler(const rt::Value& event = {});
    /// Back to waiting: a new start needs every trigger again.
    virtual void gc();

    [[nodiscard]] bool isAddedToStage() const { return _isAddedToStage; }
    [[nodiscard]] bool isComplete() const { return _isComplete; }
    [[nodiscard]] std::int64_t disableTimeStart() const { return _disableTimeStart; }

    // The steps a subclass (the menu app) calls itself.
    void onAddedToStage(const rt::Value& event = {});
    void onComplete(const rt::Value& event = {});
    void onLoadError(const rt::Value& event = {});

protected:
    /// Called by the load sequence when the module can start: makes the module root.
    virtual void loadComplete();
    void startLoad();
    /// The trace with this shell's text form before it.
    void trace(const std::string& text) const;

    std::string _moduleName;

private:
    /// The warning box, drawn in code when the box's art is not loaded; its text is a reported failure
    /// (standard error, and a headless run ends with 1).
    void showLoadError(const std::string& message);

    bool _autoStart;
    bool _isAddedToStage = false;
    bool _isComplete = false;
    bool _loadStarted = false;
    bool _inactive = false;
    bool _loopRunning = false;
    std::int64_t _disableTimeStart = 0;
    rt::Ptr<rt::Shape> _frameReceiver;
    rt::ScopedConnection _frames;
    rt::ScopedConnection _addedToStage;
    rt::ScopedConnection _packageComplete;
    rt::ScopedConnection _activate;
    rt::ScopedConnection _deactivate;
    rt::Callback _loadError;
};

}  // namespace lorvane::data
