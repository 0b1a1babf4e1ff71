/*
 * Pins down the exact error texts of the shared JSON reader and its refusal of numbers that do not
 * fit their target type. The tests hand a reader small JSON values and compare the whole message,
 * which joins the file, an optional place and the key. The last test sends oversized numbers
 * through the layout and models parsers, to show that they refuse them as well.
 */
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "scenes/Content.h"
#include "scenes/DataReader.h"
#include "scenes/Layout.h"
#include "scenes/Models.h"

namespace {

using nlohmann::json;
using scenes::DataReader;

// Returns "accepted" when nothing is thrown, so a value wrongly let through shows up as a readable
// mismatch. Exceptions of other types pass through and fail the test.
template <class F> std::string ErrorOf(F read) {
    try {
        read();
    } catch (const scenes::ContentError &e) {
        return e.what();
    }
    return "accepted";
}

TEST(DataReader, NamesTheFileThePlaceAndTheKey) {
    // The second part is put as it stands between the file name and the key, so it has to bring
    // its own colon and space.
    const DataReader r{"levels.json", "level 3: "};
    const json doc = json::parse(R"({"start": {"yaw": 1}, "list": 5})");
    EXPECT_EQ(ErrorOf([&] { r.At(doc["start"], "start", "at"); }),
              "levels.json: level 3: start.at is missing");
    EXPECT_EQ(ErrorOf([&] { r.At(doc["list"], "list", "x"); }),
              "levels.json: level 3: list must be an object");
    // A missing key is an ordinary answer for Find, given as null, whereas At throws for it.
    EXPECT_EQ(r.Find(doc, "", "nothing"), nullptr);
    EXPECT_EQ(DataReader::Item("a.b", 2), "a.b[2]");
}

TEST(DataReader, RawBytesInAKeyArePrintedEscaped) {
    const DataReader r{"content.json"};
    // The byte 0x1B starts a terminal control sequence, so printing the key raw could garble the
    // screen that shows the error. It has to come out as the four characters \x1B.
    EXPECT_EQ(ErrorOf([&] { r.Bool(json(1), "remote_fallbacks.a\x1b[2J\xff"); }),
              "content.json: remote_fallbacks.a\\x1B[2J\\xFF must be true or false");
}

TEST(DataReader, EachFileKeepsItsWordingOfAWholeNumber) {
    const DataReader r{"f.json"};
    using W = DataReader::Wording;
    // InRange gives one message for a wrong kind and a wrong range, while KindThenRange tells them
    // apart: "5" fails on kind and 2000 on range. The last value is 2^32 + 1, which would become
    // an acceptable 1 if cut to 32 bits.
    const struct {
        json value;
        W wording;
        const char *expected;
    } cases[] = {
        {json(0), W::InRange, "f.json: k must be a whole number in 1..1000"},
        {json(1.5), W::InRange, "f.json: k must be a whole number in 1..1000"},
        {json(0), W::FromTo, "f.json: k must be a whole number from 1 to 1000"},
        {json("5"), W::KindThenRange, "f.json: k must be a whole number"},
        {json(2000), W::KindThenRange, "f.json: k must lie in 1..1000"},
        // Past int range: refused, not wrapped into range.
        {json(4294967297LL), W::InRange, "f.json: k must be a whole number in 1..1000"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ErrorOf([&] { r.Whole(c.value, "k", 1, 1000, c.wording); }), c.expected)
            << c.value;
    // The upper bound itself is allowed.
    EXPECT_EQ(r.Whole(json(1000), "k", 1, 1000), 1000);
}

// A number past float range would become infinity once read; each reader refuses it.
TEST(DataReader, ANumberPastFloatRangeIsRefused) {
    const DataReader r{"f.json"};
    EXPECT_EQ(ErrorOf([&] { r.Number(json(1e39), "k"); }), "f.json: k must be a number");
    EXPECT_EQ(ErrorOf([&] { r.Number(json(-1e39), "k"); }), "f.json: k must be a number");
    // The float range is checked before the sign, so the message asks for a number and not for one
    // above 0.
    EXPECT_EQ(ErrorOf([&] { r.Positive(json(1e300), "k"); }), "f.json: k must be a number");
    EXPECT_EQ(ErrorOf([&] {
                  r.Pair(json::array({1, 1e39}), "k", "must be [x, y]");
              }),
              "f.json: k must be [x, y]");
    EXPECT_EQ(ErrorOf([&] {
                  r.Triple(json::array({1e300, 0, 0}), "k", "must be [x, y, z]");
              }),
              "f.json: k must be [x, y, z]");
    // The largest float is about 3.4028e38, so this value lies just inside the limit and 1e39
    // outside it.
    EXPECT_EQ(r.Number(json(3.4e38), "k"), 3.4e38f) << "the largest floats still read";
}

TEST(DataReader, LayoutAndModelsRefuseNumbersPastFloatRange) {
    EXPECT_EQ(ErrorOf([] {
                  scenes::Layout::Parse(
                      R"({"scenes": {"S": {"B": {"anchor": "stretch", "pos": [1e300, 0]}}}})",
                      "layout.json");
              }),
              "layout.json: scenes.S.B.pos must be two numbers [x, y]");
    EXPECT_EQ(ErrorOf([] {
                  scenes::Models::Parse(R"({"cameras": {"S": {"C": {"depth": 1e300}}}})",
                                        "models.json");
              }),
              "models.json: cameras.S.C.depth must be a number");
    EXPECT_EQ(ErrorOf([] {
                  // 4294967296 is 2^32, whose low 32 bits are all zero, so a careless conversion
                  // would turn it into a valid wheel number.
                  scenes::Models::Parse(
                      R"({"models": {"m": [{"name": "w", "wheel": 4294967296}]}})", "models.json");
              }),
              "models.json: models.m[0].wheel must be a wheel number 0 to 3")
        << "not wrapped to wheel 0";
}

} // namespace
