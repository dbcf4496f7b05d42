/*
 * Puts the module root names of this edition into a class domain, both when the object is created
 * and when a script calls `register`, through one shared static function.
 */
#include "src/data/ActivityRegister.hpp"

#include <string>

namespace lorvane::data {

void ActivityRegister::describe(rt::ClassBuilder<ActivityRegister>& b) {
    b.method("register", [](ActivityRegister& o, const rt::Args&) {
        registerClasses(rt::ClassDomain::domainOf(o));
        return rt::Value();
    });
}

void ActivityRegister::onCreate() {
    DataBase::onCreate();
    registerClasses(rt::ClassDomain::domainOf(*this));
}

void ActivityRegister::registerClasses(const rt::Ptr<rt::ClassDomain>& domain) {
    // A null domain falls back to the main one, as when `domainOf` finds none.
    const auto& into = domain ? domain : rt::ClassDomain::main();
    for (const char* id : MODULES) into->defineClass(std::string("com.lorvane.activities.") + id, "com.lorvane.activities.ActivityRoot");
}

}  // namespace lorvane::data
