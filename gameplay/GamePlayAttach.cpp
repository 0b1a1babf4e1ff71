// GamePlay: tool attach, trolley hitch and the tube-well and harvester cut-scenes.
//
// A sequence keeps no indices of its own: every step looks up the level and the chosen vehicle
// afresh, as the per-level and per-vehicle lists are meant to be read.
#include "GamePlay.h"
#include "Player.h"
#include "SceneAccess.h"
#include "menus/Garage.h"
#include "menus/LevelSelection.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/ChaseCamera.h"
#include "platform/vehicle/VehicleSceneManager.h"

using gameplay::Need;

namespace {

void PlaceAt(fw::GameObject &object, const fw::GameObject &marker) {
    object.transform().SetPosition(marker.transform().position());
    object.transform().SetRotation(marker.transform().rotation());
}

// What differs between the three tool attach sequences.
enum class Tool { Rotavator, Seeding, Seprey };

} // namespace

void GamePlay::Bluecube() {
    PlaceAt(*Cube, *BlueCubePosition2.at(LevelSelection::LevelNo));
    switch (LevelSelection::LevelNo) {
    case 5:
        StartSequence(SepreyCall());
        break;
    case 3:
        StartSequence(SeedingCall());
        break;
    case 2:
        StartSequence(RotvatorCall());
        break;
    default:
        break;
    }
}

void GamePlay::BlueCubeFalse() {
    TracterLine.at(Garage::_index)->child(0).SetActive(false);
}

namespace {

GamePlay::SceneObjects &CutScenes(GamePlay &gp, Tool tool) {
    switch (tool) {
    case Tool::Rotavator:
        return gp.RotvaterAttachScene;
    case Tool::Seeding:
        return gp.SeedingAttachScene;
    case Tool::Seprey:
        break;
    }
    return gp.SepreyAttachScene;
}

GamePlay::SceneObject &PoseMarker(GamePlay &gp, Tool tool) {
    switch (tool) {
    case Tool::Rotavator:
        return gp.L3AttachPosition;
    case Tool::Seeding:
        return gp.L4AttachPosition;
    case Tool::Seprey:
        break;
    }
    return gp.L6AttachPosition;
}

fw::GameObject &MountedTool(const Player &script, Tool tool) {
    switch (tool) {
    case Tool::Rotavator:
        return *script.Rotavator;
    case Tool::Seeding:
        return *script.Seeding;
    case Tool::Seprey:
        break;
    }
    return *script.Seprey;
}

// Cover, put the chosen vehicle away at its new pose behind the cut-scene, then bring it back
// with the tool mounted: 2.55 s. The controller is held by a handle that empties with it.
fw::Sequence ToolAttach(fw::Ref<GamePlay> self, Tool tool) {
    self->BlackScreen->SetActive(true);
    co_await fw::WaitForSeconds(0.05f);

    {
        GamePlay &gp = *self;
        gp.ControlButtons->SetActive(false);
        CutScenes(gp, tool).at(Garage::_index)->SetActive(true);
        gp.Levels.at(LevelSelection::LevelNo)->child(1).SetActive(false);
        fw::GameObject &vehicle = *gp.Player.at(Garage::_index);
        vehicle.SetActive(false);
        PlaceAt(vehicle, *PoseMarker(gp, tool));
    }
    co_await fw::WaitForSeconds(2.5f);

    GamePlay &gp = *self;
    gp.BlackScreen->SetActive(false);
    if (tool == Tool::Seprey) {
        fw::ChaseCamera &chase = Need<fw::ChaseCamera>(*gp.cam);
        chase.distance = 13.0f;
        chase.height = 3.5f;
    }
    CutScenes(gp, tool).at(Garage::_index)->SetActive(false);
    fw::GameObject &vehicle = *gp.Player.at(Garage::_index);
    vehicle.SetActive(true);
    MountedTool(Need<Player>(vehicle), tool).SetActive(true);
    gp.ControlButtons->SetActive(true);
}

} // namespace

// The sequence body lives in ToolAttach; these hand it this controller, which runs it.
fw::Sequence GamePlay::RotvatorCall() {
    return ToolAttach(this, Tool::Rotavator);
}
fw::Sequence GamePlay::SeedingCall() {
    return ToolAttach(this, Tool::Seeding);
}
fw::Sequence GamePlay::SepreyCall() {
    return ToolAttach(this, Tool::Seprey);
}

fw::Sequence GamePlay::TrollyAttach() {
    Attachcube->SetActive(false);
    ControlButtons->SetActive(false);
    Trolley->SetActive(false);
    TrollyAttched.at(Garage::_index)->SetActive(true);
    Player.at(Garage::_index)->SetActive(false);
    co_await fw::WaitForSeconds(2.0f);

    TrollyAttched.at(Garage::_index)->SetActive(false);
    Trolley->SetActive(true);
    fw::GameObject &vehicle = *Player.at(Garage::_index);
    vehicle.SetActive(true);
    PlaceAt(vehicle, *Attachpos);
    ControlButtons->SetActive(true);
}

void GamePlay::TrollyAttachScene() {
    StartSequence(TrollyAttach());
}

fw::Sequence GamePlay::TubeWailScene() {
    // Run on the vehicle's component, not ours: hold the controller by a handle that empties.
    const fw::Ref<GamePlay> self(this);
    Need<fw::Rigidbody>(*Player.at(Garage::_index)).drag = 15.0f;
    co_await fw::WaitForSeconds(1.0f);

    self->BlackPanel->SetActive(true);
    Need<fw::CarController>(*self->Player.at(Garage::_index)).SetEnabled(true);
    co_await fw::WaitForSeconds(1.0f);

    Need<fw::Camera>(*self->RccCamera).SetEnabled(false);
    self->ControlButtons->SetActive(false);
    self->StartSceneCamera->SetActive(true);
    PlaceAt(*self->Player.at(Garage::_index), *self->TubewailPosition);
    co_await fw::WaitForSeconds(1.0f);

    self->BlackPanel->SetActive(false);
    co_await fw::WaitForSeconds(1.0f);

    self->TubewailScene->SetActive(true);
}

fw::Sequence GamePlay::HarvestorScene() {
    fw::VehicleSceneManager::activePlayerVehicle->rigid().drag = 20.0f;
    co_await fw::WaitForSeconds(1.0f);

    BlackPanel->SetActive(true);
    co_await fw::WaitForSeconds(1.0f);

    Trolley->SetActive(false);
    Player.at(Garage::_index)->SetActive(false);
    Need<fw::Camera>(*RccCamera).SetEnabled(false);
    ControlButtons->SetActive(false);
    BlackPanel->SetActive(false);
    StartSceneCamera->SetActive(true);
    HarvestorSscene->SetActive(true);
    co_await fw::WaitForSeconds(20.0f);

    StartSequence(Complete());
}
