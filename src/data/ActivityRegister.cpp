#include "src/data/ActivityRegister.hpp"

#include <string>

#include "runtime/load/ClassRegistry.hpp"
#include "src/activities/ActivityRoot.hpp"

namespace lorvane::data {

void ActivityRegister::describe(rt::ClassBuilder<ActivityRegister>& b) {
    b.method("register", [](ActivityRegister&, const rt::Args&) { registerClasses(); return rt::Value(); });
}

void ActivityRegister::onCreate() {
    DataBase::onCreate();
    registerClasses();
}

void ActivityRegister::registerClasses() {
    auto& registry = rt::ClassRegistry::main();
    for (const char* id : MODULES) registry.add<activities::ActivityRoot>(std::string("com.lorvane.activities.") + id);
}

}  // namespace lorvane::data
