#include "Scenes.h"

#include "platform/engine/Engine.h"

namespace scenes {
void RegisterAll(fw::Engine& engine) {}
} // namespace scenes
