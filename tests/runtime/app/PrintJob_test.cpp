#include "runtime/app/PrintJob.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "runtime/app/LaunchOptions.hpp"
#include "runtime/display/BitmapData.hpp"
#include "runtime/display/Shape.hpp"
#include "runtime/testing/Harness.hpp"

namespace fs = std::filesystem;

namespace {

class PrintJobTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("lorvane-print-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        rt::LaunchOptions o;
        o.headless = true;
        o.saveDir = dir.string();
        rt::LaunchOptions::setCurrent(o);
    }
    void TearDown() override { fs::remove_all(dir); }

    rt::testing::Harness h;
    fs::path dir;
};

TEST_F(PrintJobTest, HeadlessPrintsGoIntoTheSaveFolderAsNewPdfFiles) {
    auto art = rt::make<rt::Shape>();
    art->graphics().beginFill(0x3366cc);
    art->graphics().drawRect(0, 0, 800, 900);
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
    const double k = rt::PrintJob::DPI / 72;
    EXPECT_EQ(page.width(), static_cast<int>(std::ceil(200 * k)));
    EXPECT_EQ(page.height(), static_cast<int>(std::ceil(100 * k)));
    EXPECT_EQ(page.getPixel(5, 5), 0xff0000u);
    EXPECT_EQ(page.getPixel(page.width() - 2, page.height() - 2), 0xff0000u);

    // A sprite larger than the printable area is cut to it.
    rt::PrintJob big;
    ASSERT_TRUE(big.start());
    sprite->setScaleX(2);
    ASSERT_TRUE(big.addPage(*sprite));
    EXPECT_EQ(big.pages()[0]->width(), static_cast<int>(std::ceil(big.pageWidth() * k)));
}

TEST_F(PrintJobTest, WithoutASaveFolderAHeadlessJobDoesNotStart) {
    rt::LaunchOptions o;
    o.headless = true;
    rt::LaunchOptions::setCurrent(o);
    rt::PrintJob job;
    EXPECT_FALSE(job.start());
    auto art = rt::make<rt::Shape>();
    EXPECT_FALSE(job.addPage(*art));
    EXPECT_TRUE(h.traced("Print: no --save-dir to print into"));
}

}  // namespace
