/*
 * Builds the on-screen objects of the gameplay scene under one "GameplayUI" root and records them
 * in the level controller, which shows, hides and updates them through those fields. Each helper
 * makes one group, binds its buttons to controller methods and stores the group's object. The
 * joystick and the drag area are also tied to the farmer's walking script and orbit camera, so the
 * farmer must exist before BuildGamePlayHud is called. That function runs the helpers in drawing
 * order and passes the finished tree to the layout step last.
 */
#include "GamePlayHud.h"

#include "SceneKit.h"
#include "gameplay/CameraDragArea.h"
#include "gameplay/CustomJoystick.h"
#include "gameplay/GamePlay.h"
#include "gameplay/SimpleCameraRotate.h"
#include "gameplay/SimpleJoystickController.h"
#include "platform/ui/RectTransform.h"
#include "platform/vehicle/DrivingControls.h"

namespace scenes {

using namespace kit;

namespace {

// The timer, level number, cash and the progress bar of the work done.
void LayReadouts(GamePlay *g, fw::GameObject *ui) {
    g->Timer = Label("Timer", ui, "00:00");
    g->currentlevel = Label("LevelNumber", ui, "00");
    // The order in totalcoin follows the calls: this label goes in first and the complete panel's
    // cash label after it.
    g->totalcoin.emplace_back(Label("LevelCash", ui));
    fw::GameObject *bar = Hidden("ProgressBar", ui);
    g->progressBar = bar->AddComponent<fw::Slider>();
    g->progressBar->interactable = false; // it shows the work done; a drag must not move it
    g->percentageText = Label("PercentageText", bar);
}

// The stick's background is the rectangle of the "Joystick" object itself and its handle that of
// the child knob. The walking script gets the component to read, while the controller gets the
// whole object.
void LayJoystick(GamePlay *g, fw::GameObject *ui, SimpleJoystickController &walk) {
    fw::GameObject *joy = Hidden("Joystick", ui);
    auto *stick = joy->AddComponent<CustomJoystick>();
    stick->background = joy->AddComponent<fw::RectTransform>();
    stick->handle = Obj("Knob", joy)->AddComponent<fw::RectTransform>();
    walk.joystick = stick;
    g->joystickk = joy;
}

// Pause, the driving buttons and the choice between them and steering.
void LayControlButtons(GamePlay *g, fw::GameObject *ui) {
    fw::GameObject *controls = Hidden("ControlButtons", ui);
    Btn("PauseBtn", controls, g, &GamePlay::Pause);
    // The four buttons share one component type, so the role set here is all that tells gas,
    // brake, left and right apart.
    for (auto [name, role] : {std::pair{"GasBtn", fw::DrivingButton::Role::Gas},
                              std::pair{"BrakeBtn", fw::DrivingButton::Role::Brake},
                              std::pair{"LeftBtn", fw::DrivingButton::Role::Left},
                              std::pair{"RightBtn", fw::DrivingButton::Role::Right}})
        Obj(name, controls)->AddComponent<fw::DrivingButton>()->role = role;
    g->ControlButtons = controls;
    auto *choice = Obj("ControlChoice", controls)->AddComponent<fw::UIControl>();
    g->UIControl = choice;
}

// Both buttons hang directly under the root, not inside a panel, so each can be shown or hidden
// without the other.
void LayDriveAndEngineButtons(GamePlay *g, fw::GameObject *ui) {
    fw::GameObject *driveBtn = Hidden("DriveBtn", ui);
    Bind(driveBtn->AddComponent<fw::Button>(), g, &GamePlay::Drive);
    g->DriveBtn = driveBtn;
    fw::GameObject *engineBtn = Hidden("StartEngineBtn", ui);
    // Bind returns the button so that a second listener can join the first: one press runs
    // EngineStart and also hides the button.
    auto *engineStart = Bind(engineBtn->AddComponent<fw::Button>(), g, &GamePlay::EngineStart);
    // Pressed once a level: a second press would restart the instructions and the cube.
    engineStart->onClick.AddListener(
        [b = fw::Ref<fw::GameObject>(engineBtn)] { b->SetActive(false); });
    g->StartEngineBtn = engineBtn;
}

// The label is stored separately from its panel because its text is set per level; it gets none
// here.
void LayInstructionPanel(GamePlay *g, fw::GameObject *ui) {
    fw::GameObject *instructions = Hidden("InstructionPanel", ui);
    g->instructionText = Label("InstructionText", instructions);
    Btn("OkBtn", instructions, g, &GamePlay::Ok);
    g->InstructionPanel = instructions;
}

void LayPausePanel(GamePlay *g, fw::GameObject *ui) {
    fw::GameObject *pause = Hidden("PausePanel", ui);
    Btn("ResumeBtn", pause, g, &GamePlay::Resume);
    Btn("HomeBtn", pause, g, &GamePlay::Home);
    Btn("RestartBtn", pause, g, &GamePlay::Restart);
    Btn("MusicOnBtn", pause, g, &GamePlay::Music);
    Btn("MusicOffBtn", pause, g, &GamePlay::MusicOff);
    Btn("SoundOnBtn", pause, g, &GamePlay::Sound);
    Btn("SoundOffBtn", pause, g, &GamePlay::SoundOff);
    Btn("SteeringBtn", pause, g, &GamePlay::Steering);
    Btn("TouchBtn", pause, g, &GamePlay::Touch);
    Btn("ControlsBtn", pause, g, &GamePlay::UIButtonController); // toggle, saved in "Controlls"
    g->PausePanel = pause;
}

void LayCompletePanel(GamePlay *g, fw::GameObject *ui) {
    fw::GameObject *complete = Hidden("CompletePanel", ui);
    g->CompleteTimer = Label("CompleteTimer", complete, "00:00");
    g->totalcoin.emplace_back(Label("CompleteCash", complete));
    Btn("NextBtn", complete, g, &GamePlay::Next);
    Btn("CompleteHomeBtn", complete, g, &GamePlay::Home);
    Btn("CompleteRestartBtn", complete, g, &GamePlay::Restart);
    Btn("DoubleRewardBtn", complete, g, &GamePlay::ShowAds);
    g->CompletePanel = complete;
}

// Restart and Home are the same methods the pause and complete panels call, so a change to either
// affects all three panels.
void LayFailPanel(GamePlay *g, fw::GameObject *ui) {
    fw::GameObject *fail = Hidden("FailPanel", ui);
    Btn("FailRestartBtn", fail, g, &GamePlay::Restart);
    Btn("FailHomeBtn", fail, g, &GamePlay::Home);
    Btn("SkipLevelBtn", fail, g, &GamePlay::SkipLevel);
    g->FailPanel = fail;
}

} // namespace

void BuildGamePlayHud(const Content &c, GamePlay &gp, SimpleJoystickController &walk,
                      SimpleCameraRotate &orbit) {
    GamePlay *g = &gp;
    fw::GameObject *ui = Obj("GameplayUI");

    // Behind everything else: drags anywhere the buttons leave free turn the camera.
    fw::GameObject *drag = Hidden("DragImage", ui);
    drag->AddComponent<CameraDragArea>()->cameraScript = &orbit;
    g->DragImage = drag;

    // In drawing order: each later panel lies over the ones before it.
    LayReadouts(g, ui);
    LayJoystick(g, ui, walk);
    LayControlButtons(g, ui);
    LayDriveAndEngineButtons(g, ui);
    LayInstructionPanel(g, ui);
    LayPausePanel(g, ui);
    LayCompletePanel(g, ui);
    LayFailPanel(g, ui);

    g->BlackPanel = Hidden("BlackPanel", ui);
    g->BlackScreen = Hidden("BlackScreen", ui);

    // Runs last because it receives the whole tree: an object added under the root after this call
    // would miss the layout.
    c.layout.LayOut("GamePlay", *ui);
}

} // namespace scenes
