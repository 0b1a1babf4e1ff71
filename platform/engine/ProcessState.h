#pragma once
// One reset of every process-wide static, back to what a fresh start of the game has: the
// engine's own (frame time, clock, input, application and device state, the log's lines, the
// main-thread queue) and, through ProcessReset, those of every library linked in (canvas
// scaling, audio listener, vehicle settings and hooks, the ad screen, the services registry,
// the game's statics). Tests call it at the start of each case. The log's echo and file are
// left as they are. Main thread; any running engine stays, with its objects.
namespace fw {

void ResetProcessState();

// A library's part of the reset, registered at namespace scope in the file that defines the
// statics, so it is there whenever they are linked in.
struct ProcessReset {
    explicit ProcessReset(void (*reset)());
};

} // namespace fw
