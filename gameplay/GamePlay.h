#pragma once
// The controller of the gameplay scene: one per load of the scene, reached by the level's other
// components through GamePlay::Instance. It holds every scene reference a level needs and the
// level's run-time state, and runs the level from placement to the end.
//
// Per-level lists are indexed by LevelSelection::LevelNo, per-vehicle lists by Garage::_index.
// A missing reference or an index outside a list aborts the call (or sequence) in progress;
// the engine writes one error line and the frame goes on.
//
// Lifecycle: creation (Awake) registers the controller, clears Engine and loads the time limit;
// the first frame (Start) either lets the farmer walk (level 0) or starts the placement
// sequence DriveCall. Every sequence runs on this component, in game time, and stops only when
// its object is deactivated or destroyed; the few that a vehicle runs (a crash's Fail, the
// tube-well scene) die with that vehicle instead. After OK each frame counts the time down;
// Complete or Fail ends the level, and its exits all leave through a scene load.
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Sequence.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/vehicle/DrivingControls.h"

class GamePlay : public fw::Behaviour {
public:
    using SceneObject = fw::Ref<fw::GameObject>;
    using SceneObjects = std::vector<SceneObject>;
    using Label = fw::Ref<fw::Text>;

    // ---- scene references, in the designer's order ------------------------------------------
    SceneObject cam;            // carries the vehicle package's chase camera
    SceneObject ControlButtons; // on-screen driving controls
    SceneObject RccCamera;      // carries the gameplay camera component
    SceneObject CompletePanel;
    SceneObject FailPanel;
    SceneObject PausePanel;
    SceneObject BlackPanel; // cover of the tube-well and harvester cut-scenes
    SceneObject InstructionPanel;
    // Per vehicle, garage order. Each has a car controller and a rigidbody; child 3 is shown
    // while it is driven, child 4 while the farmer walks. Expected at the top of the hierarchy:
    // placement writes a marker's world pose as the vehicle's local pose.
    SceneObjects Player;
    SceneObjects Levels;       // per level: the level's object group; its length is the level count
    SceneObjects Position;     // per level: start marker of the vehicle (the harvester in level 6)
    SceneObjects StartScene;   // per level; unused
    SceneObjects TracterLine;  // per vehicle: child 0 is the guide line
    SceneObjects TractorTools; // per vehicle: child 0 is the tool of level 1
    SceneObject TubewailPosition;
    SceneObject TubewailScene;
    SceneObject HarvestorSscene;
    SceneObject Trolley;
    SceneObject Cube; // the blue target cube
    SceneObject DriveBtn;
    SceneObject BlackScreen; // cover of placement, the walk-in completion and tool attaching
    SceneObject StartEngineBtn;
    SceneObject Farmer;
    SceneObject joystickk;
    SceneObject DragImage; // orbit-camera drag area of the walking phase
    SceneObject Attachcube;
    SceneObject Harvestor;        // the harvester of level 6, with its own car controller
    SceneObject HarvestorRedCube; // child 0 is shown in level 6
    SceneObject ParticalsHarv;
    SceneObject L2CompleteField;
    SceneObject L3AttachPosition;
    SceneObject L4AttachPosition;
    SceneObject L6AttachPosition;

    // The running controller. Empty before the first load, and once its scene is gone.
    static inline fw::Ref<GamePlay> Instance;

    // Run-time state is mixed in where the designer declared it. It is never set in the scene
    // and no other component touches it, so it stays closed (tests reach it by subclassing).
protected:
    float TotalTime = 0.0f; // the level's limit at engine start, lowered each frame; unread

public:
    std::vector<float> LevelTime; // per level: time limit, seconds
    Label Timer;
    Label CompleteTimer;
    Label currentlevel;
    fw::Ref<fw::UIControl> UIControl;
    SceneObject StartSceneCamera;
    SceneObjects Particals;          // per vehicle: completion effect (child 0)
    SceneObjects BlueCubePosition1;  // per level
    SceneObjects BlueCubePosition2;  // per level
    SceneObjects MachineAttachScene; // per vehicle
    SceneObjects RotvaterAttachScene;
    SceneObjects SeedingAttachScene;
    SceneObjects SepreyAttachScene;
    SceneObjects Level2Triggers; // trigger objects of level 1 (names count levels from 1)
    SceneObjects TrollyAttched;  // per vehicle
    SceneObjects Level3Triggers;
    SceneObjects Level4Triggers;
    SceneObjects Level6Triggers;
    fw::Ref<fw::AudioSource> fireworks;
    fw::Ref<fw::AudioSource> CompleteS;
    std::vector<Label> totalcoin; // cash labels
    fw::Ref<fw::Slider> progressBar;
    std::vector<std::string> levelInstructions; // per level
    Label instructionText;
    Label percentageText;

protected:
    bool AdS = false; // fail-ad allowance; true from creation, used up by the first failure

public:
    // The engine of the running level has been started. The vehicle package plays no engine
    // sound while it is false (see InstallGameplayHooks).
    static inline bool Engine = false;
    SceneObject Attachpos; // vehicle pose after the trolley hitch

protected:
    bool isLevelCompleted = false;
    float remainingTime = 0.0f;
    bool isFailTriggered = false;
    bool isTimerRunning = false;

public:
    // ---- level start ---------------------------------------------------------------------
    void Awake() override; // creation
    void Start() override; // first frame

    // Button handlers bound in the scene.
    void EngineStart();
    void Ok();
    void StartLevelTimer(float totalseconds);
    void UpdateCash();

    // ---- timer, completion and failure ---------------------------------------------------
    void Update() override; // each frame
    void UpdateLevelTimer();
    // Both are started with StartSequence: Complete always on the controller, Fail on the
    // controller (time out) or on the crashed vehicle's own component.
    fw::Sequence Fail();
    fw::Sequence Complete();
    void LevelCompleteMethod(); // scene binding: starts Complete on the controller

    // ---- pause panel and level exits (button handlers) -----------------------------------
    void Pause();
    void Resume();
    void Home();
    void Restart();
    void Next();
    void ShowAds();
    void SkipLevel();
    void levelSkipad(); // reward of the skip video
    void UIButtonController();
    void Music();
    void MusicOff();
    void Sound();
    void SoundOff();
    void Steering();
    void Touch();

    // ---- tool attach and cut-scenes ------------------------------------------------------
    // Moves the target cube on and picks the tool attach by level; also the vehicle package's
    // trailer-hitch hook.
    void Bluecube();
    void BlueCubeFalse(); // hides the chosen vehicle's guide line
    fw::Sequence RotvatorCall();
    fw::Sequence SeedingCall();
    fw::Sequence SepreyCall();
    fw::Sequence TrollyAttach(); // run on the controller
    void TrollyAttachScene();    // scene binding: starts TrollyAttach on the controller
    // Run on the vehicle's own Player component, so it ends if the vehicle is deactivated.
    fw::Sequence TubeWailScene();
    // Run on the controller whoever asks, so hiding the vehicle does not end it.
    fw::Sequence HarvestorScene();

    // ---- walk-in level -------------------------------------------------------------------
    void Drive(); // Drive button: ad, then the placement sequence

protected:
    // Placement: cover, camera, vehicle pose; about 1.1 s.
    fw::Sequence DriveCall();
    // Wake every vehicle, or the chosen one, on the next frame.
    fw::Sequence PlayerAllDelay();
    fw::Sequence PlayerDelay();
    void SwitchToHarvestor();
    // Types the level's instructions word by word, 0.1 s apart.
    fw::Sequence ShowInstructions(int levelNo);
    void UpdateCurrentLevel();
};
