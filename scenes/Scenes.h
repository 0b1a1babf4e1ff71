#pragma once
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "Content.h"

class GamePlay;

namespace fw {
class Engine;
class GameObject;
class CarController;
} // namespace fw

namespace scenes {

// The build list. The game starts at the boot scene, whose SceneLoad passes on to build index 1,
// the splash; the level pages load the gameplay scene by its index 2; the rest load by name.
inline constexpr int BootBuildIndex = 0;
inline constexpr int SplashBuildIndex = 1;
inline constexpr int GamePlayBuildIndex = 2;
inline constexpr int IntroBuildIndex = 3;
inline constexpr int MainMenuBuildIndex = 4;

// Registers every scene of the game with its name and build index, reading the content file
// (Content::DefaultFile()) once; throws ContentError when it cannot be used.
void RegisterAll(fw::Engine &engine);
// The same with content already read (tests).
void RegisterAll(fw::Engine &engine, Content content);

// The level pages need a whole number of level buttons per page; throws ContentError otherwise.
void CheckLevelPages(const Content &c);

// One builder per scene; each runs inside the engine's scene build.
void BuildBoot(const Content &c);
void BuildSplash(const Content &c);
void BuildIntro(const Content &c);
void BuildMainMenu(const Content &c);
// `addController` adds the level controller to the scene's root object (tests add one that
// opens its run-time state); by default a GamePlay.
void BuildGamePlay(const Content &c,
                   const std::function<GamePlay *(fw::GameObject &)> &addController = {});

// A vehicle asleep where it is parked: inactive, its car controller off, kinematic, until the
// level wakes it. Its object stands at the centre of mass, `at`.
fw::GameObject *BuildVehicle(const std::string &name, glm::vec3 at, const VehicleTuning &t);
// Copies the engine, steering and wheel values onto a car controller.
void ApplyVehicleTuning(fw::CarController &car, const VehicleTuning &t);

} // namespace scenes
