#pragma once

namespace lorvane {

/// The names of the elements, attributes and fixed values of the config file, the module script and
/// the bank item lists.
struct XMLElement {
    // ---- fixed values
    /// First part of the common sound package's name ("Common" + `Config::audioSuffix`).
    static constexpr const char* VAL_COMMON = "Common";
    /// Module-root function added to the intro slide as a func work item.
    static constexpr const char* VAL_READTITLEFUNC = "readSubtitle";
    /// Module-root function of the generated summary slide (shows the Next button).
    static constexpr const char* VAL_SHOW_NEXT = "sNext_S";
    /// Text id of the summary slide's static speech.
    static constexpr const char* VAL_SUMMARYAUDIO = "refFinalKick";
    /// Name of the summary slide's animation item.
    static constexpr const char* VAL_SUMMARY = "Summary";
    static constexpr const char* VAL_SELFREFLECTION = "SelfReflection";
    static constexpr const char* VAL_FIRSTANIMATION = "_M001";
    static constexpr const char* VAL_FUNCNAME = "goNextSlide";
    static constexpr const char* VAL_REWARD = "Reward";
    static constexpr const char* VAL_ENDBACKGROUND = "EndBackground";
    static constexpr const char* VAL_MOVESLIDER = "srMoveSlider";
    static constexpr const char* VAL_RECORDAUDIO = "selfReflection";

    // ---- attributes
    /// Names a setting inside `config` and `debug`.
    static constexpr const char* ATTR_ID = "id";
    /// Also load the file in the current language.
    static constexpr const char* ATTR_MULTI_LANG = "multi_lang";
    /// The module's own loading screen is loaded in the current language.
    static constexpr const char* ATTR_MULTI_LANG_LOAD = "multi_lang_load";
    /// Sub-folder of a bank item or of a whole item list.
    static constexpr const char* ATTR_SRC = "src";
    /// Extension of one bank item, instead of the bank's.
    static constexpr const char* ATTR_EXTENSION = "extension";
    /// Query text added after "?" to a bank item's address.
    static constexpr const char* ATTR_URL_PARAM = "urlParam";
    static constexpr const char* ATTR_TYPE = "type";
    static constexpr const char* ATTR_NAME = "name";
    static constexpr const char* ATTR_COUNTER = "counter";
    static constexpr const char* ATTR_COUNTER_BOTTOM = "counter_bottom";
    static constexpr const char* ATTR_AVATER = "avatar";
    /// A slide's key in the per-screen tracking.
    static constexpr const char* ATTR_SCREEN_LABEL = "screen_label";
    static constexpr const char* ATTR_HIDE_BEFORE = "hideBefore";
    static constexpr const char* ATTR_HIDE_AFTER = "hideAfter";
    static constexpr const char* ATTR_PLAY = "play";
    static constexpr const char* ATTR_SHOWSTATICSPEECH = "showStaticSpeech";
    static constexpr const char* ATTR_SHOWAUDIOREPLAY = "showAudioReplay";
    static constexpr const char* ATTR_COUNTER_ID = "counter_id";
    static constexpr const char* ATTR_COUNTER_TOP = "counter_top";

    // ---- elements
    static constexpr const char* NODE_CONFIG = "config";
    static constexpr const char* NODE_DEBUG = "debug";
    static constexpr const char* NODE_LANG = "lang";
    static constexpr const char* NODE_AUDIO = "audio";
    /// Common animation packages in the config file; the root of the item lists banks build.
    static constexpr const char* NODE_DATA = "data";
    static constexpr const char* NODE_ITEM = "item";
    static constexpr const char* NODE_RESOURCES = "resources";
    static constexpr const char* NODE_SLIDE = "slide";
    /// Element name of the work items the app generates.
    static constexpr const char* NODE_FLOW = "flow";
    static constexpr const char* NODE_SUM = "sum";
    static constexpr const char* NODE_WRITE = "write";
    static constexpr const char* NODE_SR = "sr";
    static constexpr const char* NODE_RW = "rw";
    static constexpr const char* NODE_SA = "s0";
};

}  // namespace lorvane
