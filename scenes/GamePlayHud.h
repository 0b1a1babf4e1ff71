#pragma once
// The gameplay scene's on-screen interface, on its own canvas: the drag area and joystick of the
// walk-in level, the level's labels and bar, the driving controls, the engine-start, Drive and
// instruction buttons, the pause, complete and fail panels and the black covers, each laid out
// from layout.json.
#include "Content.h"

class GamePlay;
class SimpleJoystickController;
class SimpleCameraRotate;

namespace scenes {

// Draw order is creation order: the covers come last so they lie over everything.
void BuildGamePlayHud(const Content &c, GamePlay &g, SimpleJoystickController &walk,
                      SimpleCameraRotate &orbit);

} // namespace scenes
