#pragma once
// Commands of the headless script runner. Each module registers its own commands (the runner in
// app/ calls the modules' Register...ScriptCommands functions at start); a script is checked line
// by line against these before anything runs.
#include <functional>
#include <string>
#include <vector>

namespace fw {

class Engine;

// What a running command may do besides touching the game: let frames pass.
class ScriptContext {
public:
    virtual ~ScriptContext() = default;
    virtual Engine &engine() = 0;
    virtual void AdvanceFrames(int frames) = 0; // fixed 1/60 s frames
    virtual void
    AdvanceSeconds(float seconds) = 0; // whole frames until this much frame time passed
};

struct ScriptCommand {
    std::string name;  // first word of the line
    std::string usage; // shown for a malformed line, e.g. "drive THROTTLE STEER SECONDS"
    // Checks the arguments before the script runs; returns an error message, or empty when fine.
    std::function<std::string(const std::vector<std::string> &args)> validate;
    // Runs the command; returns a failure message (the check did not hold), or empty.
    std::function<std::string(ScriptContext &ctx, const std::vector<std::string> &args)> run;
    // When set, the words from this argument on are one text: the rest of the line as written
    // (surrounding spaces dropped; a "quoted" rest keeps its inner spaces and loses the quotes).
    int textFrom = -1;
};

// The failure message of a check: what it wanted and what it saw.
inline std::string ScriptMismatch(const std::string &expected, const std::string &found) {
    return "expected: " + expected + "\nfound:    " + found;
}

class ScriptCommands {
public:
    static void Register(ScriptCommand command); // replaces one of the same name
    static const ScriptCommand *Find(const std::string &name);
    static std::vector<std::string> Names();
};

} // namespace fw
