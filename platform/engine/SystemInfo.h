#pragma once
// What the game knows of the device. Tests set the memory size.
namespace fw {

class SystemInfo {
public:
    static int systemMemorySize(); // megabytes
    static void SetSystemMemorySize(int megabytes);
};

} // namespace fw
