#pragma once
// The fixture app folder tests/fixtures/modules on the virtual clock, with loader kinds for packages and
// sounds that read their files through rt::Files (so injected faults and latency apply) and stand in
// for the runtime's package loader and sounds. Shared by the load tests and the chain benchmark.
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "runtime/event/IOErrorEvent.hpp"
#include "runtime/load/Files.hpp"
#include "runtime/load/LoadEvents.hpp"
#include "runtime/time/Loop.hpp"
#include "src/data/symbols/Loading.hpp"
#include "src/display/PointProgressBar.hpp"
#include "src/display/ProgressBar.hpp"
#include "src/load/BankLoadType.hpp"
#include "src/load/ILoader.hpp"
#include "src/load/LoadHub.hpp"
#include "src/load/URLLoader.hpp"
#include "src/load/XmlNode.hpp"

namespace lorvane::testkit {

/// A child of a fixture symbol: a box of the given size that can hold children of its own.
class FixtureBox : public rt::Container {
    RT_OBJECT(FixtureBox, rt::Container)

public:
    FixtureBox(double w = 0, double h = 0) : _w(w), _h(h) {}
    [[nodiscard]] rt::Rectangle contentBounds() const override { return {0, 0, _w, _h}; }

private:
    double _w, _h;
};

/// A loaded fixture package: makes its symbols by class name, children first, then the code class's
/// `onCreate`, as the class domain does.
class FixturePackage : public rt::Container {
    RT_OBJECT(FixturePackage, rt::Container)

public:
    explicit FixturePackage(load::XmlNode xml) : _xml(std::move(xml)) {}
    static void describe(rt::ClassBuilder<FixturePackage>& b) {
        b.method("newInstance", [](FixturePackage& p, const rt::Args& a) {
            return rt::Value(p.make(a.empty() ? std::string() : a[0].toString()));
        });
    }

    [[nodiscard]] rt::Ptr<rt::Container> make(const std::string& className) const {
        for (const load::XmlNode& symbol : _xml.children()) {
            if (symbol.name() != "symbol" || symbol.attribute("class") != className) continue;
            std::string code = symbol.attribute("code");
            rt::Ptr<rt::Container> object;
            if (code == "com.lorvane.display.ProgressBar") object = std::make_shared<display::ProgressBar>();
            else if (code == "com.lorvane.display.PointProgressBar") object = std::make_shared<display::PointProgressBar>();
            else if (code == "com.lorvane.data.symbols.Loading") object = std::make_shared<data::symbols::Loading>();
            else object = std::make_shared<FixtureBox>();
            object->setClassName(className);
            for (const load::XmlNode& part : symbol.children()) {
                std::string inner = part.attribute("symbol");
                rt::Ptr<rt::Container> child = inner.empty()
                    ? rt::make<FixtureBox>(number(part, "w"), number(part, "h"))
                    : make(inner);
                child->setName(part.attribute("name"));
                child->setX(number(part, "x"));
                child->setY(number(part, "y"));
                object->addChild(child);
            }
            object->onCreate();
            return object;
        }
        return nullptr;
    }

private:
    static double number(const load::XmlNode& node, const char* key) {
        std::string text = node.attribute(key);
        return text.empty() ? 0 : std::stod(text);
    }
    load::XmlNode _xml;
};

/// A sound as the fixture sound loader hands it over: its byte count.
class FixtureSound : public rt::Object {
    RT_OBJECT(FixtureSound, rt::Object)

public:
    explicit FixtureSound(std::size_t bytes) : bytes(bytes) {}
    std::size_t bytes;
};

/// A loader kind over rt::Files that turns the bytes into an item when they are in.
class FixtureLoader : public load::ILoader {
    RT_OBJECT(FixtureLoader, load::ILoader)

public:
    using Make = std::function<rt::Value(const std::vector<std::uint8_t>&, std::string& error)>;
    explicit FixtureLoader(Make make) : _make(std::move(make)) {}
    ~FixtureLoader() override { rt::Files::main().cancel(_read); }

    [[nodiscard]] rt::Value getItem() const override { return _item; }
    bool load(const std::string& address) override {
        std::weak_ptr<FixtureLoader> self = std::static_pointer_cast<FixtureLoader>(shared_from_this());
        _read = rt::Files::main().read(address, {
            .onOpen = {},
            .onProgress = [self](std::size_t loaded, std::size_t total) {
                if (auto l = self.lock()) l->dispatchEvent(rt::progressEvent(loaded, total));
            },
            .onComplete = [self](std::vector<std::uint8_t> bytes) {
                auto l = self.lock();
                if (!l) return;
                std::string error;
                l->_item = l->_make(bytes, error);
                if (!error.empty()) l->dispatchEvent(rt::ioErrorEvent(error));
                else l->dispatchEvent(rt::Event::COMPLETE);
            },
            .onIoError = [self](const std::string& text) {
                if (auto l = self.lock()) l->dispatchEvent(rt::ioErrorEvent(text));
            },
            .onSecurityError = [self](const std::string& text) {
                if (auto l = self.lock()) l->dispatchEvent(rt::securityErrorEvent(text));
            },
        });
        return true;
    }
    bool unloadAndStop() override {
        rt::Files::main().cancel(_read);
        _item = rt::Value();
        return true;
    }

private:
    Make _make;
    rt::Value _item;
    rt::Files::ReadId _read = 0;
};

/// Registers the three loader kinds: the app's data loader, fixture packages and fixture sounds.
inline void registerFixtureKinds() {
    load::ILoader::registerKind(load::BankLoadType::DATA, [] { return rt::Ptr<load::ILoader>(rt::make<load::URLLoader>()); });
    load::ILoader::registerKind(load::BankLoadType::DISPLAY_OBJECT, [] {
        return rt::Ptr<load::ILoader>(rt::make<FixtureLoader>([](const std::vector<std::uint8_t>& bytes, std::string& error) {
            load::XmlNode xml = load::XmlNode::parse(std::string(bytes.begin(), bytes.end()), error);
            return xml ? rt::Value(rt::make<FixturePackage>(xml)) : rt::Value();
        }));
    });
    load::ILoader::registerKind(load::BankLoadType::SOUND, [] {
        return rt::Ptr<load::ILoader>(rt::make<FixtureLoader>([](const std::vector<std::uint8_t>& bytes, std::string&) {
            return bytes.empty() ? rt::Value() : rt::Value(rt::make<FixtureSound>(bytes.size()));
        }));
    });
}

/// A copy of tests/fixtures/modules under the build tree, made the app folder, with the sounds that
/// the scripts name written as short files. Removed at the end.
class ModuleFolder {
public:
    explicit ModuleFolder(const std::string& name) {
        // One folder per process: ctest runs the tests of a suite in parallel processes.
        _root = std::filesystem::path(LORVANE_BINARY_DIR) / "test-app-folders" /
                (name + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(_root);
        std::filesystem::create_directories(_root);
        std::filesystem::copy(std::filesystem::path(LORVANE_SOURCE_DIR) / "tests/fixtures/modules", _root,
                              std::filesystem::copy_options::recursive);
        for (const char* sound : {"Common/click", "Common/star", "M1/m1_001", "M2/m2_001", "M5/m5_001",
                                  "M5/m5_002", "M5/click"})
            writeSound(sound);
        for (int i = 1; i <= 80; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "M12/m12_%03d", i);
            writeSound(name);
        }
        rt::Files::main().setAppFolder(_root);
        rt::Files::main().clearFaults();
    }
    ~ModuleFolder() {
        rt::Files::main().clearFaults();
        std::filesystem::remove_all(_root);
    }
    /// Replaces the app-relative file `path` with `text`.
    void write(const std::string& path, const std::string& text) const {
        std::ofstream(_root / path, std::ios::binary) << text;
    }

private:
    void writeSound(const std::string& name) const {
        auto path = _root / "Audio" / (name + ".mp3");
        std::filesystem::create_directories(path.parent_path());
        std::string frames(1200, '\0');
        frames.replace(0, 3, "ID3");
        std::ofstream(path, std::ios::binary) << frames;
    }
    std::filesystem::path _root;
};

}  // namespace lorvane::testkit
