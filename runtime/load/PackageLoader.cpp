/*
 * Loads a package and turns it into a live root object, reporting progress through one LoadInfo
 * that the loader keeps for its whole life. Control runs from start to packageRead, which parses
 * the file and requests its images and sounds, then to assetsRead once the last of those has
 * answered, and on to finish, which defines the classes and constructs the root. State for a load
 * in progress sits in a Job; a null _job means nothing is loading. Failures after reading begins
 * drop the job before an error event goes out, so a listener may start another load straight away.
 */
#include "runtime/load/PackageLoader.hpp"

#include "runtime/audio/AudioDecoder.hpp"
#include "runtime/audio/TimelineSounds.hpp"
#include "runtime/core/Trace.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/display/ImageDecoder.hpp"
#include "runtime/display/Stage.hpp"
#include "runtime/load/ClassDomain.hpp"
#include "runtime/load/ClassRegistry.hpp"
#include "runtime/load/LoadEvents.hpp"
#include "runtime/load/LoadInfo.hpp"
#include "runtime/load/SymbolFactory.hpp"

namespace rt {

namespace {

// The process-wide slot for the top-level package's info: null until a top-level load starts, then
// replaced by each later one. loaderUrl and topLevel both read it.
Ptr<LoadInfo>& topLevelInfo() {
    static Ptr<LoadInfo> info;
    return info;
}

// The query is cut first so that a slash inside it is not taken for a folder: "lib/a.xml?p=x/y"
// gives "lib". An address without a slash gives "", which join treats as no prefix.
std::string folderOf(std::string_view address) {
    address = address.substr(0, address.find('?'));
    const auto slash = address.find_last_of("/\\");
    return slash == std::string_view::npos ? std::string() : std::string(address.substr(0, slash));
}

std::string join(const std::string& folder, const std::string& file) { return folder.empty() ? file : folder + "/" + file; }

}  // namespace

// ---- LoadInfo

void LoadInfo::describe(ClassBuilder<LoadInfo>& b) {
    b.property("url", [](LoadInfo& i) { return Value(i.url()); })
        .property("loaderURL", [](LoadInfo& i) { return Value(i.loaderUrl()); })
        .property("bytesLoaded", &LoadInfo::bytesLoaded)
        .property("bytesTotal", &LoadInfo::bytesTotal)
        .property("frameRate", &LoadInfo::frameRate)
        .property("content", [](LoadInfo& i) { return Value(i.content()); })
        .property("applicationDomain", [](LoadInfo& i) { return Value(i.domain()); })
        .property("loader", [](LoadInfo& i) { return Value(i.loader()); });
}

// Until a top-level load has started there is no loading package to name, so the info answers with
// its own address.
std::string LoadInfo::loaderUrl() const {
    const auto& top = topLevelInfo();
    return top ? top->url() : _url;
}

double LoadInfo::frameRate() const { return _package ? _package->frameRate : 30; }

// Gives null for an object without an origin and also when the info has gone, since an origin
// holds it only weakly. Callers must check.
Ptr<LoadInfo> LoadInfo::of(const Object& object) {
    return object.origin() ? object.origin()->info.lock() : nullptr;
}

const Ptr<LoadInfo>& LoadInfo::topLevel() { return topLevelInfo(); }

// ---- PackageLoader

struct PackageLoader::Job {
    std::string address;
    /// The address the file is read by, and the folder its assets are read from.
    std::string readAddress;
    std::string assetFolder;
    Ptr<ClassDomain> domain;
    std::weak_ptr<Stage> stage;
    bool topLevel = false;
    std::vector<Files::ReadId> reads;
    std::shared_ptr<Package> package;
    // Images and sounds still unanswered, whether they will succeed or fail; reaching zero
    // triggers assetsRead.
    std::size_t pending = 0;
    // The first asset failure only; later ones are ignored, and the load fails with this text once
    // every read has answered.
    std::string assetError;
    /// The package's font files on disk, in the order of its fonts.
    std::vector<std::string> fontPaths;
};

PackageLoader::PackageLoader() : _info(make<LoadInfo>()) {
    // Timeline sounds name the sound classes of the packages; the first loader teaches clips to play them.
    static const bool soundsHooked = (audio::installTimelineSounds(&SymbolFactory::timelineSound), true);
    (void)soundsHooked;
}
PackageLoader::~PackageLoader() { close(); }

void PackageLoader::describe(ClassBuilder<PackageLoader>& b) {
    b.property("contentLoaderInfo", [](PackageLoader& l) { return Value(l.loadInfo()); })
        .property("content", [](PackageLoader& l) { return Value(l.content()); })
        .method("load", [](PackageLoader& l, const Args& a) {
            // A missing address becomes "" and a missing domain becomes null, for which load makes
            // a new domain.
            l.load(a.empty() ? std::string() : a[0].toString(), a.size() > 1 ? a[1].as<ClassDomain>() : nullptr);
            return Value();
        })
        .method("unload", [](PackageLoader& l, const Args&) {
            l.unload();
            return Value();
        })
        .method("close", [](PackageLoader& l, const Args&) {
            l.close();
            return Value();
        });
}

Ptr<DisplayObject> PackageLoader::content() const { return _info->content(); }

// Without a given domain the package gets a new one made from the main domain, whereas a top-level
// package defines its classes in the main domain itself.
void PackageLoader::load(const std::string& address, Ptr<ClassDomain> domain) {
    start(address, domain ? std::move(domain) : make<ClassDomain>(ClassDomain::main()), nullptr);
}

void PackageLoader::loadTopLevel(const std::string& address, const Ptr<Stage>& stage) {
    start(address, ClassDomain::main(), stage);
}

void PackageLoader::start(const std::string& address, Ptr<ClassDomain> domain, const Ptr<Stage>& stage) {
    // The earlier load must be cancelled before _job is replaced, because its handlers would
    // otherwise work on the new job. Old content is unloaded while the info still carries its old
    // address, so UNLOAD listeners see that one.
    close();
    if (_info->content()) unload();
    _job = std::make_unique<Job>();
    Job& job = *_job;
    job.address = address;
    job.domain = std::move(domain);
    job.stage = stage;
    job.topLevel = stage != nullptr;
    job.readAddress = address;
    job.assetFolder = folderOf(address);
    if (job.topLevel) {
        // Every later address resolves against the top-level package's folder; the package itself and
        // its assets are read from there too.
        const Files::Resolution r = Files::main().resolve(address);
        // For a relative path "game/main.xml" the base folder becomes "game", the file is read as
        // "main.xml" and assets get no prefix; keeping "game" in either would apply the folder
        // twice. When the address does not resolve, it is read as given.
        if (r.ok()) {
            Files::main().setBaseFolder(folderOf(r.relative));
            const auto slash = r.relative.find_last_of('/');
            job.readAddress = slash == std::string::npos ? r.relative : r.relative.substr(slash + 1);
            job.assetFolder.clear();
        }
        topLevelInfo() = _info;
    }
    _info->_url = address;
    _info->_bytesLoaded = _info->_bytesTotal = 0;
    _info->_domain = job.domain;
    _info->_loader = std::static_pointer_cast<PackageLoader>(shared_from_this());

    // Handlers hold the loader weakly so that a pending read does not keep it alive. Both casts
    // use shared_from_this, so the loader must already be owned by a shared pointer.
    std::weak_ptr<PackageLoader> weak = std::static_pointer_cast<PackageLoader>(shared_from_this());
    Files::ReadHandlers h;
    h.onOpen = [weak] {
        if (auto self = weak.lock()) self->_info->dispatchEvent(Event::OPEN);
    };
    h.onProgress = [weak](std::size_t loaded, std::size_t total) {
        if (auto self = weak.lock()) {
            self->_info->_bytesLoaded = static_cast<double>(loaded);
            self->_info->_bytesTotal = static_cast<double>(total);
            self->_info->dispatchEvent(progressEvent(loaded, total));
        }
    };
    h.onComplete = [weak](std::vector<std::uint8_t> bytes) {
        if (auto self = weak.lock()) self->packageRead(std::move(bytes));
    };
    h.onIoError = [weak](const std::string& text) {
        if (auto self = weak.lock()) self->fail(text);
    };
    h.onSecurityError = [weak](const std::string& text) {
        if (auto self = weak.lock()) {
            self->_job.reset();
            self->_info->dispatchEvent(securityErrorEvent(text));
        }
    };
    job.reads.push_back(Files::main().read(job.readAddress, std::move(h)));
}

void PackageLoader::packageRead(std::vector<std::uint8_t> bytes) {
    Job& job = *_job;
    try {
        // Parsed under the requested address, not readAddress, so error messages show what the
        // caller asked for.
        job.package = std::make_shared<Package>(Package::parseInPlace(bytes, job.address));
    } catch (const PackageError& e) {
        return fail(e.message());
    }
    Package& package = *job.package;
    // Fonts are only resolved to paths here, not read. One that does not resolve fails the whole
    // load, which keeps fontPaths[i] matched to fonts[i].
    for (const FontDef& font : package.fonts) {
        const auto address = join(job.assetFolder, font.file);
        const Files::Resolution r = Files::main().resolve(address);
        if (!r.ok()) return fail(package.where(font.offset, "missing font " + font.name + ": " + Files::errorText(address, r)));
        job.fontPaths.push_back(r.path.string());
    }

    // Images and sounds are read together and decoded as they arrive; the package completes once all
    // are in.
    std::weak_ptr<PackageLoader> weak = std::static_pointer_cast<PackageLoader>(shared_from_this());
    // `decode` stores its result in the package record and returns "" on success or an error text.
    // A failed read is worded "missing image a.png: ...", a failed decode "image a.png: ...".
    auto readAsset = [&](const std::string& file, std::size_t offset, const char* what,
                         std::function<std::string(std::span<const std::uint8_t>)> decode) {
        ++job.pending;
        auto done = [weak, offset, what, file](const std::string& error, bool missing) {
            auto self = weak.lock();
            if (!self) return;
            Job& j = *self->_job;
            if (!error.empty() && j.assetError.empty())
                j.assetError = j.package->where(offset, (missing ? "missing " : "") + std::string(what) + " " + file + ": " + error);
            if (--j.pending == 0) self->assetsRead();
        };
        Files::ReadHandlers h;
        h.onComplete = [done, decode = std::move(decode)](std::vector<std::uint8_t> data) { done(decode(data), false); };
        h.onIoError = [done](const std::string& text) { done(text, true); };
        h.onSecurityError = h.onIoError;
        job.reads.push_back(Files::main().read(join(job.assetFolder, file), std::move(h)));
    };
    // The decoders keep references to elements of the package's vectors, so images and sounds must
    // not be added or removed while reads are outstanding.
    for (ImageDef& image : package.images)
        readAsset(image.file, image.offset, "image", [&image](std::span<const std::uint8_t> data) {
            image.picture = ImageDecoder::decode(data);
            return image.picture ? std::string() : std::string("not a PNG or SVG image");
        });
    for (SoundDef& sound : package.sounds)
        readAsset(sound.file, sound.offset, "sound", [&sound](std::span<const std::uint8_t> data) {
            audio::DecodeResult result = audio::decodeToMixerFormat(data);
            if (!result.ok()) return result.error;
            if (!result.note.empty()) trace("Sound \"" + sound.file + "\": " + result.note);
            sound.frames = std::make_shared<const std::vector<float>>(std::move(result.pcm.samples));
            return std::string();
        });
    // With no images or sounds no handler will ever count down to zero, so construction starts
    // from here.
    if (job.pending == 0) assetsRead();
}

void PackageLoader::assetsRead() {
    if (!_job->assetError.empty()) return fail(_job->assetError);
    Ptr<Stage> stage;
    try {
        stage = finish();
    } catch (const PackageError& e) {
        return fail(e.message());
    } catch (const std::exception& e) {
        // A constructor that threw: the package is reported as failed rather than half made.
        return fail(_info->url() + ": " + e.what());
    }
    // The notices come after the construction, outside the failure handling: a listener that throws is
    // the loop's business, not a failed load.
    if (stage) {
        _info->content()->dispatchEvent(Event::ADDED_TO_STAGE);
    } else {
        addChild(_info->content());
    }
    _info->dispatchEvent(Event::INIT);
    _info->dispatchEvent(Event::COMPLETE);
}

// Takes the text by value because assetsRead passes a string stored in the job that the next line
// destroys.
void PackageLoader::fail(std::string text) {
    _job.reset();
    _info->dispatchEvent(ioErrorEvent(text));
}

Ptr<Stage> PackageLoader::finish() {
    Job& job = *_job;
    std::shared_ptr<const Package> package = job.package;
    const SymbolFactory::Maker makeSymbol = SymbolFactory::define(package, job.domain, _info, job.fontPaths);

    auto origin = std::make_shared<Origin>();
    origin->domain = job.domain;
    origin->url = package->url;
    origin->info = _info;
    auto stage = job.stage.lock();
    // Runs before the root's own construction code, so that code already finds the object marked
    // as root and, for a top-level load, on the stage.
    const SymbolFactory::BeforeCreate beforeCreate = [&](const Ptr<DisplayObject>& object) {
        object->setIsRoot(true);
        // The top-level main object is on the stage while it is constructed; it has no listeners yet, so
        // it hears of its arrival only from the notice sent after its construction.
        if (stage) stage->addChild(object);
    };

    Ptr<DisplayObject> root;
    const std::string& main = package->mainClass;
    // A symbol of the package wins over a registered code class of the same name. An empty name
    // matching no symbol gives a plain clip, which keeps its default class name.
    if (const SymbolDef* symbol = package->symbol(main)) {
        root = makeSymbol(*symbol, origin, beforeCreate);
    } else if (main.empty() || ClassRegistry::main().has(main)) {
        root = SymbolFactory::codeObject(main);
        if (!root) throw PackageError(package->where(0, SymbolFactory::codeClassError(main)));
        if (!main.empty()) root->setClassName(main);
        // The origin is set before onCreate so that construction code can already find its load
        // info through LoadInfo::of.
        root->setOrigin(origin);
        beforeCreate(root);
        root->onCreate();
    } else {
        throw PackageError(package->where(0, "unknown main class " + main));
    }

    // Published only after construction succeeded: while the root is being constructed the info
    // has no content, and a throw leaves it that way.
    _info->_package = package;
    _info->_content = root;
    _job.reset();
    return stage;
}

// Stops a load silently, with no event, and does nothing when none is running. Ids are never taken
// off the list, so finished reads are cancelled again too.
void PackageLoader::close() {
    if (!_job) return;
    for (Files::ReadId id : _job->reads) Files::main().cancel(id);
    _job.reset();
}

void PackageLoader::unload() {
    close();
    // Content is removed only if it is still this loader's child; a root on the stage or moved to
    // another parent stays where it is.
    if (auto content = _info->content(); content && content->parent().get() == this) removeChild(content);
    const bool hadContent = _info->_content != nullptr;
    _info->_content = nullptr;
    _info->_package = nullptr;
    // Sent after the references are cleared, so listeners see null content, and only if there was
    // content, so a second unload is silent.
    if (hadContent) _info->dispatchEvent(Event::UNLOAD);
}

}  // namespace rt
