/*
 * Reads a text script of player actions and checks, and plays it against the running game. The
 * commands are put in a shared registry first; parsing then splits each line into arguments,
 * validates them and collects the malformed lines, and running happens only if there were none.
 * The runner passes itself to each command as its context, so commands can step frames through it.
 * Validators and commands share one convention: an empty string is success, other text is the
 * reason for failure. The log checks share a mark that moves forward as lines are matched.
 */
#include "ScriptRunner.h"

#include <cmath>
#include <fcntl.h>
#include <iostream>
#include <sstream>
#include <unistd.h>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/JsonFile.h"
#include "platform/engine/Log.h"
#include "platform/engine/SystemInfo.h"
#include "platform/engine/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/UIScriptCommands.h"

namespace furrow {

namespace {

using Args = std::vector<std::string>;
using fw::ScriptMismatch;
using fw::script::FormatFloat;
using fw::script::ParseFloat;
using fw::script::ParseInt;
using fw::script::Quote;

constexpr std::size_t kMaxScriptBytes = 16u << 20;

// Where expect-log looks from; see the header.
std::size_t logMark = 0;

// A carriage return does not count as a space, which is why ParseScript strips it from the line
// itself.
bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}

std::string Trim(const std::string &s) {
    std::size_t a = 0, b = s.size();
    while (a < b && IsSpace(s[a]))
        ++a;
    while (b > a && IsSpace(s[b - 1]))
        --b;
    return s.substr(a, b - a);
}

// Reads a quoted word starting at s[i] == '"'; leaves i after the closing quote.
bool ReadQuoted(const std::string &s, std::size_t &i, std::string &word) {
    for (++i; i < s.size(); ++i) {
        // A backslash escapes just a quote or another backslash; before other characters it stays
        // in the word, so `\n` remains two characters.
        if (s[i] == '\\' && i + 1 < s.size() && (s[i + 1] == '"' || s[i + 1] == '\\')) {
            word += s[++i];
        } else if (s[i] == '"') {
            ++i;
            return true;
        } else {
            word += s[i];
        }
    }
    return false;
}

std::string Count(std::size_t n, const char *what) {
    return "needs " + std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}
std::string Exactly(const Args &a, std::size_t n) {
    return a.size() == n ? "" : Count(n, "argument");
}

std::string OneOf(const std::string &v, std::initializer_list<const char *> options) {
    std::string list;
    for (const char *o : options) {
        if (v == o)
            return "";
        list += (list.empty() ? "" : ", ") + std::string(o);
    }
    return "'" + v + "' is not one of " + list;
}

// Tells an object that is switched off itself from one that is on but under an inactive parent;
// activeInHierarchy() alone is false for both.
std::string Describe(const fw::GameObject &o) {
    if (o.activeInHierarchy())
        return "'" + o.name + "' is active";
    if (!o.activeSelf())
        return "'" + o.name + "' is inactive";
    // Name the highest inactive parent: that is what a script author has to look at.
    const fw::GameObject *off = nullptr;
    // The walk goes on to the top and keeps overwriting `off`, so the last one found is the
    // highest: for C in A/B/C with A and B both off, it names A.
    for (const fw::GameObject *p = o.parent(); p; p = p->parent())
        if (!p->activeSelf())
            off = p;
    return "'" + o.name + "' is inactive under inactive '" + (off ? off->name : std::string("?")) +
           "'";
}

// ---- commands -------------------------------------------------------------------------------

std::string ValidateSeconds(const Args &a) {
    if (a.size() != 1)
        return Count(1, "argument");
    auto v = ParseFloat(a[0]);
    if (!v || *v < 0.0f || *v > 86400.0f)
        return "SECONDS must be a number from 0 to 86400";
    return "";
}

std::string ValidateFrames(const Args &a) {
    if (a.size() != 1)
        return Count(1, "argument");
    auto v = ParseInt(a[0]);
    if (!v || *v < 0 || *v > 10'000'000)
        return "N must be a whole number from 0 to 10000000";
    return "";
}

std::string ValidateKey(const Args &a) {
    if (a.size() != 2)
        return Count(2, "argument");
    if (auto e = OneOf(a[0], {"down", "up"}); !e.empty())
        return e;
    if (a[1].empty())
        return "KEY must not be empty";
    // Refuses `W` or `Space` while the script is still being parsed; whether a key of that name
    // exists is not checked here.
    for (char c : a[1])
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return "KEY must be a lower-case key name such as w, space or left";
    return "";
}

std::string ValidateSetPref(const Args &a) {
    if (a.size() != 3)
        return Count(3, "argument");
    if (auto e = OneOf(a[0], {"int", "float", "string"}); !e.empty())
        return e;
    if (a[1].empty())
        return "KEY must not be empty";
    // The conversions are only tried here; SetPref repeats them and uses the results without a
    // check, so it relies on this having passed.
    if (a[0] == "int" && !ParseInt(a[2]))
        return "'" + a[2] + "' is not a whole number";
    if (a[0] == "float" && !ParseFloat(a[2]))
        return "'" + a[2] + "' is not a number";
    return "";
}

std::string SetPref(fw::ScriptContext &, const Args &a) {
    if (a[0] == "int")
        fw::PlayerPrefs::SetInt(a[1], *ParseInt(a[2]));
    else if (a[0] == "float")
        fw::PlayerPrefs::SetFloat(a[1], *ParseFloat(a[2]));
    else
        fw::PlayerPrefs::SetString(a[1], a[2]);
    return "";
}

std::string ExpectPref(fw::ScriptContext &, const Args &a) {
    const std::string &key = a[0];
    const std::string &want = a[1];
    // The stored type decides how the expected text is read, so `expect-pref k 5` fits an int 5, a
    // float 5 or the string "5".
    const auto type = fw::PlayerPrefs::Store().TypeOf(key);
    if (!type)
        return ScriptMismatch("\"" + key + "\" = " + want, "no key \"" + key + "\"");
    switch (*type) {
    case fw::PrefType::Int: {
        const int have = fw::PlayerPrefs::GetInt(key);
        auto w = ParseInt(want);
        if (!w || *w != have)
            return ScriptMismatch("\"" + key + "\" = " + want, "int " + std::to_string(have));
        return "";
    }
    case fw::PrefType::Float: {
        const float have = fw::PlayerPrefs::GetFloat(key);
        auto w = ParseFloat(want);
        // The allowed difference is 1e-6 up to size 1 and grows with the number beyond: for 500 it
        // is 0.0005. A fixed 1e-6 would be finer than a float can hold at that size.
        if (!w || std::fabs(*w - have) > 1e-6f * std::max(1.0f, std::fabs(*w)))
            return ScriptMismatch("\"" + key + "\" = " + want, "float " + FormatFloat(have));
        return "";
    }
    case fw::PrefType::String: {
        const std::string have = fw::PlayerPrefs::GetString(key);
        if (have != want)
            return ScriptMismatch("\"" + key + "\" = " + Quote(want), "string " + Quote(have));
        return "";
    }
    }
    return "";
}

std::string ExpectNoPref(fw::ScriptContext &, const Args &a) {
    if (!fw::PlayerPrefs::HasKey(a[0]))
        return "";
    const auto type = fw::PlayerPrefs::Store().TypeOf(a[0]);
    std::string have =
        type == fw::PrefType::Int     ? "int " + std::to_string(fw::PlayerPrefs::GetInt(a[0]))
        : type == fw::PrefType::Float ? "float " + FormatFloat(fw::PlayerPrefs::GetFloat(a[0]))
                                      : "string " + Quote(fw::PlayerPrefs::GetString(a[0]));
    return ScriptMismatch("no key \"" + a[0] + "\"", "\"" + a[0] + "\" = " + have);
}

std::string Network(fw::ScriptContext &, const Args &a) {
    using R = fw::NetworkReachability;
    fw::Application::SetInternetReachability(a[0] == "none"      ? R::NotReachable
                                             : a[0] == "carrier" ? R::ReachableViaCarrierDataNetwork
                                                                 : R::ReachableViaLocalAreaNetwork);
    return "";
}

std::string LoadScene(fw::ScriptContext &ctx, const Args &a) {
    fw::Engine &e = ctx.engine();
    e.LoadScene(a[0]);
    // The load is only queued, so a known name leaves one pending; none pending means that no
    // scene was found for it.
    if (!e.HasPendingSceneLoad())
        return ScriptMismatch("scene \"" + a[0] + "\" loaded",
                              "no scene of that name is registered");
    ctx.AdvanceFrames(1);
    // A quit or a stop can keep the frame from running, and a new scene may already have passed on
    // to another, so the name is compared afterwards.
    if (e.activeScene().name != a[0])
        return ScriptMismatch("scene \"" + a[0] + "\" loaded",
                              "scene \"" + e.activeScene().name + "\"");
    return "";
}

// Several objects can share a name: one active copy is enough for expect-active, while
// expect-inactive needs all of them inactive. No object at all fails both, so a misspelt name
// cannot pass.
std::string ExpectActive(const Args &a, bool wantActive) {
    auto all = fw::script::FindObjects(a[0]);
    const std::string want = "'" + a[0] + "' " + (wantActive ? "active" : "inactive");
    if (all.empty())
        return ScriptMismatch(want, "no object named '" + a[0] + "'");
    for (auto *o : all)
        if (o->activeInHierarchy())
            return wantActive ? "" : ScriptMismatch(want, Describe(*o));
    return wantActive ? ScriptMismatch(want, Describe(*all.front())) : "";
}

std::string ExpectLog(fw::ScriptContext &, const Args &a) {
    const auto lines = fw::Log::LinesSince(logMark);
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].text.find(a[0]) != std::string::npos) {
            // The mark moves just past the matched line, so successive checks must match in log
            // order and one line cannot serve two. With the mark at 10, a match at i = 2 moves it
            // to 13.
            logMark += i + 1;
            return "";
        }
    std::string found = lines.empty()
                            ? "no log lines since the last check"
                            : std::to_string(lines.size()) + " other line(s) since the last check";
    // A failure quotes at most the last five lines: of 12, those from index 7 on.
    const std::size_t from = lines.size() > 5 ? lines.size() - 5 : 0;
    for (std::size_t i = from; i < lines.size(); ++i)
        found += "\n  " + Quote(lines[i].text);
    return ScriptMismatch("a log line containing " + Quote(a[0]), found);
}

// Looks from the mark to the end of the log and leaves the mark alone, so the last expect-log that
// matched decides how far back it sees.
std::string ExpectNoLog(fw::ScriptContext &, const Args &a) {
    for (const auto &line : fw::Log::LinesSince(logMark))
        if (line.text.find(a[0]) != std::string::npos)
            return ScriptMismatch("no log line containing " + Quote(a[0]), Quote(line.text));
    return "";
}

std::string ExpectNumber(const char *what, float have, const std::string &wantText,
                         float tolerance) {
    // NumberArg has already proved that the text is a number; calling this with unchecked text
    // could dereference an empty optional.
    const float want = *ParseFloat(wantText);
    if (std::fabs(have - want) > tolerance)
        return ScriptMismatch(std::string(what) + " " + wantText,
                              std::string(what) + " " + FormatFloat(have));
    return "";
}

fw::AudioSource *SourceOf(const std::string &name, std::string &why) {
    fw::GameObject *o = fw::script::FindPreferActive(name);
    if (!o) {
        why = "no object named '" + name + "'";
        return nullptr;
    }
    auto *s = o->GetComponent<fw::AudioSource>();
    if (!s)
        why = "'" + name + "' has no AudioSource";
    return s;
}

std::string ExpectPlaying(const Args &a, bool want) {
    std::string why;
    fw::AudioSource *s = SourceOf(a[0], why);
    const std::string wanted = "'" + a[0] + "' " + (want ? "playing" : "not playing");
    if (!s)
        return ScriptMismatch(wanted, why);
    // A paused source counts as not playing, so expect-not-playing accepts it; only the failure
    // text tells paused from stopped. A missing object or source fails either check.
    if (s->isPlaying() != want)
        return ScriptMismatch(wanted, want ? (s->isPaused() ? "paused" : "stopped") : "playing");
    return "";
}

std::string ExpectMixer(fw::ScriptContext &, const Args &a) {
    auto mixer = fw::AudioMixer::Get(a[0]);
    float have = 0.0f;
    const std::string want = "mixer '" + a[0] + "' " + a[1] + " = " + a[2] + " dB";
    if (!mixer->GetFloat(a[1], have))
        return ScriptMismatch(want, "no exposed parameter '" + a[1] + "'");
    // The tolerance lets a value written with two decimals match a longer one: -6.02 fits -6.0206,
    // which is 0.0006 away.
    if (std::fabs(have - *ParseFloat(a[2])) > 0.005f)
        return ScriptMismatch(want, FormatFloat(have) + " dB");
    return "";
}

// `n` is the argument count and `index` the argument that must be a number: expect-mixer uses 3
// and 2, so its decibels are checked and its two names are not.
std::string NumberArg(const Args &a, std::size_t n, std::size_t index) {
    if (a.size() != n)
        return Count(n, "argument");
    return ParseFloat(a[index]) ? "" : "'" + a[index] + "' is not a number";
}

// `textFrom` is the index of the argument that takes the rest of the line unsplit; the default -1
// means that each argument is a word.
void Add(std::string name, std::string usage, std::function<std::string(const Args &)> validate,
         std::function<std::string(fw::ScriptContext &, const Args &)> run, int textFrom = -1) {
    fw::ScriptCommands::Register(
        {std::move(name), std::move(usage), std::move(validate), std::move(run), textFrom});
}

auto Needs(std::size_t n) {
    return [n](const Args &a) { return Exactly(a, n); };
}

// A text argument (the rest of the line) that must not be empty.
auto NeedsText(std::size_t n) {
    return [n](const Args &a) -> std::string {
        if (a.size() != n)
            return Count(n, "argument");
        // The count test above makes sure there is a last argument to look at. An empty text would
        // be found in any log line or address and prove nothing.
        return a.back().empty() ? "the text must not be empty" : "";
    };
}

// The clock and the keyboard.
void AddTimeAndInputCommands() {
    Add("wait", "wait SECONDS", ValidateSeconds, [](fw::ScriptContext &c, const Args &a) {
        c.AdvanceSeconds(*ParseFloat(a[0]));
        return std::string();
    });
    Add("frames", "frames N", ValidateFrames, [](fw::ScriptContext &c, const Args &a) {
        c.AdvanceFrames(*ParseInt(a[0]));
        return std::string();
    });
    // Sets the key state and steps no frame; the script needs a `frames` or `wait` line after it
    // for the game to run with the key held.
    Add("key", "key down|up KEY", ValidateKey, [](fw::ScriptContext &, const Args &a) {
        fw::Input::SetKey(a[1], a[0] == "down");
        return std::string();
    });
}

void AddPrefCommands() {
    // Index 2 makes the value the rest of the line, so `set-pref string name two words` needs no
    // quotes.
    Add("set-pref", "set-pref int|float|string KEY VALUE", ValidateSetPref, SetPref, 2);
    Add("expect-pref", "expect-pref KEY VALUE", Needs(2), ExpectPref, 1);
    Add("expect-no-pref", "expect-no-pref KEY", Needs(1), ExpectNoPref);
}

// What the device reports: the network, the memory and the window's focus.
void AddDeviceCommands() {
    Add(
        "network", "network none|carrier|wifi",
        [](const Args &a) {
            return a.size() != 1 ? Count(1, "argument") : OneOf(a[0], {"none", "carrier", "wifi"});
        },
        Network);
    Add(
        "memory", "memory MB",
        [](const Args &a) -> std::string {
            if (a.size() != 1)
                return Count(1, "argument");
            auto v = ParseInt(a[0]);
            return v && *v > 0 ? "" : "MB must be a positive whole number";
        },
        [](fw::ScriptContext &, const Args &a) {
            fw::SystemInfo::SetSystemMemorySize(*ParseInt(a[0]));
            return std::string();
        });
    Add(
        "focus", "focus lost|gained",
        [](const Args &a) {
            return a.size() != 1 ? Count(1, "argument") : OneOf(a[0], {"lost", "gained"});
        },
        [](fw::ScriptContext &c, const Args &a) {
            c.engine().SendApplicationFocus(a[0] == "gained");
            return std::string();
        });
}

// Scenes and objects, the time scale and the opened addresses.
void AddSceneCommands() {
    Add("scene", "scene NAME", Needs(1), LoadScene);
    Add("expect-active", "expect-active NAME|A/B/C", Needs(1),
        [](fw::ScriptContext &, const Args &a) { return ExpectActive(a, true); });
    Add("expect-inactive", "expect-inactive NAME|A/B/C", Needs(1),
        [](fw::ScriptContext &, const Args &a) { return ExpectActive(a, false); });
    Add("expect-scene", "expect-scene NAME", Needs(1), [](fw::ScriptContext &c, const Args &a) {
        const std::string &have = c.engine().activeScene().name;
        return have == a[0] ? std::string()
                            : ScriptMismatch("scene \"" + a[0] + "\"", "scene \"" + have + "\"");
    });
    Add(
        "expect-timescale", "expect-timescale VALUE",
        [](const Args &a) { return NumberArg(a, 1, 0); },
        [](fw::ScriptContext &, const Args &a) {
            return ExpectNumber("time scale", fw::Time::timeScale, a[0], 1e-6f);
        });
    Add(
        "expect-url", "expect-url TEXT", NeedsText(1),
        [](fw::ScriptContext &, const Args &a) {
            // The whole list of opened addresses is searched and no mark is kept as for the log,
            // so one opening can satisfy several checks.
            const auto &urls = fw::Application::OpenedUrls();
            for (const auto &u : urls)
                if (u.find(a[0]) != std::string::npos)
                    return std::string();
            return ScriptMismatch("an opened address containing " + Quote(a[0]),
                                  urls.empty() ? std::string("none opened")
                                               : "last opened " + Quote(urls.back()));
        },
        0);
}

void AddLogCommands() {
    Add("expect-log", "expect-log TEXT", NeedsText(1), ExpectLog, 0);
    Add("expect-no-log", "expect-no-log TEXT", NeedsText(1), ExpectNoLog, 0);
}

void AddAudioCommands() {
    Add("expect-playing", "expect-playing NAME", Needs(1),
        [](fw::ScriptContext &, const Args &a) { return ExpectPlaying(a, true); });
    Add("expect-not-playing", "expect-not-playing NAME", Needs(1),
        [](fw::ScriptContext &, const Args &a) { return ExpectPlaying(a, false); });
    Add(
        "expect-listener-volume", "expect-listener-volume VALUE",
        [](const Args &a) { return NumberArg(a, 1, 0); },
        [](fw::ScriptContext &, const Args &a) {
            return ExpectNumber("listener volume", fw::AudioListener::volume(), a[0], 1e-6f);
        });
    Add(
        "expect-mixer", "expect-mixer MIXER PARAMETER DECIBELS",
        [](const Args &a) { return NumberArg(a, 3, 2); }, ExpectMixer);
}

} // namespace

void RegisterBaseScriptCommands() {
    fw::RegisterUIScriptCommands();
    AddTimeAndInputCommands();
    AddPrefCommands();
    AddDeviceCommands();
    AddSceneCommands();
    AddLogCommands();
    AddAudioCommands();
}

// ---- parsing --------------------------------------------------------------------------------

std::string SplitArguments(const std::string &rest, int textFrom, std::vector<std::string> &args) {
    args.clear();
    std::size_t i = 0;
    auto skipSpaces = [&] {
        while (i < rest.size() && IsSpace(rest[i]))
            ++i;
    };
    for (;;) {
        skipSpaces();
        if (i >= rest.size())
            return "";
        // Tested after the spaces are skipped and before a word is read, so the text starts at its
        // first real character. If the line ends earlier, fewer arguments come back and the
        // validator reports the count.
        if (textFrom >= 0 && static_cast<int>(args.size()) == textFrom)
            break;
        std::string word;
        if (rest[i] == '"') {
            if (!ReadQuoted(rest, i, word))
                return "a quote is not closed";
            if (i < rest.size() && !IsSpace(rest[i]))
                return "a closing quote must end its word";
        } else {
            while (i < rest.size() && !IsSpace(rest[i]))
                word += rest[i++];
        }
        args.push_back(std::move(word));
    }
    // The rest of the line is one text.
    std::string text = Trim(rest.substr(i));
    if (text.front() == '"') {
        std::string inner;
        std::size_t j = 0;
        if (!ReadQuoted(text, j, inner))
            return "a quote is not closed";
        // `"a b"` is wrapped whole and loses its quotes, and `""` gives an empty text; in `"a" or
        // "b"` the first quote closes before the end, so the text stays as typed.
        if (j == text.size()) {
            args.push_back(std::move(inner));
            return "";
        }
        // Quotes that do not wrap the whole text are part of it.
    }
    args.push_back(std::move(text));
    return "";
}

ParsedScript ParseScript(const std::string &source) {
    ParsedScript out;
    std::istringstream in(source);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        // Blank and comment lines are counted too, so the number in a message matches the line in
        // the script's source.
        ++number;
        // Editors on some systems start the file with a byte-order mark.
        if (number == 1 && raw.rfind("\xEF\xBB\xBF", 0) == 0)
            raw.erase(0, 3);
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        const std::string line = Trim(raw);
        // A # starts a comment only at the front of a line; `wait 1 # pause` has three arguments
        // and is refused.
        if (line.empty() || line[0] == '#')
            continue;
        const std::size_t end = line.find_first_of(" \t");
        const std::string name = line.substr(0, end);
        const std::string rest = end == std::string::npos ? std::string() : line.substr(end);
        // Collects instead of stopping, so one reading reports every bad line; a single one is
        // enough to keep the whole script from running.
        auto fail = [&](const std::string &why) {
            out.errors.push_back("line " + std::to_string(number) + ": " + fw::Printable(why) +
                                 ": " + fw::Printable(line));
        };
        const fw::ScriptCommand *cmd = fw::ScriptCommands::Find(name);
        if (!cmd) {
            fail("unknown command '" + name + "'");
            continue;
        }
        ScriptLine parsed{number, line, name, {}};
        if (auto e = SplitArguments(rest, cmd->textFrom, parsed.args); !e.empty()) {
            fail(e);
            continue;
        }
        // Commands rely on this check and dereference their parsed numbers without testing them
        // again.
        if (cmd->validate)
            if (auto e = cmd->validate(parsed.args); !e.empty()) {
                fail(e + " (usage: " + cmd->usage + ")");
                continue;
            }
        out.lines.push_back(std::move(parsed));
    }
    return out;
}

// Success is read off `error` at the end, so the caller must pass it in empty; an old message
// would make a good read look failed.
bool ReadScript(const std::string &path, std::string &source, std::string &error) {
    if (path == "-") {
        std::ostringstream buf;
        buf << std::cin.rdbuf();
        source = buf.str();
        // Running no commands would pass without checking anything.
        if (source.empty())
            error = fcntl(STDIN_FILENO, F_GETFL) < 0 ? "standard input is closed: no script to read"
                                                     : "the script on standard input is empty";
        return error.empty();
    }
    try {
        source = fw::ReadRegularFile(path, "script '" + path + "'", kMaxScriptBytes);
    } catch (const fw::JsonFileError &e) {
        error = e.what();
        return false;
    }
    if (source.empty())
        error = "script '" + path + "' is empty";
    return error.empty();
}

// ---- running --------------------------------------------------------------------------------

ScriptRunner::ScriptRunner(fw::Engine &engine, std::ostream &out, std::ostream &err,
                           std::size_t logStart)
    : engine_(engine), out_(out), err_(err), logStart_(logStart) {}

// A game that has quit does not go on.
void ScriptRunner::AdvanceFrames(int frames) {
    // Quit and stop are tested before each frame, so a long wait ends early without an error of
    // its own; Run sees the reason before its next line.
    for (int i = 0; i < frames && !fw::Application::QuitRequested() && !Stopped(); ++i)
        engine_.Step();
}

void ScriptRunner::AdvanceSeconds(float seconds) {
    // Rounds up to whole frames. With frames of 1/60 s, 0.51 s is 30.6 and becomes 31; the small
    // subtraction keeps 0.5 s at 30 when the division lands a hair above it.
    const int frames = static_cast<int>(std::ceil(seconds / fw::Engine::kHeadlessFrame - 1e-4));
    AdvanceFrames(frames);
}

// Returns 2, the code RunApp also uses for refused options, which sets a malformed script apart
// from a failed check, which gives 1.
int PrintScriptErrors(const ParsedScript &script, std::ostream &err) {
    for (const auto &e : script.errors)
        err << "script: " << e << "\n";
    err << "script: " << script.errors.size() << " malformed line(s); nothing was run\n";
    return 2;
}

int ScriptRunner::Run(const ParsedScript &script) {
    if (!script.errors.empty())
        return PrintScriptErrors(script, err_);
    // The mark is shared by all runners, so each run has to put it back to its own start.
    logMark = logStart_;
    for (std::size_t i = 0; i < script.lines.size(); ++i) {
        const ScriptLine &line = script.lines[i];
        // The stop is tested before the quit: once it holds, the rest of the script is dropped and
        // the run counts as a success, even if a quit was asked for as well.
        if (Stopped()) {
            out_ << "script: stopped after " << i << " commands\n";
            return 0;
        }
        // Tested only before a line, so a script whose last command makes the game quit still
        // passes.
        if (fw::Application::QuitRequested()) {
            // Checks that were never run have not passed.
            err_ << "script: the game quit before line " << line.number << "; "
                 << script.lines.size() - i << " command(s) not run\n";
            return 1;
        }
        std::string failure;
        const fw::ScriptCommand *cmd = fw::ScriptCommands::Find(line.command);
        if (!cmd || !cmd->run) {
            failure = "the command '" + line.command + "' is no longer registered";
        } else {
            try {
                failure = cmd->run(*this, line.args);
            } catch (const std::exception &e) {
                // An exception derived from std::exception becomes an ordinary failure with its
                // line number, and RunApp still goes through its normal shutdown.
                failure = std::string("error: ") + e.what();
            }
        }
        if (!failure.empty() && Stopped()) {
            // The screenshot was taken while this command ran: its check never finished.
            out_ << "script: stopped during line " << line.number << "\n";
            return 0;
        }
        if (!failure.empty()) {
            fw::Log::Flush(); // the game's lines before the runner's
            err_ << "script: line " << line.number << " failed: " << fw::Printable(line.text)
                 << "\n";
            // A failure can hold several lines, such as the log lines quoted by expect-log; each
            // is indented and printed by itself.
            std::istringstream lines(failure);
            for (std::string l; std::getline(lines, l);)
                err_ << "  " << fw::Printable(l) << "\n";
            return 1;
        }
    }
    fw::Log::Flush();
    out_ << "script: " << script.lines.size() << " commands passed\n";
    return 0;
}

} // namespace furrow
