#include "src/data/LessonClasses.hpp"

#include "runtime/load/ClassRegistry.hpp"
#include "src/activities/ActivityRoot.hpp"
#include "src/data/ActivityLoaderBase.hpp"
#include "src/data/ActivityRegister.hpp"
#include "src/data/DataLoadBase.hpp"
#include "src/data/SpeechesRoot.hpp"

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
}

}  // namespace lorvane::data
