/*
 * Prints pages and checks where they go. Headless jobs write numbered PDF files into the save
 * folder; jobs in a window ask lpstat for the default printer, ask the user through zenity and
 * hand a spooled PDF to lp. A job goes through start, addPage and send in that order, and addPage
 * gives false after a failed start or once the job is sent.
 */
#include "runtime/app/PrintJob.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "runtime/app/LaunchOptions.hpp"
#include "runtime/display/BitmapData.hpp"
#include "runtime/display/Shape.hpp"
#include "runtime/time/Loop.hpp"
#include "runtime/testing/Harness.hpp"
#include "tests/runtime/app/FakePrograms.hpp"

namespace fs = std::filesystem;

namespace {

using rt::testing::FakePrograms;

class PrintJobTest : public ::testing::Test {
protected:
    void SetUp() override { FakePrograms::headless(dir.string()); }

    rt::testing::Harness h;
    FakePrograms fakes{"print"};
    // Built from fakes.dir, so it must stay declared after fakes. Nothing here creates the folder;
    // a headless job has to.
    const fs::path dir = fakes.dir / "prints";
};

TEST_F(PrintJobTest, HeadlessPrintsGoIntoTheSaveFolderAsNewPdfFiles) {
    auto art = rt::make<rt::Shape>();
    art->graphics().beginFill(0x3366cc);
    art->graphics().drawRect(0, 0, 800, 900);
    // Both jobs print into one folder, so the second finds print1.pdf taken and must pick the next
    // number instead of overwriting it.
    for (const char* expected : {"print1.pdf", "print2.pdf"}) {
        rt::PrintJob job;
        EXPECT_EQ(job.pageWidth(), 0) << "no page before the job starts";
        ASSERT_TRUE(job.start());
        EXPECT_NEAR(job.pageWidth(), rt::PrintJob::PAPER_WIDTH - 2 * rt::PrintJob::MARGIN, 1e-9);
        const rt::Rectangle area{0, 0, 800, 700};
        ASSERT_TRUE(job.addPage(*art, &area));
        job.send();
        EXPECT_EQ(job.savedFile(), (dir / expected).string());
        std::ifstream pdf(job.savedFile(), std::ios::binary);
        std::string head(5, '\0');
        pdf.read(head.data(), 5);
        EXPECT_EQ(head, "%PDF-");
        EXPECT_FALSE(job.addPage(*art)) << "a sent job takes no pages";
    }
}

TEST_F(PrintJobTest, APageShowsTheSpriteThroughItsScaleCutToTheArea) {
    auto sprite = rt::make<rt::Container>();
    sprite->setX(300);   // its place on the stage does not move it on the page
    sprite->setScaleX(0.5);
    sprite->setScaleY(0.5);
    auto art = rt::make<rt::Shape>();
    art->graphics().beginFill(0xff0000);
    art->graphics().drawRect(0, 0, 400, 400);
    art->graphics().beginFill(0x0000ff);
    art->graphics().drawRect(400, 0, 400, 400);   // beyond the area
    sprite->addChild(art);
    rt::PrintJob job;
    ASSERT_TRUE(job.start());
    const rt::Rectangle area{0, 0, 400, 200};
    ASSERT_TRUE(job.addPage(*sprite, &area));
    ASSERT_EQ(job.pageCount(), 1);
    const auto& page = *job.pages()[0];
    // Pixels per point: page sizes are in points of 1/72 inch, page bitmaps in pixels at DPI.
    const double k = rt::PrintJob::DPI / 72;
    // The area is in the sprite's own coordinates, before its scale: 400 by 200 at scale 0.5
    // covers 200 by 100 points, rounded up to whole pixels.
    EXPECT_EQ(page.width(), static_cast<int>(std::ceil(200 * k)));
    EXPECT_EQ(page.height(), static_cast<int>(std::ceil(100 * k)));
    EXPECT_EQ(page.getPixel(5, 5), 0xff0000u);
    // Blue starts at x 400, just where the area ends, so a cut that is too wide would show blue
    // here. Two pixels in from the corner avoids a partly covered edge.
    EXPECT_EQ(page.getPixel(page.width() - 2, page.height() - 2), 0xff0000u);

    // A sprite larger than the printable area is cut to it.
    rt::PrintJob big;
    ASSERT_TRUE(big.start());
    sprite->setScaleX(2);
    ASSERT_TRUE(big.addPage(*sprite));
    EXPECT_EQ(big.pages()[0]->width(), static_cast<int>(std::ceil(big.pageWidth() * k)));
}

TEST_F(PrintJobTest, WithoutASaveFolderAHeadlessJobDoesNotStart) {
    FakePrograms::headless("");
    rt::PrintJob job;
    EXPECT_FALSE(job.start());
    auto art = rt::make<rt::Shape>();
    EXPECT_FALSE(job.addPage(*art));
    EXPECT_TRUE(h.traced("Print: no --save-dir to print into"));
}

// In a window: the default printer from the queue, the user's yes, then lp with the page's PDF.
class PrintQueueTest : public PrintJobTest {
protected:
    // Replaces the base SetUp without calling it, so these jobs get no headless options.
    void SetUp() override {
        // Either variable can choose the default printer for the print tools, so a value from the
        // outer environment could change the expected name.
        for (const char* v : {"LPDEST", "PRINTER"}) ::unsetenv(v);
        // The semicolon is part of the printer's name; it has to reach zenity and lp inside one
        // argument, which a shell would split.
        fakes.add("lpstat", "system default destination: Office;1\n");
        fakes.add("lp", "request id is Office-1\n");
    }
};

TEST_F(PrintQueueTest, TheUsersYesSendsThePdfToTheDefaultPrinter) {
    fakes.add("zenity");
    rt::PrintJob job;
    ASSERT_TRUE(job.start());
    EXPECT_NE(fakes.args("zenity").find("--text=Print this screen on Office;1?\n"), std::string::npos);
    auto art = rt::make<rt::Shape>();
    art->graphics().beginFill(0x3366cc);
    art->graphics().drawRect(0, 0, 100, 100);
    job.addPage(*art);
    job.send();
    // The job watches lp on later turns until it has ended.
    FakePrograms::runUntil([] { return !rt::Loop::main().hasTasks(); }, [&] { h.advance(200); });
    const std::string args = fakes.args("lp");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    ASSERT_EQ(args.rfind("-d\nOffice;1\n-t\nlorvane\n", 0), 0u) << args;
    // The title option and its value take 11 characters with their newlines; what follows is the
    // path of the PDF and one more newline.
    const std::string spool = args.substr(args.rfind("-t\nlorvane\n") + 11);
    EXPECT_EQ(spool.back(), '\n');
    EXPECT_FALSE(fs::exists(spool.substr(0, spool.size() - 1))) << "the spooled copy is dropped once lp is done";
}

TEST_F(PrintQueueTest, NoTakesBackThePrintAndNoPrinterMeansNoStart) {
    fakes.add("zenity", "", 1);
    rt::PrintJob declined;
    EXPECT_FALSE(declined.start());

    // Overwrites the answer given in SetUp, now with a failing status.
    fakes.add("lpstat", "no system default destination\n", 1);
    fakes.add("zenity");
    rt::PrintJob noPrinter;
    EXPECT_FALSE(noPrinter.start());
    EXPECT_TRUE(h.traced("Print: no default printer"));
    // An empty record means that lp was started by neither the declined job nor the one without a
    // printer.
    EXPECT_TRUE(fakes.args("lp").empty());
}

}  // namespace
