#include "src/utils/HitTest.hpp"

namespace lorvane::utils {

rt::Matrix HitTest::getDrawMatrix(const rt::DisplayObject& object, const rt::Rectangle& box) {
    rt::Matrix m = object.concatenatedMatrix();
    const auto root = object.root();
    const double sx = root && root->scaleX() != 0 ? root->scaleX() : 1;
    const double sy = root && root->scaleY() != 0 ? root->scaleY() : 1;
    m.a /= sx;
    m.b /= sx;
    m.c /= sy;
    m.d /= sy;
    const rt::Point registration = object.localToGlobal({0, 0});
    m.tx = registration.x - box.x;
    m.ty = registration.y - box.y;
    return m;
}

}  // namespace lorvane::utils
