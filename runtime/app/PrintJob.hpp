#pragma once
#include <string>
#include <vector>

#include "runtime/core/Object.hpp"
#include "runtime/core/Ptr.hpp"
#include "runtime/geom/Rectangle.hpp"

namespace rt {

class BitmapData;
class DisplayObject;

/// Printing a screen image: pages of display objects, drawn as bitmaps onto A4 portrait paper, written
/// as one PDF and handed to the printer queue (`lp`). In a window `start` asks the user (zenity, where
/// installed) before printing on the default printer; in headless runs the PDF goes into --save-dir as
/// "printN.pdf", N from 1 up, never over an existing file. Main thread only.
///
///     rt::PrintJob job;
///     if (!job.start()) return;                 // cancelled, or no printer
///     root->setScaleX(job.pageWidth() / root->width());
///     rt::Rectangle area{0, 0, 800, 700};
///     job.addPage(*root, &area);
///     job.send();
class PrintJob : public Object {
    RT_OBJECT(PrintJob, Object)

public:
    /// A4 in points, and the margin kept free on every side.
    static constexpr double PAPER_WIDTH = 595.28;
    static constexpr double PAPER_HEIGHT = 841.89;
    static constexpr double MARGIN = 36;
    /// Pixels of a page's image per inch.
    static constexpr double DPI = 150;

    PrintJob();
    ~PrintJob() override;

    /// Asks for the print; true when the job may go on (a printer and the user's yes; headless: a
    /// --save-dir). A job starts once.
    bool start();
    /// The printable area, in points (0 before start).
    [[nodiscard]] double pageWidth() const { return _started ? PAPER_WIDTH - 2 * MARGIN : 0; }
    [[nodiscard]] double pageHeight() const { return _started ? PAPER_HEIGHT - 2 * MARGIN : 0; }
    [[nodiscard]] double paperWidth() const { return _started ? PAPER_WIDTH : 0; }
    [[nodiscard]] double paperHeight() const { return _started ? PAPER_HEIGHT : 0; }

    /// Adds a page showing `sprite` as it looks now, through its own scale, rotation and skew (not its
    /// position), limited to `area` of its own space (null: its bounds), from the printable area's
    /// top-left corner; what falls outside the page is cut. False before start or after send.
    bool addPage(const DisplayObject& sprite, const Rectangle* area = nullptr);
    [[nodiscard]] int pageCount() const { return static_cast<int>(_pages.size()); }
    /// The pages' images, DPI pixels per inch of the printable area (opaque, white where nothing is drawn).
    [[nodiscard]] const std::vector<Ptr<BitmapData>>& pages() const { return _pages; }
    /// Writes the pages and hands them on; a job without pages prints nothing. The job is over
    /// afterwards. Failures are traced.
    void send();
    /// The PDF that send wrote into the save folder (headless runs), else "".
    [[nodiscard]] const std::string& savedFile() const { return _savedFile; }

private:
    bool writePdf(const std::string& path) const;

    bool _started = false;
    bool _sent = false;
    std::string _printer;
    std::vector<Ptr<BitmapData>> _pages;
    std::string _savedFile;
};

}  // namespace rt
