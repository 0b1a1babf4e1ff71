#pragma once
#include "Content.h"

namespace fw {
class Engine;
}

namespace scenes {

inline constexpr int SplashBuildIndex = 0;
inline constexpr int IntroBuildIndex = 1;
inline constexpr int GamePlayBuildIndex = 2;
inline constexpr int MainMenuBuildIndex = 3;

// Registers every scene of the game with its name and build index, reading the content file
// (Content::DefaultFile()) once; throws ContentError when it cannot be used.
void RegisterAll(fw::Engine &engine);
// The same with content already read (tests).
void RegisterAll(fw::Engine &engine, Content content);

// The level pages need a whole number of level buttons per page; throws ContentError otherwise.
void CheckLevelPages(const Content &c);

// One builder per scene; each runs inside the engine's scene build.
void BuildSplash(const Content &c);
void BuildIntro(const Content &c);
void BuildMainMenu(const Content &c);
void BuildGamePlay(const Content &c);

} // namespace scenes
