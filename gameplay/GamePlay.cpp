// GamePlay: creation, first frame, vehicle placement, engine start and the instruction panel.
#include "GamePlay.h"

#include <cstddef>
#include <string>
#include <vector>

#include "GameplayHooks.h"
#include "SceneAccess.h"
#include "menus/Garage.h"
#include "menus/LevelSelection.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/ChaseCamera.h"

using gameplay::Need;

namespace {

// Every single space separates two pieces, so "a  b" gives "a", "", "b" and "" gives one
// empty piece.
std::vector<std::string> SplitAtSpaces(const std::string &text) {
    std::vector<std::string> pieces;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find(' ', from);
        if (at == std::string::npos) {
            pieces.push_back(text.substr(from));
            return pieces;
        }
        pieces.push_back(text.substr(from, at - from));
        from = at + 1;
    }
}

// To place an object at a marker copies the marker's world pose, position first.
void PlaceAt(fw::GameObject &object, const fw::GameObject &marker) {
    object.transform().SetPosition(marker.transform().position());
    object.transform().SetRotation(marker.transform().rotation());
}

} // namespace

void GamePlay::Awake() {
    // A controller left from an earlier load died with its scene, so its Ref is empty.
    if (!Instance)
        Instance = this;
    Engine = false;
    InstallGameplayHooks();
    AdS = true;
    remainingTime = LevelTime.at(LevelSelection::LevelNo);
    isFailTriggered = false;
    isTimerRunning = true;
}

void GamePlay::Start() {
    // A level left from its pause panel arrives with the time scale at 0.
    fw::Time::timeScale = 1.0f;
    isTimerRunning = false; // until Ok
    if (LevelSelection::LevelNo != 0) {
        StartSequence(DriveCall());
        return;
    }
    // Walk-in level: the farmer walks to a parked vehicle; Drive starts DriveCall.
    Farmer->SetActive(true);
    joystickk->SetActive(true);
    DragImage->SetActive(true);
    for (const SceneObject &vehicle : Player)
        vehicle->child(4).SetActive(true);
    StartSequence(PlayerAllDelay());
}

fw::Sequence GamePlay::PlayerAllDelay() {
    co_await fw::WaitForSeconds(1e-11f);
    for (const SceneObject &vehicle : Player)
        vehicle->SetActive(true);
}

fw::Sequence GamePlay::PlayerDelay() {
    co_await fw::WaitForSeconds(1e-13f);
    Player.at(Garage::_index)->SetActive(true);
}

fw::Sequence GamePlay::DriveCall() {
    BlackScreen->SetActive(true);
    co_await fw::WaitForSeconds(0.1f);

    Need<fw::Camera>(*RccCamera).SetEnabled(true);
    Farmer->SetActive(false);
    joystickk->SetActive(false);
    DragImage->SetActive(false);

    const int level = LevelSelection::LevelNo;
    const int index = Garage::_index;
    if (level == 0) {
        // The taken vehicle drives off from where it is parked.
        fw::GameObject &chosen = *Player.at(index);
        chosen.child(3).SetActive(true);
        Need<fw::CarController>(chosen).SetEnabled(true);
        for (const SceneObject &vehicle : Player)
            vehicle->child(4).SetActive(false);
        StartSequence(PlayerAllDelay());
    } else if (level == 6) {
        SwitchToHarvestor();
        Need<fw::CarController>(*Harvestor).SetEnabled(true);
        HarvestorRedCube->child(0).SetActive(true);
        Player.at(index)->SetActive(false);
    } else {
        for (const SceneObject &vehicle : Player)
            vehicle->SetActive(false);
        fw::GameObject &chosen = *Player.at(index);
        chosen.child(3).SetActive(true);
        Need<fw::CarController>(chosen).SetEnabled(true);
        for (const SceneObject &vehicle : Player)
            vehicle->child(4).SetActive(false);
        const fw::Transform &marker = Position.at(level)->transform();
        chosen.transform().SetLocalPosition(marker.position());
        chosen.transform().SetLocalRotation(marker.rotation());
        // Woken on the next frame, already at its start pose.
        StartSequence(PlayerDelay());
    }
    Need<fw::Rigidbody>(*Player.at(index)).isKinematic = false;
    co_await fw::WaitForSeconds(1.0f);

    BlackScreen->SetActive(false);
    StartEngineBtn->SetActive(true);
}

void GamePlay::SwitchToHarvestor() {
    const int index = Garage::_index;
    if (index >= 0 && static_cast<std::size_t>(index) < Player.size())
        Need<fw::CarController>(*Player[static_cast<std::size_t>(index)]).SetEnabled(false);
    Harvestor->SetActive(true);
    PlaceAt(*Harvestor, *Position.at(LevelSelection::LevelNo));
    fw::ChaseCamera &chase = Need<fw::ChaseCamera>(*cam);
    chase.distance = 14.0f;
    chase.height = 5.0f;
}

void GamePlay::EngineStart() {
    const int level = LevelSelection::LevelNo;
    const int index = Garage::_index;
    Engine = true;
    TracterLine.at(index)->child(0).SetActive(true);
    if (progressBar)
        progressBar->SetValue(0.0f);
    float maximum = 0.0f; // levels 0, 4, and 7 on
    if (level == 1 || level == 2)
        maximum = 900.0f;
    else if (level == 3)
        maximum = 500.0f;
    else if (level == 5 || level == 6)
        maximum = 400.0f;
    progressBar->SetMaxValue(maximum);
    StartSequence(ShowInstructions(level));
    TotalTime = LevelTime.at(level);
    Levels.at(level)->SetActive(true);
    PlaceAt(*Cube, *BlueCubePosition1.at(level));
    if (level == 1)
        TractorTools.at(index)->child(0).SetActive(true);
    UpdateCurrentLevel();
    UpdateCash();
}

fw::Sequence GamePlay::ShowInstructions(int levelNo) {
    InstructionPanel->SetActive(true);
    instructionText->text.clear();
    const std::vector<std::string> pieces = SplitAtSpaces(levelInstructions.at(levelNo));
    for (const std::string &piece : pieces) {
        instructionText->text += piece;
        instructionText->text += ' ';
        co_await fw::WaitForSeconds(0.1f);
    }
}

void GamePlay::Ok() {
    // The typing may still be running; it goes on filling the hidden label.
    isTimerRunning = true;
    InstructionPanel->SetActive(false);
    ControlButtons->SetActive(true);
}

void GamePlay::StartLevelTimer(float totalseconds) {
    remainingTime = totalseconds;
    isFailTriggered = false;
    isTimerRunning = true;
}

void GamePlay::UpdateCurrentLevel() {
    // The leading 0 is written whatever the number of digits: 01, 09, 010.
    // Appended: GCC 12 at -O3 reports a false -Wrestrict for "0" + std::string.
    std::string text = "0";
    text += std::to_string(static_cast<long long>(LevelSelection::LevelNo) + 1);
    currentlevel->text = text;
}

void GamePlay::UpdateCash() {
    const std::string cash = std::to_string(fw::PlayerPrefs::GetInt("TotalCash", 0));
    for (const Label &label : totalcoin)
        label->text = cash;
}

namespace {
const fw::ProcessReset resetStatics([] {
    GamePlay::Instance = nullptr;
    GamePlay::Engine = false;
});
} // namespace
