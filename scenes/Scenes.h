#pragma once
namespace fw {
class Engine;
}

namespace scenes {
// Registers every scene of the game with its name and build index.
void RegisterAll(fw::Engine& engine);
} // namespace scenes
