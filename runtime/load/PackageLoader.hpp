#pragma once
#include <memory>
#include <string>

#include "runtime/display/Container.hpp"
#include "runtime/load/Files.hpp"

namespace rt {

class ClassDomain;
class LoadInfo;
class Stage;
struct Package;

/// Loads a package file (and the fonts, images and sounds it names) into a class domain: the given one,
/// or a new child of the main domain. On completion its classes are defined there (the first definition
/// of a name wins), its fonts are registered, and its root object (an instance of the package's main
/// class, which knows it is the root of a loaded package) becomes the loader's content and only child.
/// Every event comes through `loadInfo()`, each on a later turn of the loop. Main thread only.
///
///     auto loader = rt::make<rt::PackageLoader>();
///     loader->loadInfo()->addEventListener(rt::Event::COMPLETE, onLoaded);
///     loader->load("Data/Common.pkg", rt::ClassDomain::main());
///     ... loader->content() ...
///     loader->unload();
class PackageLoader : public Container {
    RT_OBJECT(PackageLoader, Container)

public:
    PackageLoader();
    ~PackageLoader() override;
    static void describe(ClassBuilder<PackageLoader>& b);

    /// Starts loading; a load still running is dropped and a loaded package unloaded first.
    void load(const std::string& address, Ptr<ClassDomain> domain = nullptr);
    /// Starts the top-level package: it loads into the main domain, relative addresses resolve against its
    /// folder from now on, and its main object is on `stage` while it is constructed; it receives its
    /// added-to-stage notice after its construction.
    void loadTopLevel(const std::string& address, const Ptr<Stage>& stage);
    /// Removes the content and forgets the package ("unload" on the load information). The classes
    /// it defined stay in a domain that others share.
    void unload();
    /// Stops a running load.
    void close();

    [[nodiscard]] const Ptr<LoadInfo>& loadInfo() const { return _info; }
    [[nodiscard]] Ptr<DisplayObject> content() const;

private:
    struct Job;
    void start(const std::string& address, Ptr<ClassDomain> domain, const Ptr<Stage>& stage);
    void packageRead(std::vector<std::uint8_t> bytes);
    void assetsRead();
    void fail(std::string text);
    /// Defines the classes and makes the root; the stage for a top-level package.
    Ptr<Stage> finish();

    Ptr<LoadInfo> _info;
    std::unique_ptr<Job> _job;
};

}  // namespace rt
