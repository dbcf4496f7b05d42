#pragma once
// Random draws fixed by a test, for the widgets that draw with the games' range pick.
#include <cstddef>
#include <utility>
#include <vector>

#include "src/utils/Random.hpp"

namespace lorvane::data::games::gameComponent {

/// Feeds the uniform draws from a fixed list (running past its end throws), then restores the built-in
/// generator.
struct ScriptedRandom {
    explicit ScriptedRandom(std::vector<double> draws) : _draws(std::move(draws)) {
        utils::Random::setGenerator([this] { return _draws.at(_next++); });
    }
    ~ScriptedRandom() { utils::Random::setGenerator({}); }
    ScriptedRandom(const ScriptedRandom&) = delete;
    ScriptedRandom& operator=(const ScriptedRandom&) = delete;

    std::vector<double> _draws;
    std::size_t _next = 0;
};

/// The uniform draw that makes a range pick from `low` to `high` give `value`.
inline double drawFor(int value, int low, int high) { return (value - low + 0.5) / (high - low + 1); }

}  // namespace lorvane::data::games::gameComponent
