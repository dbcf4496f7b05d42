#pragma once
#include <string_view>

#include "runtime/core/Object.hpp"
#include "runtime/core/Ptr.hpp"
#include "runtime/core/Value.hpp"

namespace lorvane::utils {

/// Reaching objects by their documented member names where the caller does not include their class:
/// the control panel, games and editor-made clips. Each step gives up quietly on a null object or a
/// missing member. Main thread only.
///
///     Member::callPart(Global::controlPanelSlot().get(), "btnNext", "show");   // controlPanel.btnNext.show()
///     auto mouth = Member::object(clip, "mouth");
struct Member {
    /// The member, named child or field `name` of `object` as an object; null when there is none.
    [[nodiscard]] static rt::Ptr<rt::Object> object(const rt::Ptr<rt::Object>& object, std::string_view name) {
        return object ? object->get(name).as<rt::Object>() : nullptr;
    }
    /// Calls `name` on `object` when it has it; undefined otherwise.
    static rt::Value call(const rt::Ptr<rt::Object>& object, std::string_view name, const rt::Args& args = {}) {
        if (!object || !object->has(name)) return {};
        return object->call(name, args);
    }
    /// Calls `name` on the member `part` of `object`.
    static rt::Value callPart(const rt::Ptr<rt::Object>& owner, std::string_view part, std::string_view name,
                              const rt::Args& args = {}) {
        return call(object(owner, part), name, args);
    }
    /// Sets `name` on `object` when there is an object.
    static void set(const rt::Ptr<rt::Object>& object, std::string_view name, const rt::Value& value) {
        if (object) object->set(name, value);
    }
};

}  // namespace lorvane::utils
