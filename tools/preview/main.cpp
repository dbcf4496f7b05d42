// preview: renders a symbol of a package at a frame, or a strip of frames, to PNG, so art can be checked
// without the app.
//
//   preview [--app DIR] PACKAGE [--symbol CLASS] [--frame N|LABEL | --frames A-B] [--center]
//           [--scale S] [--out FILE]
//
// The package's address is taken inside the app folder (by default the package's own folder). The
// symbol defaults to the package's main class; it stands at the stage origin as the editor placed it,
// or with --center in the middle of the stage. A strip shows the frames left to right, six to a row.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "runtime/display/Clip.hpp"
#include "runtime/display/Stage.hpp"
#include "runtime/display/StageRenderer.hpp"
#include "runtime/load/ClassDomain.hpp"
#include "runtime/load/LoadEvents.hpp"
#include "runtime/load/LoadInfo.hpp"
#include "runtime/load/Package.hpp"
#include "runtime/load/PackageLoader.hpp"
#include "runtime/time/Loop.hpp"
#include "src/AppSetup.hpp"

namespace {

// Filled by parse and resolved in main, where an empty string or a zero means "not given" and a
// default is worked out there.
struct Options {
    std::string app;
    std::string package;
    std::string symbol;
    std::string frame = "1";
    // Stays 0 without --frames; a first frame above 0 makes main draw the span and ignore `frame`.
    int firstFrame = 0, lastFrame = 0;
    bool center = false;
    double scale = 0;
    std::string out;
};

// Gives back the exit code 2, so main can return the call directly; failures after the arguments
// are accepted exit with 1.
int usage(const std::string& problem) {
    std::cerr << "preview: " << problem << "\n"
              << "usage: preview [--app DIR] PACKAGE [--symbol CLASS] [--frame N|LABEL | --frames A-B] [--center]\n"
              << "               [--scale S] [--out FILE]\n";
    return 2;
}

// `problem` must come in empty: it carries the message and also decides the result, and the first
// argument that sets it ends the loop.
bool parse(int argc, char** argv, Options& o, std::string& problem) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Moves `i` onto the value, so the loop does not read it again as an option. The next
        // argument is taken whatever it looks like, even one starting with "--".
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                problem = arg + " needs a value";
                return {};
            }
            return argv[++i];
        };
        if (arg == "--app") o.app = value();
        else if (arg == "--symbol") o.symbol = value();
        else if (arg == "--frame") o.frame = value();
        else if (arg == "--frames") {
            const std::string span = value();
            const auto dash = span.find('-');
            try {
                o.firstFrame = std::stoi(span.substr(0, dash));
                // "3-8" gives 3 and 8; a lone "5" has no dash, so both ends become 5 and one frame
                // is drawn.
                o.lastFrame = dash == std::string::npos ? o.firstFrame : std::stoi(span.substr(dash + 1));
            } catch (const std::exception&) {
                problem = "--frames takes A-B";
            }
            // Also guarantees that main's frame list is never empty, which its front() and its
            // division by the column count rely on.
            if (o.firstFrame < 1 || o.lastFrame < o.firstFrame) problem = "--frames takes A-B with 1 <= A <= B";
        } else if (arg == "--center") o.center = true;
        else if (arg == "--scale") o.scale = std::atof(value().c_str());
        else if (arg == "--out") o.out = value();
        else if (arg.starts_with("--")) problem = "unknown option " + arg;
        else if (o.package.empty()) o.package = arg;
        else problem = "one package at a time";
        if (!problem.empty()) return false;
    }
    if (o.package.empty()) problem = "no package given";
    return problem.empty();
}

// Copies one rendering into the strip at (x, y).
void paste(cairo_t* cr, const rt::StageRenderer& r, double x, double y) {
    // The surface wraps the renderer's pixels without copying them, so the paint has to happen
    // before the next render overwrites them. The cast is there because cairo takes a mutable
    // pointer; as a source the pixels are only read.
    cairo_surface_t* tile = cairo_image_surface_create_for_data(const_cast<unsigned char*>(r.pixels()), CAIRO_FORMAT_ARGB32,
                                                                r.width(), r.height(), r.stride());
    cairo_set_source_surface(cr, tile, x, y);
    cairo_paint(cr);
    // Drops only this function's reference. The context keeps the tile as its source until the
    // next paste or until it is destroyed, so the renderer must live that long.
    cairo_surface_destroy(tile);
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (std::string problem; !parse(argc, argv, o, problem)) return usage(problem);

    namespace fs = std::filesystem;
    const fs::path packagePath = fs::absolute(o.package);
    const fs::path app = o.app.empty() ? packagePath.parent_path() : fs::absolute(o.app);
    // Worked out from the path text alone: /a/content/Data/Common.pkg under /a/content becomes
    // Data/Common.pkg. A package elsewhere gives a path starting with "..", or an empty one, and
    // is refused.
    const fs::path address = packagePath.lexically_relative(app);
    if (address.empty() || address.native().starts_with("..")) return usage("the package is not inside the app folder");
    rt::Files::main().setAppFolder(app);
    // The app's classes, so symbols bound to them (the message box, the progress bars) render too.
    lorvane::installApp();

    auto stage = rt::make<rt::Stage>();
    auto loader = rt::make<rt::PackageLoader>();
    std::string error;
    // Both listeners are added before the load starts and write to `error`, which also ends the
    // waiting loop below.
    loader->loadInfo()->addEventListener(rt::IOErrorEvent::IO_ERROR,
                                         rt::listener<rt::IOErrorEvent>([&](rt::IOErrorEvent& e) { error = e.text; }));
    loader->loadInfo()->addEventListener(rt::SecurityErrorEvent::SECURITY_ERROR,
                                         rt::listener<rt::SecurityErrorEvent>([&](rt::SecurityErrorEvent& e) { error = e.text; }));
    loader->load(address.generic_string(), rt::ClassDomain::main());
    while (rt::Loop::main().hasTasks() && error.empty() && !loader->content()) rt::Loop::main().advance(0);
    if (!error.empty()) {
        std::cerr << "preview: " << error << "\n";
        return 1;
    }
    const auto& package = *loader->loadInfo()->package();
    const std::string symbol = o.symbol.empty() ? package.mainClass : o.symbol;
    // The cast gives null for a class that is not a display object too, so that case ends in the
    // same message as an unknown symbol.
    auto object = std::dynamic_pointer_cast<rt::DisplayObject>(rt::ClassDomain::main()->instantiate(symbol));
    if (!object) {
        std::cerr << "preview: " << address.generic_string() << " has no symbol " << symbol << "\n";
        return 1;
    }
    stage->addChild(object);
    // Null for a display object without frames; the frame steps below are then skipped and the
    // object is drawn as it is.
    auto clip = std::dynamic_pointer_cast<rt::Clip>(object);

    std::vector<int> frames;
    if (o.firstFrame > 0) {
        for (int f = o.firstFrame; f <= o.lastFrame; ++f) frames.push_back(f);
    } else if (clip && !o.frame.empty() && !std::isdigit(static_cast<unsigned char>(o.frame[0]))) {
        // Reached only when the value does not start with a digit: "intro" is looked up as a
        // label, while "12" goes to the number branch. A result of 0 means the label does not
        // exist.
        const int f = clip->frameOfLabel(o.frame);
        if (f == 0) {
            std::cerr << "preview: " << symbol << " has no label " << o.frame << "\n";
            return 1;
        }
        frames.push_back(f);
    } else {
        // Text that is no number reads as 0 and is raised to 1, the first frame.
        frames.push_back(std::max(1, std::atoi(o.frame.c_str())));
    }

    // Comes before the centring because the bounds are measured on the frame shown. The shift is
    // then kept for the whole strip, so movement between frames stays visible.
    if (clip) clip->gotoAndStop(frames.front());
    if (o.center) {
        const rt::Rectangle b = object->getBounds(stage.get());
        // Moves by the distance between the two middles: on a stage 800 wide, bounds from 100 to
        // 300 have their middle at 200, so x grows by 200.
        object->setX(object->x() + rt::Stage::WIDTH / 2 - (b.x + b.width / 2));
        object->setY(object->y() + rt::Stage::HEIGHT / 2 - (b.y + b.height / 2));
    }

    const bool strip = frames.size() > 1;
    // A scale of 0 or less, which is also what unreadable text gives, falls back to 0.3 for a
    // strip and 1 for a single frame.
    const double scale = o.scale > 0 ? o.scale : strip ? 0.3 : 1;
    const int tileW = std::max(1, static_cast<int>(std::lround(rt::Stage::VISIBLE_WIDTH * scale)));
    const int tileH = std::max(1, static_cast<int>(std::lround(rt::Stage::HEIGHT * scale)));
    const int columns = std::min<int>(6, static_cast<int>(frames.size()));
    // Rounds up: 8 frames in 6 columns give (8 + 5) / 6 = 2 rows.
    const int rows = static_cast<int>((frames.size() + columns - 1) / columns);
    const int gap = strip ? 4 : 0;

    // Gaps lie only between tiles, so 6 columns add 5 gaps of 4 pixels, 20 in all.
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, columns * tileW + (columns - 1) * gap,
                                                        rows * tileH + (rows - 1) * gap);
    cairo_t* cr = cairo_create(sheet);
    // The grey stays visible in the gaps and in the unused cells of the last row.
    cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
    cairo_paint(cr);
    rt::StageRenderer renderer(tileW, tileH);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (clip) clip->gotoAndStop(frames[i]);
        renderer.render(*stage);
        // Fills row by row: the eighth frame has i = 7, so it lands in column 1 of row 1, counted
        // from 0.
        paste(cr, renderer, static_cast<double>(i % columns) * (tileW + gap), static_cast<double>(i / columns) * (tileH + gap));
        std::cout << symbol << " frame " << frames[i];
        if (clip && !clip->currentFrameLabel().empty()) std::cout << " (" << clip->currentFrameLabel() << ")";
        std::cout << "\n";
    }
    cairo_destroy(cr);

    // The default name uses the resolved frame number even when a label was asked for, and is
    // relative to the working directory.
    const std::string out = !o.out.empty() ? o.out
                            : strip ? symbol + "-frames-" + std::to_string(frames.front()) + "-" + std::to_string(frames.back()) + ".png"
                                    : symbol + "-frame-" + std::to_string(frames.front()) + ".png";
    // A sheet that could not be created also reports its error here, since cairo hands back an
    // error surface instead of null.
    const cairo_status_t status = cairo_surface_write_to_png(sheet, out.c_str());
    cairo_surface_destroy(sheet);
    if (status != CAIRO_STATUS_SUCCESS) {
        std::cerr << "preview: can not write " << out << "\n";
        return 1;
    }
    std::cout << "wrote " << out << "\n";
    return 0;
}
