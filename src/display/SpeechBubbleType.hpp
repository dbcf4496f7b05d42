#pragma once

namespace lorvane::display {

/// Where a speech bubble's body lies from its tail tip (the bubble's origin): the first word names the
/// body edge that carries the tail, the second the side of the tip on which the body lies.
struct SpeechBubbleType {
    /// Below and to the left of the origin.
    static constexpr const char* UpperLeft = "upLeft";
    /// Below and to the right of the origin.
    static constexpr const char* UpperRight = "upRight";
    /// Above and to the left of the origin.
    static constexpr const char* LowerLeft = "lowLeft";
    /// Above and to the right of the origin.
    static constexpr const char* LowerRight = "lowRight";
    /// The body's top-left corner at the origin, the tail tip up and to the left of it.
    static constexpr const char* None = "none";
};

}  // namespace lorvane::display
