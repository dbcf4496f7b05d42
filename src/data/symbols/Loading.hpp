#pragma once
#include <string>

#include "runtime/display/Clip.hpp"

namespace lorvane::data::symbols {

/// The common loading symbol ("com.lorvane.data.symbols.Loading"), drawn in the editor: the module
/// title `title_txt`, the stage tip in `load_content.txt`, the percentage bar `loading_txt`, the small
/// animation `dhMc` and the information area `mcCopyrightInfo`.
class Loading : public rt::Clip {
    RT_OBJECT(Loading, rt::Clip)

public:
    static void describe(rt::ClassBuilder<Loading>& b);
    void onCreate() override;

    /// Sets the title and places it at x 80, y 115 for one line or y 58 for two (other line counts keep
    /// y).
    void setTitle_Txt(const std::string& text);
    /// Restarts the small animation and shows the tip of the current loading stage.
    void setLoad_txt(const std::string& text);
};

}  // namespace lorvane::data::symbols
