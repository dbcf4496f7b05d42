#pragma once
#include <string>

#include "runtime/display/Clip.hpp"

namespace lorvane::data::games::gameComponent {

/// A tile of the sliding-tiles board ("com.lorvane.data.games.gameComponent.NumberTile"), drawn in the
/// editor with its label field `tNum`. Made with an empty label and id 0, under a hand cursor.
class NumberTile : public rt::Clip {
    RT_OBJECT(NumberTile, rt::Clip)

public:
    static void describe(rt::ClassBuilder<NumberTile>& b);
    void onCreate() override;

    /// Shows `text` on the label.
    void setText(const std::string& text);
    [[nodiscard]] unsigned tileID() const { return _tileID; }
    void setTileID(unsigned id) { _tileID = id; }

private:
    unsigned _tileID = 0;
};

}  // namespace lorvane::data::games::gameComponent
