#pragma once

namespace rt {
class ClassRegistry;
}

namespace lorvane::data {

/// Registers the lesson player's classes that packages bind to: the start-up shell's main classes, the
/// module root, the symbol roots and the screen symbols; installs the hub's intro screen and the
/// reward's part of the global clean-up.
void registerLessonClasses(rt::ClassRegistry& registry);

}  // namespace lorvane::data
