#include "src/display/Print.hpp"

#include <cmath>

#include "runtime/app/PrintJob.hpp"
#include "src/Global.hpp"

namespace lorvane::display {

double Print::printScale(double pageWidth, double moduleWidth) {
    return std::floor(pageWidth / moduleWidth * 100 + 0.5) / 100;
}

void Print::onClickButton(const rt::Ptr<rt::Event>&) {
    // Without a module root of some width there is nothing to print (and no scale to take).
    const auto& root = Global::module();
    if (!root || !(root->width() > 0)) return;
    rt::PrintJob job;
    if (!job.start()) return;
    hide();
    const double s = printScale(job.pageWidth(), root->width());
    root->setScaleX(s);
    root->setScaleY(s);
    const rt::Rectangle area{0, 0, PRINT_WIDTH, PRINT_HEIGHT};
    job.addPage(*root, &area);
    job.send();
    root->setScaleX(1);
    root->setScaleY(1);
}

}  // namespace lorvane::display
