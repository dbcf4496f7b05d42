#pragma once
#include "runtime/text/TextFormat.hpp"

namespace rt {

/// The look of a ready-made control's texts: the format of its text and whether fields use embedded
/// fonts.
struct ControlTextStyle {
    TextFormat format = TextFormat::base();
    bool embedFonts = false;
};

}  // namespace rt
