#pragma once
#include "runtime/load/ClassDomain.hpp"
#include "src/data/LoadBase.hpp"

namespace lorvane::data {

/// The main class of the package that carries the module root classes of this edition: at its
/// construction, and on every `register` call (harmless when repeated), the class domain it was loaded
/// into knows the six module roots as "com.lorvane.activities." + module id, each an `ActivityRoot`
/// where the package drew none of its own.
class ActivityRegister : public DataBase {
    RT_OBJECT(ActivityRegister, DataBase)

public:
    /// The modules of this edition.
    static constexpr const char* MODULES[] = {"AL_03_01", "DA_01_02", "GE_02_07", "ME_04_03", "ME_04_08", "NO_02_01"};

    static void describe(rt::ClassBuilder<ActivityRegister>& b);
    void onCreate() override;
    /// Defines the six roots in `domain` (the main domain when none).
    static void registerClasses(const rt::Ptr<rt::ClassDomain>& domain);
};

/// The main class of the font package "FontLibrary": its fonts ("DefaultFont", "DefaultFontBold",
/// "TimesNewRoman", "TimesNewRomanBold", "TimesNewRomanIncline") are registered by the package itself,
/// so text fields anywhere can name them.
class FontLibrary : public DataBase {
    RT_OBJECT(FontLibrary, DataBase)
};

}  // namespace lorvane::data
