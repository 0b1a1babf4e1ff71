#pragma once
// The headless script runner: a plain-text script, one command a line, "#" starts a comment
// line. Every line is checked against the registered commands (fw::ScriptCommands) before
// anything runs; then the commands run in order while the game advances in fixed 1/60 s frames.
//
// Exit codes: 0 every command passed, 1 a check failed (the line, what was expected and what was
// found are printed), 2 a malformed line (printed with its line number) or an unreadable script.
//
// Words are separated by spaces; a word may be "quoted" to hold spaces ("\"" and "\\" inside).
// Commands that take a text (expect-text, expect-log, ...) take the rest of the line as written;
// quote it to keep leading or trailing spaces.
//
// The log mark: expect-log looks at the lines written since the mark and, when it finds its text,
// moves the mark to just after that line, so lines can be checked in the order they came.
// expect-no-log looks at the same lines and leaves the mark where it is.
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/engine/Script.h"

namespace fw {
class Engine;
}

namespace furrow {

// The commands every build has (time, input, device, scenes, preferences, UI, audio and log
// checks). Other modules register theirs beside these.
void RegisterBaseScriptCommands();

struct ScriptLine {
    int number = 0;   // 1-based line in the script
    std::string text; // the line as written, without surrounding spaces
    std::string command;
    std::vector<std::string> args;
};

struct ParsedScript {
    std::vector<ScriptLine> lines;
    std::vector<std::string> errors; // "line N: ...", one per malformed line
};

ParsedScript ParseScript(const std::string &source);
// Prints the malformed lines; returns the exit code for them, 2.
int PrintScriptErrors(const ParsedScript &script, std::ostream &err);
// Splits one line's arguments; `textFrom` as in fw::ScriptCommand. Returns an error or empty.
std::string SplitArguments(const std::string &rest, int textFrom, std::vector<std::string> &args);

class ScriptRunner : public fw::ScriptContext {
public:
    // `logStart`: the first log line that the first expect-log may see.
    ScriptRunner(fw::Engine &engine, std::ostream &out, std::ostream &err, std::size_t logStart);

    // Prints the parse errors (exit 2), or runs the lines; returns the exit code.
    int Run(const ParsedScript &script);

    // Stops the run, as passed, once `stop` says so (checked after every frame).
    void SetStop(std::function<bool()> stop) { stop_ = std::move(stop); }

    fw::Engine &engine() override { return engine_; }
    void AdvanceFrames(int frames) override;
    void AdvanceSeconds(float seconds) override;

private:
    fw::Engine &engine_;
    std::ostream &out_;
    std::ostream &err_;
    std::size_t logStart_;
    std::function<bool()> stop_;
    bool Stopped() const { return stop_ && stop_(); }
};

// Reads a script from a file, or from standard input for "-". False (and `error`) when it
// cannot be read.
bool ReadScript(const std::string &path, std::string &source, std::string &error);

} // namespace furrow
