/*
 * Draws pages into bitmaps, writes them as one PDF and either leaves it in the save folder or
 * queues it with lp. Starting decides whether printing may go on and finds the printer; adding
 * pages and sending do nothing until it has succeeded. Each page is drawn when it is added, and
 * the PDF is made only on sending. Sending closes the job even when it fails, so a retry needs a
 * new job.
 */
#include "runtime/app/PrintJob.hpp"

#include <cairo-pdf.h>
#include <cairo.h>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <unistd.h>

#include "runtime/app/ChildProcess.hpp"
#include "runtime/app/LaunchOptions.hpp"
#include "runtime/core/Trace.hpp"
#include "runtime/display/BitmapData.hpp"
#include "runtime/display/DisplayObject.hpp"
#include "runtime/time/Loop.hpp"

namespace rt {
namespace {

constexpr double PIXELS_PER_POINT = PrintJob::DPI / 72.0;
constexpr double LP_POLL_MS = 200;

// The default destination of the printer queue, or "" when there is none.
std::string defaultPrinter() {
    // The environment goes before the system default, LPDEST before PRINTER, and a variable set to
    // "" is passed over.
    for (const char* variable : {"LPDEST", "PRINTER"})
        if (const char* v = std::getenv(variable); v && *v) return v;
    auto lpstat = ChildProcess::start({"lpstat", "-d"});
    if (!lpstat || lpstat->wait() != 0) return {};
    const std::string& out = lpstat->output();
    // A line such as "system default destination: office" gives "office". Output without this mark
    // counts as no printer.
    const std::string mark = "destination: ";
    const auto at = out.find(mark);
    if (at == std::string::npos) return {};
    std::string name = out.substr(at + mark.size());
    name = name.substr(0, name.find_first_of("\r\n"));
    return name;
}

// Lets lp run to its end on later turns, then drops the spooled copy.
void watchQueue(std::shared_ptr<ChildProcess> lp, std::string file) {
    // Checks without blocking and schedules itself again until lp has ended. The closure is
    // mutable so that it can move the process and file name on to the next turn.
    Loop::main().schedule(LP_POLL_MS, [lp = std::move(lp), file = std::move(file)]() mutable {
        if (!lp->poll()) {
            watchQueue(std::move(lp), std::move(file));
            return;
        }
        if (lp->exitStatus() != 0) trace("Print: the printer queue refused the job (lp ended with " +
                                         std::to_string(lp->exitStatus()) + ")");
        // Removed only now because lp may still read the file while it runs, and removed whether
        // or not the job was accepted.
        std::filesystem::remove(file);
    });
}

}  // namespace

PrintJob::PrintJob() = default;
PrintJob::~PrintJob() = default;

bool PrintJob::start() {
    if (_started || _sent) return false;
    const LaunchOptions& options = LaunchOptions::current();
    if (options.headless) {
        if (options.saveDir.empty()) {
            trace("Print: no --save-dir to print into");
            return false;
        }
        _started = true;
        return true;
    }
    if (!ChildProcess::findProgram("lp")) {
        trace("Print: no printer queue (lp) on this device");
        return false;
    }
    _printer = defaultPrinter();
    if (_printer.empty()) {
        trace("Print: no default printer");
        return false;
    }
    // When zenity can not be started there is no question and the job goes on. --no-markup shows
    // characters such as "&" in the printer's name as they are.
    if (auto ask = ChildProcess::start({"zenity", "--question", "--no-markup", "--title=Print",
                                        "--ok-label=Print", "--text=Print this screen on " + _printer + "?"})) {
        // A refusal leaves _started false, so start may be called again.
        if (ask->wait() != 0) return false;
    }
    _started = true;
    return true;
}

bool PrintJob::addPage(const DisplayObject& sprite, const Rectangle* area) {
    if (!_started || _sent) return false;
    const Rectangle source = area ? *area : sprite.getBounds(&sprite);
    // The sprite's own scale, rotation and skew, without its place in its parent.
    Matrix look = sprite.matrix();
    look.tx = look.ty = 0;
    const Rectangle shown = look.applyBounds(source);
    // One unit of the transformed sprite counts as one point on paper, and what exceeds the
    // printable area is cut, not shrunk.
    const double w = std::min(shown.width, pageWidth());
    const double h = std::min(shown.height, pageHeight());
    // Rounds up so that a partly covered last pixel is kept: 100 points give 208.33, so 209
    // pixels. The minimum of 1 covers an empty area.
    const int wPx = std::max(1, static_cast<int>(std::ceil(w * PIXELS_PER_POINT)));
    const int hPx = std::max(1, static_cast<int>(std::ceil(h * PIXELS_PER_POINT)));

    auto image = make<BitmapData>(wPx, hPx, false, 0xffffffff);
    Matrix toPixels = look;
    // Brings the top-left corner of the shown area to 0,0. This comes before the scaling because
    // shown.x and shown.y are in points.
    toPixels.translate(-shown.x, -shown.y);
    toPixels.scale(PIXELS_PER_POINT, PIXELS_PER_POINT);
    // Only the area itself, even where the sprite draws beyond it.
    const Rectangle clip = toPixels.applyBounds(source).intersection(image->rect());
    image->draw(sprite, toPixels, {}, BlendMode::Normal, &clip, true);
    _pages.push_back(std::move(image));
    return true;
}

bool PrintJob::writePdf(const std::string& path) const {
    cairo_surface_t* pdf = cairo_pdf_surface_create(path.c_str(), PAPER_WIDTH, PAPER_HEIGHT);
    cairo_t* cr = cairo_create(pdf);
    for (const auto& page : _pages) {
        const PixelImage pixels = page->image();
        // Cairo uses these pixels in place, so they must stay valid until the picture is
        // destroyed. It wants the row length in bytes, hence the 4 for each pixel.
        cairo_surface_t* picture = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(pixels.data), CAIRO_FORMAT_ARGB32, pixels.width, pixels.height,
            pixels.stride * 4);
        cairo_save(cr);
        // Translating before scaling keeps the margin at 36 points instead of 36 pixels. The save
        // and restore around it stop the transforms from adding up from page to page.
        cairo_translate(cr, MARGIN, MARGIN);
        cairo_scale(cr, 1 / PIXELS_PER_POINT, 1 / PIXELS_PER_POINT);
        cairo_set_source_surface(cr, picture, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(picture);
        cairo_show_page(cr);
    }
    cairo_destroy(cr);
    // Finishing writes out what is left, so the status is read after it. Cairo objects keep their
    // first error, which makes one check enough for all the calls above.
    cairo_surface_finish(pdf);
    const bool ok = cairo_surface_status(pdf) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(pdf);
    return ok;
}

void PrintJob::send() {
    if (!_started || _sent) return;
    _sent = true;
    if (_pages.empty()) return;
    const LaunchOptions& options = LaunchOptions::current();
    if (options.headless) {
        std::error_code ec;
        // A failure is not checked here; it shows when the file can not be opened below.
        std::filesystem::create_directories(options.saveDir, ec);
        // Claim a new name first, so that no earlier print (nor a link put in its place) is written over.
        for (int n = 1; n < 100000; ++n) {
            const std::string path = (std::filesystem::path(options.saveDir) / ("print" + std::to_string(n) + ".pdf")).string();
            const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
            if (fd < 0) {
                // Only a taken name is worth another number: with print1.pdf and print2.pdf there,
                // the third try gets print3.pdf. Other errors, such as a missing folder, would
                // come back for each number.
                if (errno == EEXIST) continue;
                break;
            }
            close(fd);
            if (writePdf(path)) {
                _savedFile = path;
                return;
            }
            // Takes away the claimed file, so that a failed print leaves no empty or partial PDF.
            std::filesystem::remove(path, ec);
            break;
        }
        trace("Print: can not write the page into \"" + options.saveDir + "\"");
        return;
    }
    std::string spool = (std::filesystem::temp_directory_path() / "lorvane-print-XXXXXX.pdf").string();
    // The 4 is the length of ".pdf", which follows the X's. They are replaced inside `spool`,
    // which then holds the real path.
    const int fd = mkstemps(spool.data(), 4);
    if (fd < 0) {
        trace("Print: no room for the page in the temporary folder");
        return;
    }
    close(fd);
    if (!writePdf(spool)) {
        trace("Print: can not write the page");
        std::filesystem::remove(spool);
        return;
    }
    auto lp = ChildProcess::start({"lp", "-d", _printer, "-t", "lorvane", spool});
    if (!lp) {
        trace("Print: the printer queue (lp) can not be started");
        std::filesystem::remove(spool);
        return;
    }
    // From here the watcher owns both the process and the file, so this job may be destroyed
    // before lp ends.
    watchQueue(std::make_shared<ChildProcess>(std::move(*lp)), std::move(spool));
}

}  // namespace rt
