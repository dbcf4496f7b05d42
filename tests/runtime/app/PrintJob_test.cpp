#include "runtime/app/PrintJob.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "runtime/app/LaunchOptions.hpp"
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
