#include "src/data/symbols/ScreenSymbols.hpp"

#include "src/Global.hpp"
#include "src/media/Audio.hpp"

namespace lorvane::data::symbols {

void Summary::onCreate() {
    SymbolRoot::onCreate();
    if (auto audio = Global::audio()) audio->playEffect("sfxCheer");
    addFrameBehaviour("sfxWhistle", rt::Callback::from([] {
        if (auto audio = Global::audio()) audio->playSound("sfxWhistle", {}, rt::Value::dict({{"isOverlap", true}}));
    }));
}

void Summary::gc() {
    removeFrameBehaviour("sfxWhistle");
    SymbolRoot::gc();
}

}  // namespace lorvane::data::symbols
