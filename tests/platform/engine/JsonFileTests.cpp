// The one JSON reader: every fault of a file is a JsonFileError naming it, never a crash or a hang.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/engine/JsonFile.h"
#include "tests/TempDir.h"

namespace fw {
namespace {

namespace fs = std::filesystem;

// Named per file, so folders of different test programs never meet.
struct TempDir : testing_files::TempDir {
    TempDir() : testing_files::TempDir("json") {}
};

// Catches JsonFileError only; any other exception leaves the helper and fails the test. The text
// for no error matches none of the expected messages, so a missing error shows up clearly.
std::string ErrorOf(const std::function<void()> &f) {
    try {
        f();
    } catch (const JsonFileError &e) {
        return e.what();
    }
    return "(no error)";
}

TEST(JsonFile, EveryFaultOfTheTextIsOneClearError) {
    struct Case {
        std::string text, message;
    };
    // Deep enough to exhaust the stack of a recursive parser that has no limit. The error must
    // point at column 65, the first bracket past the 64 allowed.
    const std::string deep(50'000, '[');
    // Columns count from 1 and point at the start of the number: in the first case a brace, a
    // quoted key, a colon and a space fill columns 1 to 6. Both numbers are too large for a
    // double.
    for (const Case &c : {
             Case{R"({"a": 1e999})", "f.json is not valid JSON (line 1, column 7: number overflow "
                                     "parsing '1e999')"},
             Case{"{\n  \"a\": -1e400\n}", "line 2, column 8: number overflow"},
             Case{R"({"a": })", "f.json is not valid JSON (line 1, column 7:"},
             Case{"", "f.json is not valid JSON"},
             Case{"{\"a\": \"\x01\"}", "control character U+0001 (SOH) must be escaped"},
             Case{"{\"a\": \"\xff\x1b\"}", "ill-formed UTF-8 byte; last read: '\"\\xFF'"},
             Case{deep, "f.json nests deeper than 64 levels (line 1, column 65)"},
             Case{"{\"a\": \"" + std::string(100, 'x') + "\"}", "f.json is larger than 50 bytes"},
         }) {
        JsonLimits limits;
        // The case that expects "larger" gets the small limit, which its 109 bytes exceed; the
        // others keep the default, so a new case with that word in its message gets 50 bytes too.
        if (c.message.find("larger") != std::string::npos)
            limits.maxBytes = 50;
        const std::string e = ErrorOf([&] { ParseJsonText(c.text, "f.json", limits); });
        EXPECT_NE(e.find(c.message), std::string::npos) << e;
        // A bad byte may appear in a message only in its escaped form, as four plain characters.
        EXPECT_EQ(e.find('\xff'), std::string::npos) << "raw bytes in " << e;
        // Both parsers must give the same message, word for word.
        EXPECT_EQ(ErrorOf([&] { ParseOrderedJsonText(c.text, "f.json", limits); }), e);
    }
}

TEST(JsonFile, NestingUpToTheLimitAndBracketsInStringsAreFine) {
    std::string ok;
    // Exactly 64 levels, the deepest nesting still accepted.
    for (int i = 0; i < 64; ++i)
        ok += "[";
    for (int i = 0; i < 64; ++i)
        ok += "]";
    EXPECT_NO_THROW(ParseJsonText(ok, "f"));
    // Brackets inside a string are not nesting, and the escaped quote must not be taken for its
    // end, or those after it would be counted.
    EXPECT_NO_THROW(ParseJsonText(
        R"({"a": "[[[[[[[[[[\"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["})",
        "f"));
    // Brackets in a comment do not count either when comments are allowed.
    EXPECT_NO_THROW(
        ParseJsonText("// [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[\n{}",
                      "f", {.allowComments = true}));
}

TEST(JsonFile, OrderedKeepsTheFileOrderAndALaterRepeatWins) {
    const auto j = ParseOrderedJsonText(R"({"z": 1, "a": {"y": 2, "b": 3}, "z": 4})", "f");
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it)
        keys.push_back(it.key());
    // A repeated key keeps its first place but takes the last value, so z stays ahead of a and
    // holds 4.
    EXPECT_EQ(keys, (std::vector<std::string>{"z", "a"}));
    EXPECT_EQ(j["z"], 4);
    EXPECT_EQ(j["a"].begin().key(), "y");
    EXPECT_EQ(ParseJsonText(R"({"z": 1, "z": 2, "l": [1, {"q": null}, "s"]})", "f"),
              nlohmann::json::parse(R"({"z": 2, "l": [1, {"q": null}, "s"]})"));
}

TEST(JsonFile, AByteOrderMarkIsSkipped) {
    EXPECT_EQ(ParseJsonText("\xEF\xBB\xBF{\"a\": 1}", "f")["a"], 1);
    TempDir dir;
    EXPECT_EQ(ReadOrderedJsonFile(dir.Write("bom.json", "\xEF\xBB\xBF[2]"), "f")[0], 2);
}

TEST(JsonFile, OnlyRegularFilesAreRead) {
    TempDir dir;
    fs::create_directories(dir.path / "folder.json");
    // An ASSERT, because without the FIFO its case would only meet a missing file.
    ASSERT_EQ(::mkfifo((dir.path / "fifo.json").c_str(), 0600), 0);
    struct Case {
        fs::path file;
        std::string message;
    };
    // Messages must use the name passed in, x.json, not the path on disk. The big file is valid
    // JSON of 202 bytes, nearly all blanks, so size alone refuses it.
    for (const Case &c : {
             Case{dir.path / "folder.json", "x.json cannot be read: it is a folder, not a file"},
             // No writer ever opens the FIFO: reading it must not wait for one.
             Case{dir.path / "fifo.json", "x.json cannot be read: it is not a regular file"},
             Case{dir.path / "absent.json", "x.json cannot be read: No such file or directory"},
             Case{dir.Write("big.json", std::string(200, ' ') + "{}"), "x.json is larger than 100"},
         }) {
        const std::string e = ErrorOf([&] { ReadJsonFile(c.file, "x.json", {.maxBytes = 100}); });
        EXPECT_NE(e.find(c.message), std::string::npos) << e;
    }
    EXPECT_EQ(ReadJsonFile(dir.Write("ok.json", R"({"k": [1.5]})"), "x")["k"][0], 1.5);
}

TEST(Printable, KeepsUtf8AndEscapesTheRest) {
    EXPECT_EQ(Printable("Çiftçi tractor"), "Çiftçi tractor");
    // Control characters, the newline among them, become a backslash, an x and two capital hex
    // digits, so a name taken from a file cannot drive a terminal or break a log line.
    EXPECT_EQ(Printable("a\x1b[2Jb\n"), "a\\x1B[2Jb\\x0A");
    // 0xFF and 0xFE never occur in UTF-8, and 0xC3 opens a two-byte character that never comes.
    // Each bad byte is escaped by itself.
    EXPECT_EQ(Printable("\xff\xfe\xc3"), "\\xFF\\xFE\\xC3");
    EXPECT_EQ(Printable("\xed\xa0\x80"), "\\xED\\xA0\\x80") << "a UTF-16 surrogate is not UTF-8";
    EXPECT_EQ(Printable("\xc0\xaf"), "\\xC0\\xAF") << "overlong";
}

// Mutated documents: whatever the bytes, the reader answers with a value or a JsonFileError.
TEST(JsonFileFuzz, MutatedDocumentsNeverEscapeAsAnotherError) {
    const std::vector<std::string> seeds = {
        R"({"settings": {"ShowAds": true, "Level": 3, "Name": "farm", "Rate": 0.5}})",
        R"({"ads": {"mediation": {"fill": 1, "revenue": {"banner": 0.0004}}}, "l": [1, 2, [3]]})",
        "\xEF\xBB\xBF[\"\\u00e7\", -0.0, 1e308, null, false]",
    };
    // The fixed seed gives the same documents in every run, so a failure can be repeated.
    std::mt19937 rng(15);
    const char alphabet[] = "{}[]\":,0123456789eE+-.\\ntrufalsn \x01\xff";
    int errors = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string text = seeds[rng() % seeds.size()];
        const int edits = 1 + static_cast<int>(rng() % 6);
        // An erase can leave the text empty, and the remainder by its size below would then divide
        // by zero.
        for (int e = 0; e < edits && !text.empty(); ++e) {
            const std::size_t at = rng() % text.size();
            // The size less one leaves out the terminating zero of the literal.
            const char c = alphabet[rng() % (sizeof alphabet - 1)];
            switch (rng() % 4) {
            case 0:
                text[at] = c;
                break;
            case 1:
                text.insert(at, 1, c);
                break;
            case 2:
                text.erase(at, 1);
                break;
            default:
                // Repeats up to 15 characters in place, which can double brackets, keys or digits.
                // substr returns a copy, so the text can be inserted into itself.
                text.insert(at, text.substr(at, rng() % 16));
                break;
            }
        }
        try {
            // The seeds nest at most 4 deep, so the limit of 8 is met only through edits. If this
            // call throws, the second is skipped, so a round counts one error at most.
            ParseOrderedJsonText(text, "fuzz", {.maxBytes = 4096, .maxDepth = 8});
            ParseJsonText(text, "fuzz", {.maxBytes = 4096, .maxDepth = 8});
        } catch (const JsonFileError &e) {
            ++errors;
            EXPECT_EQ(std::string(e.what()).rfind("fuzz ", 0), 0u) << e.what();
        }
    }
    // Guards the test itself: with no errors at all, the edits would not have reached the failure
    // paths.
    EXPECT_GT(errors, 0);
}

} // namespace
} // namespace fw
