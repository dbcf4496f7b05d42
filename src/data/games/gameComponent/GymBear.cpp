/*
 * Animates a picture's move between four quadrants using clips that belong to the parent screen,
 * not to this widget. setupTransform draws the picture and start quadrant, reset puts all eight
 * clips on that picture's frame with their stored transforms, and transformBear picks the target
 * and changes its transform. The target stays hidden until a delayed call shows it and reports the
 * end. `_bear` therefore changes from the start clip to the target clip during a move.
 */
#include "src/data/games/gameComponent/GymBear.hpp"

#include <array>

#include "runtime/core/Error.hpp"
#include "runtime/event/Event.hpp"
#include "src/data/games/gameComponent/FuncLib.hpp"

namespace lorvane::data::games::gameComponent {
namespace {

constexpr unsigned QUADRANTS = 4;
constexpr int PICTURES = 5;

/// A draw from low to high, both included.
int draw(int low, int high) { return static_cast<int>(FuncLib::pickRangeValue(high, low)); }

/// How each flip moves the picture: the target quadrant for starts 1 to 4.
struct Flip {
    // Indexed by start - 1: a horizontal flip from quadrant 3 reads target[2], which is 4.
    std::array<unsigned, QUADRANTS> target;
};
constexpr std::array<Flip, 3> FLIPS{{
    {{2, 1, 4, 3}},  // horizontal
    {{4, 3, 2, 1}},  // vertical
    {{3, 4, 1, 2}},  // diagonal
}};

}  // namespace

void GymBear::describe(rt::ClassBuilder<GymBear>& b) {
    b.property("bearID", &GymBear::bearID, &GymBear::setBearID)
        .method("setupTransform",
                [](GymBear& g, const rt::Args& a) {
                    g.setupTransform(static_cast<unsigned>(a.at(0).toInt()));
                    return rt::Value();
                })
        .method("transformBear", [](GymBear& g, const rt::Args&) { return g.transformBear(), rt::Value(); })
        .method("reset", [](GymBear& g, const rt::Args&) { return g.reset(), rt::Value(); });
}

// Looks the clip up on the parent at each call, so the widget must already be on the screen that
// holds the bears and ghosts.
rt::Ptr<rt::Clip> GymBear::screenClip(const std::string& name, unsigned quadrant) const {
    const std::string full = name + std::to_string(quadrant);
    auto screen = parent();
    auto clip = screen ? std::dynamic_pointer_cast<rt::Clip>(screen->getChildByName(full)) : nullptr;
    if (!clip) throw rt::Error("GymBear: the screen has no clip " + full);
    return clip;
}

// Six plain numbers are kept rather than the live matrix, so later turns and flips do not alter
// them. Call it before the first transform, or reset will restore a changed one.
void GymBear::storeOldMatrix(rt::DisplayObject& clip) {
    const rt::Matrix& m = clip.matrix();
    auto stored = std::make_shared<rt::Dict>();
    for (const auto& [key, value] : {std::pair{"a", m.a}, {"b", m.b}, {"c", m.c}, {"d", m.d}, {"tx", m.tx}, {"ty", m.ty}})
        stored->set(key, value);
    clip.set("oldMatrix", rt::Value(stored));
}

void GymBear::setupTransform(unsigned kind) {
    _transID = kind;
    int picture;
    // Drawn again until it differs, so the same picture never comes twice running. Only the number
    // changes here; the clips turn to its frame in reset.
    do picture = draw(1, PICTURES);
    while (picture == _bearID);
    _bearID = picture;
    _quadID = static_cast<unsigned>(draw(1, QUADRANTS));
    _bear = screenClip("bear", _quadID);
    _ghost = screenClip("ghost", _quadID);
    _bear->setVisible(true);
}

void GymBear::transformBear() {
    if (!_bear || !_ghost) throw rt::Error("GymBear: transformBear before setupTransform");
    _ghost->setVisible(true);
    _bear->setVisible(false);
    // The quadrant is the last digit of the clip's name, "bear3" giving 3. It is read now because
    // the cases below replace `_bear` with the target.
    const unsigned start = static_cast<unsigned>(_bear->name().back() - '0');
    switch (_transID) {
    case FLIP:
        flip(start);
        break;
    case SLIDE: {
        unsigned target;
        // Repeated until the target differs from the start quadrant, so a slide always changes
        // place.
        do target = static_cast<unsigned>(draw(1, QUADRANTS));
        while (target == _quadID);
        _bear = screenClip("bear", target);
        break;
    }
    case TURN: {
        const int turns = draw(1, 3);
        // Quadrants are numbered counterclockwise, so each clockwise quarter turn lowers the
        // number by one. From 2, three turns give -1, which wraps to 3, and the picture is rotated
        // by 270 degrees.
        int target = static_cast<int>(start) - turns;
        if (target < 1) target += QUADRANTS;
        _bear = screenClip("bear", static_cast<unsigned>(target));
        _bear->setRotation(90.0 * turns);
        break;
    }
    // An unknown kind leaves the start bear as the target: it is hidden now, shown again after the
    // second, and "FINISHED" is still sent.
    default:
        break;
    }
    // Held weakly, so a widget dropped during the wait is not kept alive and sends nothing.
    std::weak_ptr<rt::Object> weak = weak_from_this();
    _tween = utils::Tween::delayedCall(1, rt::Callback([weak](const rt::Args&) {
                                           auto self = std::static_pointer_cast<GymBear>(weak.lock());
                                           if (!self) return rt::Value();
                                           // Cleared before the event: a listener may start the
                                           // next move, and its new tween must not be wiped out
                                           // afterwards.
                                           self->_tween = nullptr;
                                           if (self->_bear) self->_bear->setVisible(true);
                                           self->dispatchEvent(rt::make<rt::Event>(FINISHED, true));
                                           return rt::Value();
                                       }));
}

void GymBear::flip(unsigned start) {
    const int type = draw(1, 3);
    _bear = screenClip("bear", FLIPS[static_cast<std::size_t>(type - 1)].target[start - 1]);
    // Changed as a copy and written back below, so the clip takes the finished matrix in one step.
    rt::Matrix m = _bear->matrix();
    switch (type) {
    case 1:
        m.setSkewY(start == 1 || start == 4 ? -180 : 180);
        break;
    case 2:
        m.setSkewX(start == 3 || start == 4 ? -180 : 180);
        break;
    default:
        if (start == 1 || start == 3) {
            m.setSkewX(-90);
            m.setSkewY(90);
        } else {
            m.setSkewX(90);
            m.setSkewY(-90);
        }
        break;
    }
    _bear->setMatrix(m);
}

void GymBear::reset() {
    // Without this, a pending call would show a bear again after everything has been hidden.
    if (_tween) _tween->kill();
    _tween = nullptr;
    for (const char* name : {"bear", "ghost"}) {
        for (unsigned quadrant = 1; quadrant <= QUADRANTS; ++quadrant) {
            auto clip = screenClip(name, quadrant);
            clip->setVisible(false);
            const rt::Value stored = clip->get("oldMatrix");
            // A clip whose transform was never stored keeps the one it has. `_bear` and `_ghost`
            // are left set, so transformBear can follow a reset.
            if (stored.isDict()) {
                const rt::Dict& m = stored.asDict();
                clip->setMatrix({m.get("a").toNumber(), m.get("b").toNumber(), m.get("c").toNumber(),
                                 m.get("d").toNumber(), m.get("tx").toNumber(), m.get("ty").toNumber()});
            }
            clip->gotoAndStop(_bearID);
        }
    }
}

}  // namespace lorvane::data::games::gameComponent
