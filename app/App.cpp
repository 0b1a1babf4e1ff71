/*
 * Turns the command line into one run of the game and its exit code. Options are parsed and
 * cross-checked first, then a script is read and validated, and only then are the saved
 * preferences, the log and the services opened, in that order. The engine next registers the
 * scenes, boots, and is stepped by the window loop, a script or a plain frame loop. Closing goes
 * engine, services, last save, preferences, log. Exit code 2 means the options or the script text
 * were refused, 1 a failed start, script check, screenshot or save, and 0 success.
 */
#include "App.h"

#include <charconv>
#include <csignal>
#include <iostream>

#include "ScriptRunner.h"
#include "gameplay/GameplayHooks.h"
#include "platform/ads/AdScriptCommands.h"
#include "platform/ads/ShippedAdServices.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Paths.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Services.h"
#include "platform/services/Settings.h"
#include "platform/services/ShippedServices.h"
#include "platform/vehicle/VehicleScriptCommands.h"
#include "scenes/AutopilotRoute.h"
#include "scenes/Content.h"
#include "scenes/Scenes.h"
#ifdef FURROW_HAS_WINDOW
#include "platform/render/GameWindow.h"
#endif

namespace furrow {

// Names this machine's default data folder, worked out at the time of the call; a --data-dir on
// the same command line does not change it.
std::string Usage() {
    return "usage: furrow [--headless] [--data-dir DIR] [--frames N] [--script FILE|-] "
           "[--verbose]\n"
           "       furrow --screenshot FILE --at SECONDS [--script FILE] [--size WxH]\n"
           "       furrow -h|--help | --version\n"
           "  --headless        run without a window at fixed 1/60 s frames\n"
           "  --data-dir DIR    folder for saved data and the log (default: " +
           fw::Paths::DefaultDataDir().string() +
           ")\n"
           "  --frames N        headless: stop after N frames\n"
           "  --script FILE     headless: run a script of player actions and checks\n"
           "  --verbose         echo every log line, not only warnings and errors\n"
           "  --screenshot FILE write a PNG of the window after --at SECONDS of 1/60 s frames\n"
           "  --size WxH        the window's size in pixels\n"
           "  -h, --help        print this help and exit\n"
           "  --version         print the version and exit\n";
}

std::string Version() {
    return std::string("furrow ") + FURROW_VERSION;
}

// --help does not end the parsing, so a bad option after it is still an error. A flag given twice
// keeps its last value. Flags that exclude each other are judged after the loop, where their order
// no longer matters.
std::optional<AppOptions> ParseArgs(const std::vector<std::string> &args, std::string &error) {
    AppOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        // Takes the next argument as it stands and moves the loop past it, even when it starts
        // with a dash: `--script --verbose` names a file called --verbose. That is also what lets
        // `--script -` mean standard input.
        auto value = [&](const char *flag) -> const std::string * {
            if (i + 1 >= args.size()) {
                error = std::string(flag) + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "-h" || a == "--help") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--data-dir") {
            auto *v = value("--data-dir");
            if (!v)
                return std::nullopt;
            if (v->empty()) {
                // An unset shell variable, most likely: the default folder would be a surprise.
                error = "--data-dir needs a folder name, got an empty one";
                return std::nullopt;
            }
            o.dataDir = *v;
        } else if (a == "--frames") {
            auto *v = value("--frames");
            if (!v)
                return std::nullopt;
            int n = 0;
            auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
            // from_chars stops at the first character it cannot use, so the end pointer must be
            // checked too: for `10s` it reads 10 and stops at the s. Zero is accepted.
            if (ec != std::errc() || p != v->data() + v->size() || n < 0) {
                error = "--frames needs a whole number of frames, got '" + *v + "'";
                return std::nullopt;
            }
            o.frames = n;
        } else if (a == "--script") {
            auto *v = value("--script");
            if (!v)
                return std::nullopt;
            o.script = *v;
        } else if (a == "--screenshot") {
            auto *v = value("--screenshot");
            if (!v)
                return std::nullopt;
            o.screenshot = *v;
        } else if (a == "--at") {
            auto *v = value("--at");
            if (!v)
                return std::nullopt;
            float at = 0;
            auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), at);
            // Written as !(at >= 0) so that NaN, which from_chars can read, is refused along with
            // negative numbers.
            if (ec != std::errc() || p != v->data() + v->size() || !(at >= 0) || at > 3600) {
                error = "--at needs seconds from 0 to 3600, got '" + *v + "'";
                return std::nullopt;
            }
            o.at = at;
        } else if (a == "--size") {
            auto *v = value("--size");
            if (!v)
                return std::nullopt;
            int w = 0, h = 0;
            const char *end = v->data() + v->size();
            auto [p, ec] = std::from_chars(v->data(), end, w);
            // In `1280x720` the first read stops at the x; the second starts after it and must
            // reach the end. Testing p != end first keeps *p inside the text when there is no x.
            bool ok = ec == std::errc() && p != end && (*p == 'x' || *p == 'X');
            if (ok) {
                auto [q, ec2] = std::from_chars(p + 1, end, h);
                ok = ec2 == std::errc() && q == end;
            }
            if (!ok || w < 64 || h < 64 || w > 8192 || h > 8192) {
                error = "--size needs WIDTHxHEIGHT in pixels (64 to 8192), got '" + *v + "'";
                return std::nullopt;
            }
            o.width = w;
            o.height = h;
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    // A negative `at` marks the flag as not given, so `--at 0` counts as given and still needs a
    // file name.
    if (!o.screenshot.empty() || o.at >= 0) {
        if (o.screenshot.empty() || o.at < 0) {
            error = "--screenshot FILE and --at SECONDS go together";
            return std::nullopt;
        }
        if (o.headless || o.frames >= 0) {
            error = "--screenshot draws the window: it cannot be used with --headless or --frames";
            return std::nullopt;
        }
        // Returning here leaves `headless` false, so a script given with a screenshot runs in the
        // window; a script alone goes on below and becomes headless.
        return o;
    }
    if (!o.script.empty()) {
        if (o.frames >= 0) {
            error = "--frames and --script cannot be used together: the script decides the frames";
            return std::nullopt;
        }
        o.headless = true;
    }
    return o;
}

namespace {

// Ctrl-C or the system asking the game to end is a quit like any other: the frame loop ends
// and the services are shut down (a remote fetch in flight is cancelled).
void QuitOnSignal(int) {
    fw::Application::QuitFromSignal();
}

void InstallQuitSignals() {
    // The zeroed struct leaves SA_RESTART unset, so a blocking call that the signal interrupts can
    // return early instead of going on.
    struct sigaction action {};
    action.sa_handler = QuitOnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

} // namespace

int RunApp(int argc, char **argv) {
    std::string error;
    auto parsed = ParseArgs(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!parsed) {
        std::cerr << "furrow: " << error << "\n" << Usage();
        return 2;
    }
    AppOptions opts = *parsed;
    // Handled before the preferences and the log are opened. With both flags the help wins.
    if (opts.help || opts.version) {
        std::cout << (opts.help ? Usage() : Version() + "\n");
        return 0;
    }
#ifndef FURROW_HAS_WINDOW
    if (!opts.headless) {
        std::cerr << "furrow: this build has no window; run with --headless\n";
        return 2;
    }
#endif

    // A script is read and checked before the game starts, so a malformed one changes nothing.
    ParsedScript script;
    // The commands must be registered before ParseScript, which reports a name it cannot find as
    // an error.
    if (!opts.script.empty()) {
        RegisterBaseScriptCommands();
        fw::RegisterAdScriptCommands();
        fw::RegisterVehicleScriptCommands();
        scenes::RegisterGameScriptCommands();
        std::string source;
        if (!ReadScript(opts.script, source, error)) {
            std::cerr << "furrow: " << error << "\n";
            return 2;
        }
        script = ParseScript(source);
        if (!script.errors.empty())
            return PrintScriptErrors(script, std::cerr);
    }

    // The folder has to be set before the preferences and the log below ask for it.
    if (!opts.dataDir.empty())
        fw::Paths::SetDataDir(opts.dataDir);
    if (auto err = fw::PlayerPrefs::Open(fw::Paths::DataDir())) {
        std::cerr << "furrow: " << *err << "\n";
        return 1;
    }
    fw::Log::InstallCrashHandler();
    fw::Log::SetVerbose(opts.verbose);
    fw::Log::SetFile(fw::Paths::DataDir() / "furrow.log");
    try {
        const fw::Settings settings = fw::Settings::Load();
        settings.RejectUnknownKeys("", {"ads", "services"});
        fw::InstallShippedAdServices(settings, fw::Paths::DataDir());
        fw::InstallShippedRemoteConfigServices(settings, fw::Paths::DataDir());
    } catch (const fw::SettingsError &e) {
        std::cerr << "furrow: " << e.what() << "\n";
        fw::Services::Reset(); // the ad services may already be in
        // The preferences are open and the log has its file by now, so this early return has to
        // close both itself, as the end of the function does.
        fw::PlayerPrefs::Close();
        fw::Log::SetFile({});
        return 1;
    }

    int code = 0;
    {
        // Taken before the engine exists, so that a script's expect-log also sees the lines logged
        // while the scenes are registered and booted.
        const std::size_t logStart = fw::Log::Count();
        // Lives in this inner block so that it is destroyed before the services are reset and the
        // preferences are saved and closed.
        fw::Engine engine;
        InstallGameplayHooks();
        try {
            scenes::RegisterAll(engine);
        } catch (const scenes::ContentError &e) {
            // A bad content file names its key; the game does not start half-laid.
            std::cerr << "furrow: " << e.what() << "\n";
            code = 1;
        }
#ifdef FURROW_HAS_WINDOW
        // A link to a system that the engine holds; null in a headless run or when the window
        // could not be opened.
        fw::GameWindow *window = nullptr;
        if (code == 0 && !opts.headless) {
            try {
                fw::WindowOptions w;
                w.dataDir = fw::Paths::DataDir();
                w.screenshot = opts.screenshot;
                w.at = opts.at;
                w.width = opts.width;
                w.height = opts.height;
                window = &engine.GetOrAddSystem<fw::GameWindow>(std::move(w));
                // A played window runs on the clock; a screenshot keeps headless timing.
                engine.SetRealTime(opts.screenshot.empty());
            } catch (const fw::WindowError &e) {
                std::cerr << "furrow: " << e.what() << "\n";
                code = 1;
            }
        }
#endif
        if (code == 0) {
            // Until here the two signals keep the handling the process started with; from here
            // they ask for a quit, which the loops below notice.
            InstallQuitSignals();
            engine.LoadSceneNow(scenes::BootBuildIndex);
            // The boot scene passes on to the splash in its first frame. That load is taken at
            // once, so a script's first lines (its network, its memory) still come before the
            // splash's own first frame.
            engine.Step();
            engine.LoadPendingSceneNow();
#ifdef FURROW_HAS_WINDOW
            if (window) {
                if (!opts.script.empty()) {
                    // The script runs on the window's frames and stops at the screenshot.
                    ScriptRunner runner(engine, std::cout, std::cerr, logStart);
                    runner.SetStop([window] { return window->done(); });
                    code = runner.Run(script);
                }
                // Runs after a script too, even a failed one. `code` keeps the script's result: a
                // screenshot error only turns a 0 into 1.
                fw::RunWindowLoop(engine, *window);
                if (code == 0 && !window->screenshotError().empty()) {
                    std::cerr << "furrow: " << window->screenshotError() << "\n";
                    code = 1;
                }
            } else
#endif
                if (!opts.script.empty()) {
                code = ScriptRunner(engine, std::cout, std::cerr, logStart).Run(script);
            } else {
                // The boot step above is not counted: --frames 3 makes four steps in all. Without
                // --frames the loop goes on until a quit.
                for (int frame = 0; opts.frames < 0 || frame < opts.frames; ++frame) {
                    engine.Step();
                    if (fw::Application::QuitRequested())
                        break;
                }
            }
        }
    }
    fw::Services::Reset();
    // Changes the file refused during the run get a last chance; what is still unwritten makes
    // the run fail, since the player's progress is gone.
    if (auto lost = fw::PlayerPrefs::FinalSave(2000)) {
        std::cerr << "furrow: " << *lost << "\n";
        // A failure code from the run itself is kept.
        if (code == 0)
            code = 1;
    }
    fw::PlayerPrefs::Close();
    fw::Log::SetFile({});
    return code;
}

} // namespace furrow
