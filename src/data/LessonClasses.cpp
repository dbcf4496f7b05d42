/*
 * Binds the class names written in packages to the C++ types that implement them, and connects two
 * screen features to the hub. It has to run before a package that names one of these classes is
 * loaded, since the binding goes by the exact string.
 */
#include "src/data/LessonClasses.hpp"

#include "runtime/load/ClassRegistry.hpp"
#include "src/activities/ActivityRoot.hpp"
#include "src/data/ActivityLoaderBase.hpp"
#include "src/data/ActivityRegister.hpp"
#include "src/data/DataLoadBase.hpp"
#include "src/Global.hpp"
#include "src/data/BookRoot.hpp"
#include "src/data/SpeechesRoot.hpp"
#include "src/data/symbols/Intro.hpp"
#include "src/data/symbols/ScreenSymbols.hpp"
#include "src/data/symbols/Transitions.hpp"
#include "src/display/Reward.hpp"

namespace lorvane::data {

void registerLessonClasses(rt::ClassRegistry& registry) {
    registry.add<DataBase>("com.lorvane.data.DataBase");
    registry.add<ActivityLoaderBase>("com.lorvane.data.ActivityLoaderBase");
    registry.add<DataLoadBase>("com.lorvane.data.DataLoadBase");
    registry.add<ActivityRegister>("com.lorvane.data.ActivityRegister");
    registry.add<FontLibrary>("com.lorvane.data.FontLibrary");
    registry.add<activities::ActivityRoot>("com.lorvane.activities.ActivityRoot");
    registry.add<SymbolRoot>("com.lorvane.data.SymbolRoot");
    registry.add<SpeechesRoot>("com.lorvane.data.SpeechesRoot");
    registry.add<BookRoot>("com.lorvane.data.BookRoot");
    registry.add<symbols::Transitions>("com.lorvane.data.symbols.Transitions");
    registry.add<symbols::Intro>("com.lorvane.data.symbols.Intro");
    registry.add<symbols::Summary>("com.lorvane.data.symbols.Summary");
    registry.add<symbols::EndBackground>("com.lorvane.data.symbols.EndBackground");
    // Two different types are called `Reward`; only the package part of the name tells them apart,
    // so the strings must not be swapped.
    registry.add<symbols::Reward>("com.lorvane.data.symbols.Reward");
    registry.add<display::Reward>("com.lorvane.display.Reward");
    symbols::Intro::install();
    // Nothing is cleaned up here: the hub receives a function that clears all rewards when its own
    // clean-up calls it.
    Global::cleanUps.reward = [] { display::Reward::gcAll(); };
}

}  // namespace lorvane::data
