#pragma once
// The designer's autopilot route of every level, carried by the gameplay scene so that the
// headless runner's `autopilot` command can drive the level it finds running.
#include <vector>

#include "Levels.h"
#include "platform/engine/Component.h"

namespace scenes {

class AutopilotRoute final : public fw::Component {
public:
    std::vector<std::vector<RouteLeg>> levels; // per level, its legs in order
};

// Commands of the headless runner that play the game's own choices:
//   set-vehicle I        choose garage vehicle I, as the garage's Select does
//   set-level N          load the gameplay scene at level N, as a level button does
//   autopilot [TIMEOUT]  drive the current vehicle along the running level's route until the
//                        level completes; fails, saying where it stands, when TIMEOUT game
//                        seconds (default 600) pass first
void RegisterGameScriptCommands();

} // namespace scenes

namespace scenes {
// The garage's vehicle count and the level count of the content read at start, for the
// commands' range checks (RegisterAll notes them).
void NoteContentCounts(std::size_t vehicles, std::size_t levels);
} // namespace scenes
