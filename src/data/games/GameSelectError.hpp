#pragma once
#include <cstdint>
#include <string>

#include "runtime/display/Shape.hpp"
#include "src/data/games/TextLinkGame.hpp"

namespace lorvane::data::games {

/// The template of proofreading games ("com.lorvane.data.games.GameSelectError"): the errors of a text
/// are its links, and a tap on one draws a red correction mark of the kind its data names and counts it
/// once (a star each, one question per bout; `count` is the number of errors). The game symbol holds the
/// text clip `t1` (a field `txt` at its origin), the Done control `mcDone`, the score panel `mcScore`
/// (a field `txt`), the congratulation clip `con_mc` and the print control `print_mc`, and gives
/// `topicOptions` the entry of `t1` before `init`:
///
///     {"t1": {"text": "proof_text",                  // errors as [event=key]word[/event]
///             "event": "t1Click",                    // needed to set the links up; never called
///             "clickText": [["sun", "2"], ["dog", 4]]}}   // per link: any, the mark kind "1".."4"
///
/// The text is never recoloured: the tap areas call `t1Click` with the link's index themselves. Done
/// shows "You found n/count errors.", plays the congratulation and the print control, and takes no more
/// taps; only finding every error ends the game. The errors found are not kept across visits.
class GameSelectError : public TextLinkGame {
    RT_OBJECT(GameSelectError, TextLinkGame)

public:
    static constexpr std::uint32_t MARK_COLOR = 0xFF0000;

    static void describe(rt::ClassBuilder<GameSelectError>& b);

    /// Errors found since `init`.
    int rightNum = 0;

    void init() override;
    void readerGame() override;
    /// Lifts the shade, then the base's step.
    void gameEveryEnd(bool right = true) override;

    /// The tap on the error that is link `index` of the text: counted and marked the first time.
    void t1Click(int index);
    /// The Done action: the score, the congratulation and the print control; no more taps on errors.
    void showNum();

    /// The mark of `kind` ("1" two strokes, "2" an ellipse, "3" a caret, "4" a circle; anything else
    /// none) for a tap area whose first rectangle has its left and top at (x, y) and width w.
    [[nodiscard]] static rt::Ptr<rt::Shape> mark(const std::string& kind, double x, double y, double w);

private:
    [[nodiscard]] rt::Ptr<rt::Clip> child(const char* name) const;
    /// Per link of the text, its tap area's entry in the lists (-1: a link without an area).
    std::vector<int> _areaOfLink;
};

}  // namespace lorvane::data::games
