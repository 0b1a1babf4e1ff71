/*
 * Holds one atomic memory figure, readable and settable from any thread.
 */
#include "SystemInfo.h"

#include <atomic>

namespace fw {

namespace {
std::atomic<int> memoryMb{4096};
} // namespace

int SystemInfo::systemMemorySize() {
    return memoryMb;
}
void SystemInfo::SetSystemMemorySize(int megabytes) {
    memoryMb = megabytes;
}

// Must match the initial value of memoryMb.
void ResetSystemInfo() {
    memoryMb = 4096;
}

} // namespace fw
