/*
 * Aliases Color to glm::vec4, so colours take part in vector arithmetic, and names some constants.
 */
#pragma once
// RGBA colour, each channel 0..1.
#include <glm/glm.hpp>

namespace fw {

using Color = glm::vec4;

namespace Colors {
inline constexpr Color White{1, 1, 1, 1};
inline constexpr Color Black{0, 0, 0, 1};
// Zero alpha: fully transparent.
inline constexpr Color Clear{0, 0, 0, 0};
inline constexpr Color Red{1, 0, 0, 1};
inline constexpr Color Green{0, 1, 0, 1};
inline constexpr Color Blue{0, 0, 1, 1};
inline constexpr Color Gray{0.5f, 0.5f, 0.5f, 1};
} // namespace Colors

} // namespace fw
