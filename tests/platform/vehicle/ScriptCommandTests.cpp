/*
 * Runs text commands against a simulated car and checks the messages they return, then tests the
 * Autopilot directly. RunLine splits a line into words, looks up the command, validates its
 * arguments and only then runs it through a Runner, which lets the command advance the engine. An
 * empty result means success; anything else is the failure message. The vehicle commands must be
 * registered before a line is run, which the Commands fixture does in SetUp and the plain tests do
 * themselves.
 */
#include "VehicleFixture.h"
#include "platform/engine/Script.h"
#include "platform/engine/Time.h"
#include "platform/vehicle/Autopilot.h"
#include "platform/vehicle/VehicleScriptCommands.h"

using namespace fw;

namespace {

// Holds only a reference, so the engine must outlive it; the tests declare the engine first for
// that reason.
struct Runner final : ScriptContext {
    explicit Runner(Engine &e) : e_(e) {}
    Engine &engine() override { return e_; }
    void AdvanceFrames(int frames) override {
        for (int i = 0; i < frames; ++i)
            e_.Step();
    }
    void AdvanceSeconds(float seconds) override { e_.Simulate(seconds); }

private:
    Engine &e_;
};

std::vector<std::string> Words(const std::string &line) {
    std::vector<std::string> out;
    std::string w;
    // The added space ends the last word, which would otherwise never be pushed. Empty words are
    // dropped, so repeated spaces between arguments do no harm.
    for (char c : line + " ")
        if (c == ' ') {
            if (!w.empty())
                out.push_back(w);
            w.clear();
        } else {
            w += c;
        }
    return out;
}

// Checks and runs a line the way the runner does; returns the check's or the run's message.
std::string RunLine(ScriptContext &ctx, const std::string &line) {
    auto words = Words(line);
    // at() throws on a line without words, so callers must pass at least a command name.
    const ScriptCommand *cmd = ScriptCommands::Find(words.at(0));
    if (!cmd)
        return "unknown command";
    // Validation and running both expect the arguments alone, without the command's name.
    words.erase(words.begin());
    if (auto err = cmd->validate(words); !err.empty())
        return "invalid: " + err;
    return cmd->run(ctx, words);
}

struct Commands : Field {
    Runner ctx{engine};
    void SetUp() override {
        Field::SetUp();
        RegisterVehicleScriptCommands();
    }
};

} // namespace

TEST(VehicleScriptCommands, MalformedLinesAreRejectedBeforeRunning) {
    RegisterVehicleScriptCommands();
    Engine engine;
    Runner ctx(engine);
    for (const char *line :
         {"drive",          "drive 1 0",        "drive 1.5 0 2",    "drive 1 -2 2",
          "drive 1 0 0",    "drive 1 0 -1",     "drive x 0 2",      "drive 1 0 2 4",
          "brake",          "brake 0",          "brake soon",       "drive-to 3",
          "drive-to a 3",   "drive-to 1 2 0",   "drive 1 0 nan",    "expect-upright now",
          "expect-speed 5", "expect-speed 5 x", "expect-speed 9 5", "expect-speed -1 5"}) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. RunLine adds that prefix only when validation fails, so a line that got as far as
        // running would not pass.
        EXPECT_EQ(RunLine(ctx, line).rfind("invalid: ", 0), 0u) << line;
    }
    for (const char *name : {"drive", "brake", "drive-to", "expect-upright", "expect-speed"})
        EXPECT_NE(ScriptCommands::Find(name), nullptr) << name;
    EXPECT_EQ(ScriptCommands::Find("drive")->usage, "drive THROTTLE STEER SECONDS");
}

TEST(VehicleScriptCommands, WithoutAPlayerVehicleTheyFail) {
    RegisterVehicleScriptCommands();
    Engine engine;
    Runner ctx(engine);
    // These lines are well formed, so they pass validation and the failure comes from running
    // them.
    EXPECT_EQ(RunLine(ctx, "drive 1 0 1"), "drive: there is no player vehicle");
    EXPECT_EQ(RunLine(ctx, "brake 1"), "brake: there is no player vehicle");
    EXPECT_EQ(RunLine(ctx, "drive-to 1 1"), "drive-to: there is no player vehicle");
    // The expect commands answer with an expected and a found part, so only the found part is
    // searched for.
    EXPECT_NE(RunLine(ctx, "expect-upright").find("found:    no player vehicle"),
              std::string::npos);
    EXPECT_NE(RunLine(ctx, "expect-speed 0 5").find("found:    no player vehicle"),
              std::string::npos);
}

TEST_F(Commands, UprightAndSpeedChecksSayWhatTheyFound) {
    EXPECT_EQ(RunLine(ctx, "expect-upright"), "");
    EXPECT_EQ(RunLine(ctx, "expect-speed 0 1"), "");
    EXPECT_EQ(RunLine(ctx, "drive 1 0 3"), "");
    car->SetInputOverride({1.0f, 0.0f, 0.0f, 0.0f}); // still pulling while checked
    const std::string slow = RunLine(ctx, "expect-speed 0 1");
    EXPECT_EQ(slow.rfind("expected: a speed of 0..1 km/h\nfound:    ", 0), 0u) << slow;
    EXPECT_NE(slow.find("km/h ('car' at ("), std::string::npos) << slow;

    // Rolled onto its roof.
    car->transform().SetRotation(Transform::Euler({0, 0, 180}));
    // Lifts the car so that its roof starts clear of the ground once it is upside down; the
    // following second lets it drop and settle.
    car->transform().SetPosition(Pos() + glm::vec3(0, 1.5f, 0));
    engine.Simulate(1.0f);
    const std::string roof = RunLine(ctx, "expect-upright");
    EXPECT_EQ(
        roof.rfind("expected: the player vehicle upright on four wheels\nfound:    'car' at (", 0),
        0u)
        << roof;
    EXPECT_NE(roof.find("wheels off the ground: 0, 1, 2, 3"), std::string::npos) << roof;
}

TEST_F(Commands, DriveThenBrake) {
    const double start = Time::time;
    EXPECT_EQ(RunLine(ctx, "drive 1 0 2"), "");
    // The command advances simulated time itself, so the clock must have moved by the 2 seconds
    // asked for, within a small tolerance.
    EXPECT_NEAR(Time::time - start, 2.0, 0.02);
    EXPECT_GT(Pos().z, 3.0f);
    EXPECT_FALSE(car->hasInputOverride()) << "the player's controls are back afterwards";
    EXPECT_EQ(RunLine(ctx, "drive 0.5 -1 1"), "");
    EXPECT_LT(Pos().x, -0.2f) << "steer -1 turns left";
    EXPECT_EQ(RunLine(ctx, "brake 3"), "");
    EXPECT_NEAR(car->speed(), 0.0f, 0.5f);
}

TEST_F(Commands, DriveToReachesThePointOrReportsWhereItStopped) {
    EXPECT_EQ(RunLine(ctx, "drive-to 20 30"), "");
    EXPECT_LT(glm::length(glm::vec2(Pos().x - 20, Pos().z - 30)), 3.0f);
    EXPECT_FALSE(car->hasInputOverride());
    // The command leaves an Autopilot on the car but switched off, so it does not compete with the
    // player's controls.
    EXPECT_FALSE(car->GetComponent<Autopilot>()->enabled());

    EXPECT_EQ(RunLine(ctx, "drive-to -40 -10 60"), "") << "behind the car: it turns around";
    EXPECT_LT(glm::length(glm::vec2(Pos().x + 40, Pos().z + 10)), 3.0f);

    // The third argument is the time limit. Covering 500 in 2 seconds is out of reach, which
    // forces the timeout message.
    const std::string err = RunLine(ctx, "drive-to 500 0 2");
    EXPECT_EQ(err.rfind("drive-to: did not reach (500, 0) within 2 s; the car stands at (", 0), 0u)
        << err;
}

TEST_F(Field, AutopilotFollowsWaypointsInOrder) {
    Autopilot *pilot = nullptr;
    engine.Build([&] {
        pilot = car->gameObject().AddComponent<Autopilot>();
        pilot->waypoints = {{0, 0, 25}, {25, 0, 25}, {25, 0, 0}};
    });
    float nearest[3] = {1e9f, 1e9f, 1e9f};
    // The limit of 2400 steps ends the loop even if the pilot never finishes, and the assertion
    // after it then reports the failure.
    for (int i = 0; i < 60 * 40 && !pilot->finished(); ++i) {
        engine.Step();
        // Keeps the closest pass to each waypoint, measured in the ground plane after every step.
        // The large starting values guarantee that the first step replaces them.
        for (int w = 0; w < 3; ++w)
            nearest[w] = std::min(
                nearest[w],
                glm::length(glm::vec2(Pos().x - pilot->waypoints[static_cast<std::size_t>(w)].x,
                                      Pos().z - pilot->waypoints[static_cast<std::size_t>(w)].z)));
    }
    ASSERT_TRUE(pilot->finished());
    for (float d : nearest)
        EXPECT_LE(d, pilot->arriveRadius);
    engine.Simulate(3.0f);
    EXPECT_NEAR(car->speed(), 0.0f, 0.5f) << "it stops at the end";
    // Finishing the route leaves the car stopped; disabling the pilot is what must leave it
    // without an input override.
    pilot->SetEnabled(false);
    EXPECT_FALSE(car->hasInputOverride());
}
