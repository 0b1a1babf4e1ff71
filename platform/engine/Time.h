#pragma once
// Engine-wide frame time, set by Engine::Step. Everything is main-thread only.
#include <cstdint>

namespace fw {

struct Time {
    static inline float deltaTime = 0.0f;         // scaled
    static inline float unscaledDeltaTime = 0.0f; // real frame time
    static inline float timeScale = 1.0f;         // outlives scene loads
    static inline float fixedDeltaTime = 0.02f;
    static inline double time = 0.0;         // game time since start (scaled)
    static inline double unscaledTime = 0.0; // real time since start
    static inline std::int64_t frameCount = 0;
};

} // namespace fw
