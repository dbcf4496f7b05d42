#pragma once

namespace lorvane {

/// The five types of work item a slide's flow runs (the `type` attribute of a `flow` element).
struct WorkFlowType {
    static constexpr const char* SPEECH = "speech";
    static constexpr const char* ANIMATION = "animation";
    static constexpr const char* FUNC = "func";
    static constexpr const char* GAME = "game";
    static constexpr const char* STATIC_SPEECH = "staticSpeech";
};

}  // namespace lorvane
