/*
 * Restores engine statics first, then runs the registered library resets.
 */
#include "ProcessState.h"

#include <vector>

#include "Application.h"
#include "Clock.h"
#include "Input.h"
#include "Log.h"
#include "Screen.h"

namespace fw {

void ResetApplicationState();
void ResetFrameState();

namespace {
// A function-local static exists on first call, so registrations from other files work during
// static initialisation, whose order between files is unspecified. Resets must therefore not
// depend on one another's order.
std::vector<void (*)()> &Resets() {
    static std::vector<void (*)()> resets;
    return resets;
}
} // namespace

ProcessReset::ProcessReset(void (*reset)()) {
    Resets().push_back(reset);
}

void ResetProcessState() {
    ResetFrameState();
    ResetApplicationState();
    Application::SetUrlOpener(nullptr);
    Clock::UseSystem();
    Input::Clear();
    Screen::width = 1920;
    Screen::height = 1080;
    for (auto *reset : Resets())
        reset();
    // Cleared last, so lines logged by the resets above are dropped too.
    Log::Clear();
}

} // namespace fw
