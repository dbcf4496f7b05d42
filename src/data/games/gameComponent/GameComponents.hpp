#pragma once

namespace rt {
class ClassRegistry;
}

namespace lorvane::data::games::gameComponent {

/// Makes the game widgets known by their class names, so packages of editor-made screens create them.
void registerClasses(rt::ClassRegistry& registry);

}  // namespace lorvane::data::games::gameComponent
