#pragma once
// The lesson player's module root as tests need it: the hub takes objects of the class name
// "ActivityRoot"; this one keeps the module data store and the module information record.
#include <map>
#include <string>

#include "runtime/display/Clip.hpp"

namespace lorvane::testing::store {

class ActivityRoot : public rt::Clip {
    RT_OBJECT(ActivityRoot, rt::Clip)

public:
    static void describe(rt::ClassBuilder<ActivityRoot>& b) {
        b.property("moduleInformation", [](ActivityRoot& o) { return o.information; })
            .property("moduleData", [](ActivityRoot& o) { return o.moduleData; },
                      [](ActivityRoot& o, const rt::Value& v) { o.moduleData = v; })
            .method("setModuleData",
                    [](ActivityRoot& o, const rt::Args& a) {
                        o.data[a.at(0).toString()] = a.at(1).toString();
                        return rt::Value();
                    })
            .method("getModuleData", [](ActivityRoot& o, const rt::Args& a) {
                const auto kept = o.data.find(a.at(0).toString());
                return rt::Value(kept == o.data.end() ? std::string() : kept->second);
            });
    }
    /// {numCounter}: the module's star count.
    rt::Value information = rt::Value::dict({{"numCounter", 0}});
    /// The free slot of the data store.
    rt::Value moduleData = rt::Value::dict();
    std::map<std::string, std::string> data;
};

}  // namespace lorvane::testing::store
