#pragma once

namespace lorvane {

/// Makes the app's classes known before the first package loads: registers every class that packages
/// name in rt::ClassRegistry::main() and installs the hub's singletons and hooks (audio player, karaoke,
/// language texts, subtitle, message box, pop-up word box, input widgets). Once per run, main thread.
void installApp();

}  // namespace lorvane
