#pragma once
#include <string>

#include "runtime/core/Ptr.hpp"
#include "runtime/core/Value.hpp"
#include "src/data/SymbolRoot.hpp"

namespace rt {
class Bitmap;
class BitmapData;
}  // namespace rt

namespace lorvane::data::symbols {

/// The common intro animation ("com.lorvane.data.symbols.Intro" of the common animations),
/// `Global::introScreen()`, made once and kept across modules. It opens on a picture of the screen as
/// it was (`takeSnapshot`), on its lowest layer: at "start" it runs `midFunc` (the first slide is built
/// underneath) and plays the avatar's music; at "mid" the picture turns transparent; at "fadeOut" the
/// music fades; at its last frame it takes itself off, renews the picture, goes back to frame 1 and
/// runs `callFunc` (the first slide's flow starts).
class Intro : public SymbolRoot {
    RT_OBJECT(Intro, SymbolRoot)

public:
    static constexpr const char* CLASS = "com.lorvane.data.symbols.Intro";

    Intro();
    static void describe(rt::ClassBuilder<Intro>& b);
    void onCreate() override;
    /// Installs the hub's intro screen: the common animations' intro symbol, none without it.
    static void install();

    rt::Value callFunc;
    rt::Value midFunc;
    /// The picture of the screen before the intro, the stage's size.
    [[nodiscard]] const rt::Ptr<rt::Bitmap>& beforeScreenContainer() const { return _before; }
    /// Draws `object` as it looks now into the picture.
    void takeSnapshot(const rt::DisplayObject& object);
    /// Shows `bg`, `name` and "mc" + name among the characters; the music becomes "bgm_" + name.
    void setAvatar(const std::string& name);
    [[nodiscard]] const std::string& music() const { return _music; }
    /// Off its parent, a new empty picture, back on frame 1 stopped.
    void gc() override;

private:
    void renewSnapshot();
    void end();

    rt::Ptr<rt::Bitmap> _before;
    std::string _music;
};

}  // namespace lorvane::data::symbols
