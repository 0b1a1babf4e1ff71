// The layout file: its errors name the file and key, its entries lay out the objects they name,
// and the layout check passes the shipped screens and catches a label too big for its place.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Paths.h"
#include "platform/engine/Screen.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "scenes/LayoutCheck.h"
#include "scenes/Scenes.h"

namespace {

using scenes::ContentError;
using scenes::Layout;

// The text returned for an accepted file matches none of the expected messages, so the case fails
// and prints what happened.
std::string ParseError(const std::string &text) {
    try {
        Layout::Parse(text, "layout.json");
    } catch (const ContentError &e) {
        return e.what();
    }
    return "(no error)";
}

// One entry of the MainMenu table, in a file that has a button style.
std::string WithEntry(const std::string &entry) {
    // Styles "a" and "b" name each other, yet most cases use this same file and expect a different
    // error. The loop must therefore be reported when an entry follows it, not merely because it
    // is there. The entry is pasted in as raw JSON, so it has to be a complete object.
    return R"({"styles": {"button": {"color": "#336699", "sprite": "rounded"}, "a": {"style": "b"},
               "b": {"style": "a"}},
               "scenes": {"MainMenu": {"PlayBtn": )" +
           entry + "}}}";
}

TEST(Layout, ErrorsNameTheFileAndTheKey) {
    // The cases go from the whole file down to single keys. Unknown keys such as "colour" are
    // errors and not ignored, so a misspelt key cannot silently leave an element without its
    // setting. Expected texts are parts of the message, which lets long lists of choices be cut
    // short.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{", "layout.json is not valid JSON"},
        {"[]", "layout.json: must hold one JSON object"},
        {"{}", "layout.json: scenes is missing"},
        {R"({"scenes": {}, "extra": 1})", "layout.json: extra is not a key of the layout"},
        {R"({"scenes": {}, "level_pages": {"pages": 0}})",
         "layout.json: level_pages.pages must be a whole number from 1 to 100"},
        {R"({"scenes": {"MainMenu": []}})", "layout.json: scenes.MainMenu must be an object"},
        {WithEntry(R"({"size": [1]})"),
         "layout.json: scenes.MainMenu.PlayBtn.size must be two numbers [x, y]"},
        {WithEntry(R"({"size": [0, 10]})"),
         "scenes.MainMenu.PlayBtn.size must be above 0 along an axis the anchors do not stretch"},
        {WithEntry(R"({"size": [1, 1], "colour": "#ffffff"})"),
         "scenes.MainMenu.PlayBtn.colour is not a layout key"},
        {WithEntry(R"({"size": [1, 1], "color": "#12"})"),
         "scenes.MainMenu.PlayBtn.color must be a colour \"#rrggbb\" or \"#rrggbbaa\""},
        {WithEntry(R"({"size": [1, 1], "anchor": "middle"})"),
         "scenes.MainMenu.PlayBtn.anchor must be center, top"},
        {WithEntry(R"({"size": [1, 1], "anchor": [[0.5, 0.5], [0.2, 0.5]]})"),
         "scenes.MainMenu.PlayBtn.anchor must have its second corner above and right"},
        {WithEntry(R"({"size": [1, 1], "pivot": [2, 0]})"),
         "scenes.MainMenu.PlayBtn.pivot must be fractions from 0 to 1"},
        {WithEntry(R"({"size": [1, 1], "text": {"align": "Centre"}})"),
         "scenes.MainMenu.PlayBtn.text.align must be one of UpperLeft"},
        {WithEntry(R"({"size": [1, 1], "text": {"size": 1}})"),
         "scenes.MainMenu.PlayBtn.text.size must be a whole number from 4 to 400"},
        {WithEntry(R"({"size": [1, 1], "text": {"font": "x"}})"),
         "scenes.MainMenu.PlayBtn.text.font is not a text key"},
        {WithEntry(R"({"style": "button", "size": [1, 1], "sprite": "star"})"),
         "scenes.MainMenu.PlayBtn.sprite 'star' is not a sprite the window can draw"},
        {WithEntry(R"({"size": [1, 1], "sprite": "circle"})"),
         "scenes.MainMenu.PlayBtn.sprite needs a \"color\" to draw in"},
        {WithEntry(R"({"style": "nope", "size": [1, 1]})"),
         "scenes.MainMenu.PlayBtn.style 'nope' is not one of styles"},
        {WithEntry(R"({"style": "a", "size": [1, 1]})"), "leads back to itself"},
        {WithEntry(R"({"size": [1, 1], "grid": {"columns": 2, "step": [1, 1]}})"),
         "scenes.MainMenu.PlayBtn.grid belongs to an entry named \"Name#\""},
        {WithEntry(R"({"size": [1, 1], "pressed": 3})"),
         "scenes.MainMenu.PlayBtn.pressed must be a colour"},
    };
    for (const auto &[text, want] : cases)
        EXPECT_NE(ParseError(text).find(want), std::string::npos) << text << "\n"
                                                                  << ParseError(text);
}

// Follows one small layout through to the objects: styles are merged, components are added where
// an entry calls for them, and rectangles are worked out from anchor, position and size. An object
// that no entry names is logged, and the layout still completes.
TEST(Layout, EntriesLayOutTheObjectsTheyName) {
    fw::Log::SetEcho(false);
    // The log is searched at the end, so lines from earlier tests must be gone first.
    fw::Log::Clear();
    // "Play" uses "small", which builds on "button", so its look comes from three layers: colour,
    // alignment and pressed colour from "button", font size from "small", and the caption from the
    // entry itself.
    const Layout layout = Layout::Parse(R"({
        "styles": {"button": {"color": "#ff0000", "pressed": "#800000",
                              "text": {"size": 40, "align": "MiddleCenter", "color": "#ffffff"}},
                   "small": {"style": "button", "text": {"size": 20}}},
        "canvas_order": {"Menu": 7},
        "scenes": {"Menu": {
            "Menu": {"anchor": "stretch", "color": "#000000", "raycast": false},
            "Play": {"style": "small", "anchor": "top-left", "pos": [100, -50], "size": [200, 80],
                     "text": {"text": "PLAY"}},
            "Cell#": {"style": "button", "size": [50, 50], "pos": [-100, 0], "sprite": "lock",
                      "text": {"text": "{n}"},
                      "grid": {"columns": 2, "step": [60, -60], "from": 1}}}}})",
                                        "layout.json");
    fw::Engine engine;
    fw::GameObject *root = fw::GameObject::Create("Menu");
    auto *play = fw::GameObject::Create("Play", root)->AddComponent<fw::Button>();
    fw::GameObject *cell = fw::GameObject::Create("Cell2", root);
    cell->AddComponent<fw::Button>();
    // An image with no entry in the layout, there to provoke the error line checked at the end.
    fw::GameObject::Create("Stray", root)->AddComponent<fw::Image>();
    layout.LayOut("Menu", *root);

    // The root was created bare, so the canvas can only have come from LayOut. ASSERT stops the
    // test before the null pointer would be used.
    ASSERT_NE(root->GetComponent<fw::Canvas>(), nullptr);
    EXPECT_EQ(root->GetComponent<fw::Canvas>()->sortingOrder, 7);
    EXPECT_EQ(Layout::SceneOf(*root), "Menu");
    EXPECT_FALSE(root->GetComponent<fw::Image>()->raycastTarget);
    // Set before any rectangle is read, because the expected positions below are worked out for a
    // 1920 by 1080 screen.
    fw::Screen::width = 1920;
    fw::Screen::height = 1080;
    // y grows upward, so the top left anchor is (0, 1080). Adding the position (100, -50) gives
    // the centre (100, 1030), and half the size, (100, 40), on either side gives the corners (0,
    // 990) and (200, 1070).
    const fw::Rect r = fw::RectTransform::CanvasRectOf(play->gameObject());
    EXPECT_EQ(r.min, glm::vec2(0.0f, 990.0f));
    EXPECT_EQ(r.max, glm::vec2(200.0f, 1070.0f));
    // The object was created with a button alone; its image and text are there because the merged
    // entry has a colour and a caption.
    auto *image = play->gameObject().GetComponent<fw::Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->color, (fw::Color{1, 0, 0, 1}));
    auto *caption = play->gameObject().GetComponent<fw::Text>();
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text, "PLAY");
    EXPECT_EQ(caption->fontSize, 20) << "the entry's style overrides its own style's size";
    EXPECT_EQ(caption->alignment, fw::TextAnchor::MiddleCenter) << "and keeps the rest";
    // The three looks of a control: normal, pressed, and a faded one when it cannot act.
    EXPECT_EQ(image->DrawColor(), (fw::Color{1, 0, 0, 1}));
    // "#800000" has 0x80 = 128 in red, and channels are stored as fractions of 255. The entry
    // never mentions it, so this also shows that "pressed" comes down through both styles.
    EXPECT_NEAR(play->colors.pressed.r, 128.0f / 255.0f, 1e-6f);
    // Switching the control off changes the drawn colour without another LayOut, while the image's
    // own colour is left alone.
    play->interactable = false;
    EXPECT_EQ(image->DrawColor(), play->colors.disabled);
    EXPECT_LT(play->colors.disabled.a, 1.0f);

    // Cell2 is cell 3 of a two-column grid: column 1, row 1; its caption counts from 1.
    const fw::Rect c = fw::RectTransform::CanvasRectOf(*cell);
    // The expected cell is the number in the name plus "from": 2 + 1 = 3. In two columns that is
    // column 3 % 2 = 1 and row 3 / 2 = 1, one step of (60, -60) away from the first cell, whose
    // centre is (960 - 100, 540).
    EXPECT_EQ(c.center(), glm::vec2(960.0f - 100.0f + 60.0f, 540.0f - 60.0f));
    // "{n}" stands for the cell plus one, so cell 3 shows "4".
    EXPECT_EQ(cell->GetComponent<fw::Text>()->text, "4");
    EXPECT_EQ(cell->GetComponent<fw::Image>()->sprite, "lock");

    // The whole line is compared, so the message must name the file, the scene and the object.
    // Other lines in the log do not matter.
    bool named = false;
    for (const fw::LogLine &l : fw::Log::Lines())
        named = named || l.text == "layout.json: scenes.Menu has no entry for 'Stray', which "
                                   "the scene shows";
    EXPECT_TRUE(named) << "an element without an entry is an error line";
    fw::Log::SetEcho(true);
}

TEST(Layout, LevelPagesMustShareTheButtonsEvenly) {
    scenes::Content c = scenes::Content::Load(scenes::Content::DefaultFile());
    // One level fewer than the content holds takes part in the page split. With the 8 shipped
    // levels that leaves 7 buttons, so 1 and 7 pages pass while 2 to 6 leave a remainder.
    const int buttons = static_cast<int>(c.levels.size()) - 1;
    // Goes one past the number of buttons, to cover more pages than buttons: 7 % 8 is 7, so 8
    // pages must be refused.
    for (int pages = 1; pages <= buttons + 1; ++pages) {
        // The page count is valid by itself, so Parse accepts it. Whether it divides the buttons
        // depends on the levels, which is why that check takes the whole content. "scenes" is a
        // required key but may be empty.
        c.layout = Layout::Parse(R"({"scenes": {}, "level_pages": {"pages": )" +
                                     std::to_string(pages) + "}}",
                                 "layout.json");
        if (buttons % pages == 0) {
            EXPECT_NO_THROW(scenes::CheckLevelPages(c)) << pages;
        } else {
            // The message has to repeat the rejected number, so that whoever edits the file can
            // find it.
            try {
                scenes::CheckLevelPages(c);
                ADD_FAILURE() << pages << " pages passed";
            } catch (const ContentError &e) {
                EXPECT_NE(std::string(e.what()).find("layout.json: level_pages.pages: " +
                                                     std::to_string(pages) + " pages cannot"),
                          std::string::npos)
                    << e.what();
            }
        }
    }
}

TEST(Layout, ABadFileStopsTheStartNamingItsKey) {
    // The content folder with the shipped content and levels and a layout that misses a size.
    const std::filesystem::path shipped = fw::Paths::ContentDir();
    // A folder for this process alone, as test processes may run side by side.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("furrow-layout-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Content and levels are the shipped ones, so the error can come from nowhere but the layout
    // written next.
    for (const char *file : {"content.json", "levels.json"})
        std::filesystem::copy_file(shipped / file, dir / file,
                                   std::filesystem::copy_options::overwrite_existing);
    // An empty entry has no size and no stretching anchor, so the element would have no extent.
    // The temporary stream closes at the end of the statement, before the file is read.
    std::ofstream(dir / "layout.json") << R"({"scenes": {"Splash": {"AcceptBtn": {}}}})";
    fw::Paths::SetContentDir(dir);
    std::string error;
    {
        // The engine is gone before the content path is restored and the folder removed.
        fw::Engine engine;
        try {
            scenes::RegisterAll(engine);
        } catch (const ContentError &e) {
            error = e.what();
        }
    }
    fw::Paths::SetContentDir(shipped);
    std::filesystem::remove_all(dir);
    // The full message is compared, so an error from another file or about another key would fail
    // here, as would an empty string from a start that succeeded.
    EXPECT_EQ(error, "layout.json: scenes.Splash.AcceptBtn.size must be above 0 along an axis the "
                     "anchors do not stretch");
}

// Gives the layout as plain JSON, so a test can change one value and parse it again. A file that
// cannot be opened makes parse throw.
nlohmann::json ShippedLayout() {
    std::ifstream in(Layout::DefaultFile());
    return nlohmann::json::parse(in);
}

// Runs the same check twice, on the shipped layout and on one with a single enlarged label. The
// first run shows that it raises no false alarm, the second that it can find a problem at all.
TEST(LayoutCheck, ShippedScreensPassAndAnOversizedLabelDoesNot) {
    fw::Log::SetEcho(false);
    fw::PlayerPrefs::OpenInMemory();
    const scenes::TextMetrics font(scenes::TextMetrics::DefaultFont());
    scenes::Content c = scenes::Content::Load(scenes::Content::DefaultFile());
    c.layout = Layout::Load(Layout::DefaultFile());
    const scenes::LayoutReport shipped = scenes::CheckLayout(c, font);
    // The problems are joined so that one failed run lists them all.
    std::string all;
    for (const std::string &p : shipped.problems)
        all += p + "\n";
    EXPECT_TRUE(shipped.ok()) << all;
    // Guards against an empty success: a check that visited no panels would find no problems
    // either.
    EXPECT_GT(shipped.panels.size(), 30u);

    nlohmann::json patched = ShippedLayout();
    // 150 lies within the 4 to 400 that the parser allows for a text size, so Parse accepts it and
    // the measuring has to find the fault.
    patched["scenes"]["GamePlay"]["InstructionText"]["text"]["size"] = 150;
    c.layout = Layout::Parse(patched.dump(), "layout.json");
    const scenes::LayoutReport big = scenes::CheckLayout(c, font);
    // Stops here if nothing was found, since front() on an empty list is undefined.
    ASSERT_FALSE(big.ok());
    const std::string first = big.problems.front();
    // The first problem must quote the instructions of level 0, which shows that the check
    // measures the text a player will see and not a placeholder in the layout.
    const std::string walkIn = c.levels.at(0).instructions;
    EXPECT_NE(first.find("GamePlay/GameplayUI/InstructionPanel: 'InstructionText' text \"" +
                         walkIn + "\" at size 150 needs"),
              std::string::npos)
        << first;
    fw::PlayerPrefs::Close();
    fw::Log::SetEcho(true);
}

TEST(TextMetrics, WidthsGrowWithTheTextAndWrapBreaksBetweenWords) {
    const scenes::TextMetrics font(scenes::TextMetrics::DefaultFont());
    EXPECT_EQ(font.Width("", 40), 0.0f);
    EXPECT_GT(font.Width("WW", 40), font.Width("W", 40));
    // Twice the size gives twice the width; the tolerance of half a unit leaves room for rounding.
    EXPECT_NEAR(font.Width("AB", 80), 2.0f * font.Width("AB", 40), 0.5f);
    EXPECT_NEAR(font.LineHeight(40), 40.0f, 8.0f);
    const float word = font.Width("field", 40);
    // The limit is two and a half words wide. Two words and the space between them fit, the third
    // does not, and the space at the break belongs to neither line.
    EXPECT_EQ(font.Wrap("field field field", 40, word * 2.5f),
              (std::vector<std::string>{"field field", "field"}));
    // A newline breaks the line even though 1000 units leave plenty of room.
    EXPECT_EQ(font.Wrap("one\ntwo", 40, 1000.0f), (std::vector<std::string>{"one", "two"}));
    // A word wider than the limit stays whole on its own line. It is not cut, so a caller can
    // still get back a line that is wider than it asked for.
    EXPECT_EQ(font.Wrap("unbreakable", 40, 10.0f), (std::vector<std::string>{"unbreakable"}));
    EXPECT_GT(font.Width("\xC3\xA9t\xC3\xA9", 40), 0.0f) << "UTF-8 text";
    // Neither byte can occur in UTF-8. The text must still have a width, or broken input would
    // look as if it took no room.
    EXPECT_GT(font.Width("\xFF\xFE", 40), 0.0f) << "broken UTF-8 measures as replacement marks";
    EXPECT_THROW(scenes::TextMetrics("/nonexistent/font.ttf"), std::runtime_error);
}

} // namespace
