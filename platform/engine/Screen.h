#pragma once
// The screen the game draws to and its sleep setting. Main-thread only.
namespace fw {

struct Screen {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
    static inline int sleepTimeout = SystemSetting;
    static inline int width = 1920;
    static inline int height = 1080;
};

} // namespace fw
