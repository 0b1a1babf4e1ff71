// A seeded mutation loop over the script parser: whatever the bytes, each line is either
// accepted with arguments its command's check passed, or reported with its number and with
// nothing unprintable in the message. Bounded to a few seconds.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

#include "app/ScriptRunner.h"
#include "platform/ads/AdScriptCommands.h"
#include "platform/engine/JsonFile.h"
#include "platform/engine/Script.h"
#include "platform/vehicle/VehicleScriptCommands.h"

namespace {

// A missing file gives an empty string; the size check on the first seed catches that.
std::string Read(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ScriptFuzz, MutatedScriptsAreParsedOrReportedLineByLine) {
    // The parser looks commands up in a shared registry, so the modules must register before the
    // first ParseScript.
    furrow::RegisterBaseScriptCommands();
    fw::RegisterAdScriptCommands();
    fw::RegisterVehicleScriptCommands();

    std::vector<std::string> seeds = {
        Read(FURROW_E2E_DIR "/playthrough.script"),
        "\xEF\xBB\xBFwait 0.5\ndrive 1 -0.5 2\nbrake 1\ndrive-to 10 -4 30\n"
        "set-pref string Name \"a \\\"quoted\\\" name\"\nexpect-text Label \"  spaced  \"\n"
        "key down w\ntouch down 100 200 1\nframes 3\r\n# comment\n",
    };
    ASSERT_GT(seeds[0].size(), 100u);
    // A fixed seed gives the same mutations on each run, so a failure can be repeated.
    std::mt19937 rng(2015);
    const char alphabet[] =
        " \t\n\r\"\\#-+.e0123456789abcdefghijklmnopqrstuvwxyz\x01\x1b\x7f\xc3\xff";
    std::size_t accepted = 0, refused = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string text = seeds[rng() % seeds.size()];
        if (text.size() > 1500) // a window of the long script keeps each round quick
            text = text.substr(rng() % (text.size() - 1500), 1500);
        // One to twelve edits. An erase can empty the text, and the modulo below would then divide
        // by zero.
        for (int e = 1 + static_cast<int>(rng() % 12); e > 0 && !text.empty(); --e) {
            const std::size_t at = rng() % text.size();
            switch (rng() % 5) {
            case 0:
                // The size less one leaves out the literal's closing null.
                text[at] = alphabet[rng() % (sizeof alphabet - 1)];
                break;
            case 1:
                text.insert(at, 1, alphabet[rng() % (sizeof alphabet - 1)]);
                break;
            case 2:
                text.erase(at, 1 + rng() % 4);
                break;
            case 3: // numbers at the edges of every range
                // Each number has one chance in seven, and several may land at the same place.
                for (const char *n : {"1e30", "-1e30", "86401", "nan", "inf", "2147483648", "-0"})
                    if (rng() % 7 == 0)
                        text.insert(at, std::string(" ") + n);
                break;
            default:
                // Repeats up to 39 characters in place; substr stops at the end of the text.
                text.insert(at, text.substr(at, rng() % 40));
                break;
            }
        }
        const furrow::ParsedScript parsed = furrow::ParseScript(text);
        for (const auto &line : parsed.lines) {
            const fw::ScriptCommand *cmd = fw::ScriptCommands::Find(line.command);
            ASSERT_NE(cmd, nullptr) << line.text;
            // Running the check again on the stored arguments proves that no line was accepted
            // without passing it.
            if (cmd->validate) {
                EXPECT_EQ(cmd->validate(line.args), "") << line.text;
            }
        }
        for (const auto &e : parsed.errors) {
            // Searching backwards from 0 can match only at the very start.
            EXPECT_EQ(e.rfind("line ", 0), 0u) << e;
            // Text that Printable leaves unchanged held nothing to escape.
            EXPECT_EQ(fw::Printable(e), e) << "raw bytes in: " << fw::Printable(e);
        }
        accepted += parsed.lines.size();
        refused += parsed.errors.size();
    }
    // Without both counts the loops above could pass by never running.
    EXPECT_GT(accepted, 0u);
    EXPECT_GT(refused, 0u);
}

} // namespace
