#pragma once
#include "src/data/MobileLoaderBase.hpp"

namespace lorvane::data {

/// The main class of the menu app's package (`MobileLoader.pkg`): the menu app as it stands.
class MobileLoader final : public MobileLoaderBase {
    RT_OBJECT(MobileLoader, MobileLoaderBase)
};

}  // namespace lorvane::data
