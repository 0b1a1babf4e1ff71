/*
 * Leaves its scene through a build-index load, so the build order decides the target.
 */
#include "SceneLoad.h"

#include "platform/engine/Engine.h"

void SceneLoad::Start() {
    fw::SceneManager::LoadScene(NextBuildIndex);
}
