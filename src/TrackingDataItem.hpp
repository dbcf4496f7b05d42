#pragma once

namespace lorvane {

/// The names of the tracking items and of the per-screen keys.
struct TrackingDataItem {
    static constexpr const char* LANGUAGE_CODE = "languageCode";
    static constexpr const char* TEACHER_MODE = "teacherMode";
    static constexpr const char* MODULE_NAME = "moduleName";
    static constexpr const char* PRACTICE_STAR_GET = "practiceStarGet";
    static constexpr const char* PRACTICE_STAR_TOTAL = "practiceStarTotal";
    static constexpr const char* TEST_STAR_GET = "testStarGet";
    static constexpr const char* TEST_STAR_TOTAL = "testStarTotal";
    static constexpr const char* TEST_REWARD_TYPE = "testRewardType";
    static constexpr const char* BTN_TRY_AGAIN_PRESSED = "btnTryAgainPressed";
    static constexpr const char* BTN_START_AGAIN_PRESSED = "btnStartAgainPressed";
    static constexpr const char* SELF_REFLECTION_TYPE = "selfReflectionType";
    static constexpr const char* SELF_REFLECTION_TEXT = "selfReflectionText";
    static constexpr const char* SELF_REFLECTION_AUDIO = "selfReflectionAudio";
    static constexpr const char* TOTAL_DURATION = "totalDuration";
    static constexpr const char* SCREEN_DATA = "screenData";

    // ---- keys of a per-screen record
    /// Milliseconds spent on the screen.
    static constexpr const char* SCREEN_DURATION = "screenDuration";
    static constexpr const char* BTN_HELP_PRESSED = "btnHelpPressed";
    static constexpr const char* BTN_REPLAY_PRESSED = "btnReplayPressed";
    /// The label of a slide without screen label; it never gets a record.
    static constexpr const char* NO_LABEL = "noLabel";
};

}  // namespace lorvane
