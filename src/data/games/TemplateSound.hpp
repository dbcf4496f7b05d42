#pragma once
#include <functional>
#include <memory>
#include <string>

#include "runtime/core/Object.hpp"

namespace lorvane::data::games {

/// The sounds the tap templates wait for. The audio player neither plays nor calls back for an id its
/// bank lacks, so a template waiting on it would keep input blocked for good: an absent id counts as a
/// sound that ended at once, with a warning trace naming it. Without an audio player (a bare test
/// stage) every sound ends at once, silently.
///
///     TemplateSound::effect(card->name(), cardSound, [this] { afterCardSound(); });
struct TemplateSound {
    TemplateSound() = delete;

    /// `playEffect` of the audio player, then `then`.
    static void effect(const std::string& owner, const std::string& id, std::function<void()> then);
    /// `playAudio` (a voice, with its lead) of the audio player, then `then`.
    static void speech(const std::string& owner, const std::string& id, std::function<void()> then);
    /// `playSound` beside the sounds already playing (none stopped), then `then`.
    static void overlap(const std::string& owner, const std::string& id, std::function<void()> then);
};

/// `fn(game)` when called later, while the game still lives: the form of the templates' callbacks.
template <class Game, class F>
[[nodiscard]] std::function<void()> later(Game& game, F fn) {
    std::weak_ptr<rt::Object> weak = game.weak_from_this();
    return [weak, fn] {
        if (auto locked = weak.lock()) fn(static_cast<Game&>(*locked));
    };
}

}  // namespace lorvane::data::games
