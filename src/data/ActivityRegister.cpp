#include "src/data/ActivityRegister.hpp"

#include <string>

#include "runtime/load/ClassDomain.hpp"
#include "runtime/load/ClassRegistry.hpp"
#include "src/activities/ActivityRoot.hpp"

namespace lorvane::data {

void ActivityRegister::describe(rt::ClassBuilder<ActivityRegister>& b) {
    b.method("register", [](ActivityRegister&, const rt::Args&) { registerClasses(); return rt::Value(); });
}

void ActivityRegister::onCreate() {
    DataBase::onCreate();
    registerClasses();
    // The roots are looked up in the class domain of the app that starts the module (the menu's):
    // known there too, where no package of that domain drew them.
    auto domain = rt::ClassDomain::domainOf(*this);
    if (!domain) domain = rt::ClassDomain::main();
    for (const char* id : MODULES) {
        const std::string name = std::string("com.lorvane.activities.") + id;
        if (!domain->hasDefinition(name)) domain->defineClass(name, name);
    }
}

void ActivityRegister::registerClasses() {
    auto& registry = rt::ClassRegistry::main();
    for (const char* id : MODULES) registry.add<activities::ActivityRoot>(std::string("com.lorvane.activities.") + id);
}

}  // namespace lorvane::data
