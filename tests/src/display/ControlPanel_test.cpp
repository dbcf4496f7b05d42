#include <gtest/gtest.h>

#include "src/TrackingDataItem.hpp"
#include "src/display/AudioPanel.hpp"
#include "src/display/ButtonControlBack.hpp"
#include "src/display/ButtonControlHelp.hpp"
#include "src/display/ButtonControlHelp2.hpp"
#include "src/display/ButtonControlNext.hpp"
#include "src/display/ButtonControlVolumn.hpp"
#include "src/display/Counter.hpp"
#include "src/display/ExitShow.hpp"
#include "src/display/MainTitle.hpp"
#include "src/display/TeacherPanel2.hpp"
#include "tests/src/display/PanelFixture.hpp"

namespace lorvane::testing {
namespace {

using Slide = std::pair<std::string, std::vector<std::pair<std::string, std::string>>>;

class ControlPanelTest : public PanelFixture {
protected:
    /// intro (speech), show (speech), go (a game), sum (speech).
    std::vector<Slide> lesson() {
        return {{"intro", {{"speech", "s1"}}},
                {"show", {{"speech", "s2"}}},
                {"go", {{"speech", "s3"}, {"game", "G001"}, {"func", "sNext"}}},
                {"sum", {{"speech", "s4"}}}};
    }
};

TEST_F(ControlPanelTest, TakesItsPartsFromTheArt) {
    auto p = start(lesson());
    EXPECT_EQ(p->btnNext()->parent(), p->studentPanel());
    EXPECT_EQ(p->btnHelp()->parent(), p);
    EXPECT_EQ(p->btnHelp()->btnHelp2()->parent(), p);
    EXPECT_EQ(p->audioPanel()->parent(), p);
    EXPECT_EQ(p->btnExitShow()->btnExit()->parent(), p->btnExitShow());
    EXPECT_EQ(p->teacherPanel()->btnTeacherTest()->parent(), p->teacherPanel());
    EXPECT_TRUE(p->visible());
    EXPECT_EQ(p->screenNo()->text(), "1/4");
    EXPECT_EQ(p->get("btnNext").as<display::ButtonControlNext>(), p->btnNext());
    EXPECT_FALSE(p->gameDebugPanel()->visible());
}

}  // namespace
}  // namespace lorvane::testing
