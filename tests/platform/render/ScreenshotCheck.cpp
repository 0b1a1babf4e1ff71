// Checks a window screenshot for what a player would see, using the notes the game writes beside
// it (FILE.json): the picture is not blank, each named button's rectangle shows its colour, each
// label's rectangle holds text pixels, the driven vehicle shows near the centre, an ad card is up.
//
//   screenshot_check FILE.png [--button NAME]... [--label NAME]... [--vehicle] [--ad FORMAT]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <stb_image.h>

namespace {

// Loads the picture and its notes, tests the whole image for blankness, then takes the flags in
// order and compares regions of the picture with colours from the notes. Most region checks share
// one path: Clamp turns a noted rectangle into a box inside the image and Share measures how much
// of it has a colour. A failed check is printed and counted, and the later ones still run. The
// exit code is 0 when nothing failed, 1 for a failed check or an unreadable file and 2 for wrong
// usage. Pixels are three bytes each, row after row from the top.
struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
    const unsigned char *At(int x, int y) const {
        return &rgb[static_cast<std::size_t>((y * w + x) * 3)];
    }
};

// The far edges x1 and y1 are one past the last pixel, so a box whose ends are equal is empty.
struct Box {
    int x0, y0, x1, y1;
};

// "shrink" is the part cut from each side, which keeps borders out of the count: an edge pair of
// 100 and 200 with 0.1 becomes 110 and 190. The ends are limited to the full width and height, not
// one less, because they are exclusive. A rectangle wholly off the picture comes out empty.
Box Clamp(const nlohmann::json &r, const Picture &p, float shrink = 0.0f) {
    const float x0 = r[0], y0 = r[1], x1 = r[2], y1 = r[3];
    const float dx = (x1 - x0) * shrink, dy = (y1 - y0) * shrink;
    Box b{static_cast<int>(x0 + dx), static_cast<int>(y0 + dy), static_cast<int>(x1 - dx),
          static_cast<int>(y1 - dy)};
    b.x0 = std::clamp(b.x0, 0, p.w);
    b.x1 = std::clamp(b.x1, 0, p.w);
    b.y0 = std::clamp(b.y0, 0, p.h);
    b.y1 = std::clamp(b.y1, 0, p.h);
    return b;
}

// The largest difference on a single channel, not a sum. A noted 0.5 becomes 128 of 255, so a
// pixel value of 120 there is 8 away.
int Distance(const unsigned char *px, const nlohmann::json &c) {
    int d = 0;
    for (int i = 0; i < 3; ++i)
        d = std::max(d, std::abs(px[i] - static_cast<int>(std::lround(c[i].get<float>() * 255))));
    return d;
}

// The share of the box's pixels within `tolerance` of the colour.
double Share(const Picture &p, Box b, const nlohmann::json &colour, int tolerance) {
    long hit = 0, all = 0;
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x, ++all)
            hit += Distance(p.At(x, y), colour) <= tolerance;
    // An empty box gives 0 and not a division by zero, so a rectangle off the picture fails each
    // check that asks for a minimum share.
    return all ? static_cast<double>(hit) / static_cast<double>(all) : 0.0;
}

// The first element of that name wins. The pointer leads into "notes" and is valid only as long as
// that is; null means no such element.
const nlohmann::json *Element(const nlohmann::json &notes, const std::string &name) {
    for (const auto &e : notes["elements"])
        if (e["name"] == name)
            return &e;
    return nullptr;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 2) {
        std::cerr << "usage: screenshot_check FILE.png [--button NAME]... [--label NAME]... "
                     "[--vehicle] [--ad FORMAT]\n";
        return 2;
    }
    const std::string png = argv[1];
    Picture pic;
    int n = 0;
    // The final 3 asks for RGB whatever the file holds, which the three-byte steps elsewhere rely
    // on. "n" only receives the file's own channel count.
    unsigned char *data = stbi_load(png.c_str(), &pic.w, &pic.h, &n, 3);
    if (!data) {
        std::cerr << "cannot read " << png << "\n";
        return 1;
    }
    pic.rgb.assign(data, data + static_cast<std::size_t>(pic.w * pic.h * 3));
    stbi_image_free(data);
    // Swaps the ending, so shots/a.png is paired with shots/a.json.
    std::string notesFile = png.substr(0, png.rfind('.')) + ".json";
    std::ifstream in(notesFile);
    nlohmann::json notes;
    // A missing file ends up here as well, since parsing a stream that did not open also throws.
    try {
        notes = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception &e) {
        std::cerr << "cannot read " << notesFile << ": " << e.what() << "\n";
        return 1;
    }
    int failures = 0;
    auto fail = [&](const std::string &what) {
        std::cerr << png << ": " << what << "\n";
        ++failures;
    };

    // Not blank: many colours and real contrast.
    std::set<int> colours;
    double sum = 0, sum2 = 0;
    for (int i = 0; i < pic.w * pic.h; ++i) {
        const unsigned char *px = &pic.rgb[static_cast<std::size_t>(i * 3)];
        // Keeps the top five bits of each channel, so close shades count as one colour: 200 and
        // 207 both become 25.
        colours.insert((px[0] >> 3) << 10 | (px[1] >> 3) << 5 | (px[2] >> 3));
        const double l = 0.3 * px[0] + 0.59 * px[1] + 0.11 * px[2];
        sum += l;
        sum2 += l * l;
    }
    const double count = static_cast<double>(pic.w) * pic.h;
    // The standard deviation of brightness, from the mean of the squares less the square of the
    // mean. Half the pixels at 0 and half at 100 give 5000 - 2500, so 50. The max with 0 guards
    // the root against a tiny negative from rounding on a flat picture.
    const double spread = std::sqrt(std::max(0.0, sum2 / count - (sum / count) * (sum / count)));
    if (colours.size() < 8 || spread < 6.0)
        fail("looks blank (" + std::to_string(colours.size()) + " colours, contrast " +
             std::to_string(spread) + ")");

    for (int i = 2; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--save-notice") {
            // The red strip that says progress is not being saved.
            if (!notes.contains("save_notice")) {
                fail("no notice of unsaved progress");
                continue;
            }
            const Box b = Clamp(notes["save_notice"], pic, 0.1f);
            const double red =
                Share(pic, b, nlohmann::json::array({170 / 255.0, 20 / 255.0, 20 / 255.0}), 30);
            if (red < 0.3)
                fail("the unsaved-progress notice is not drawn where the notes put it");
            continue;
        }
        // A flag that comes last with no name after it does not match here and ends as an unknown
        // check with exit code 2.
        if ((flag == "--button" || flag == "--label" || flag == "--ad") && i + 1 < argc) {
            const std::string name = argv[++i];
            if (flag == "--ad") {
                if (!notes.contains("ad") || notes["ad"]["format"] != name) {
                    fail("no " + name + " ad on screen");
                    continue;
                }
                // The card's title is white text on the card.
                const Box b = Clamp(notes["ad"]["card"], pic, 0.1f);
                // Letters cover little of a card, so 0.2% is enough: 160 pixels in a box of 400 by
                // 200.
                const double white = Share(pic, b, nlohmann::json::array({1, 1, 1}), 40);
                if (white < 0.002)
                    fail("the ad card shows no title text");
                continue;
            }
            const nlohmann::json *e = Element(notes, name);
            if (!e) {
                fail(name + " is not on screen");
                continue;
            }
            if (flag == "--button") {
                if (!e->value("button", false)) {
                    fail(name + " is not a button a player can press");
                    continue;
                }
                if (!e->contains("image")) {
                    fail(name + " has no image");
                    continue;
                }
                // Less than half has to match, which leaves room for a caption drawn over the
                // button.
                const double share = Share(pic, Clamp((*e)["rect"], pic, 0.1f), (*e)["image"], 24);
                if (share < 0.4)
                    fail(name + ": only " + std::to_string(share * 100) +
                         "% of its rectangle has its colour");
            } else {
                if (!e->contains("text") || (*e)["text"].get<std::string>().empty()) {
                    fail(name + " has no text");
                    continue;
                }
                const double share = Share(pic, Clamp((*e)["rect"], pic), (*e)["textColor"], 60);
                // Bounded on both sides: almost no matching pixels means no letters were drawn,
                // and nearly all matching means the background has the text's colour and hides
                // them.
                if (share < 0.003 || share > 0.9)
                    fail(name + ": " + std::to_string(share * 100) +
                         "% of its rectangle is text-coloured; no text shows");
            }
        } else if (flag == "--vehicle") {
            if (!notes.contains("vehicle")) {
                fail("no driven vehicle in view");
                continue;
            }
            const auto &v = notes["vehicle"];
            const float x = v["x"], y = v["y"];
            // In a 1280x720 picture this accepts x from 384 to 896 and y from 144 to 576.
            if (std::abs(x - pic.w * 0.5f) > pic.w * 0.2f ||
                std::abs(y - pic.h * 0.5f) > pic.h * 0.3f) {
                fail("the vehicle is at " + std::to_string(x) + "," + std::to_string(y) +
                     ", not near the centre");
                continue;
            }
            if (!v.contains("color")) {
                fail("the vehicle has no coloured body");
                continue;
            }
            // Its body's colour, lit or in shade, around where it stands.
            const nlohmann::json c = v["color"];
            long hit = 0, all = 0;
            const int rx = pic.w / 8, ry = pic.h / 6;
            for (int py = std::max(0, static_cast<int>(y) - ry);
                 py < std::min(pic.h, static_cast<int>(y) + ry); ++py)
                for (int px = std::max(0, static_cast<int>(x) - rx);
                     px < std::min(pic.w, static_cast<int>(x) + rx); ++px, ++all) {
                    const unsigned char *p = pic.At(px, py);
                    // Dividing a colour by its strongest channel removes the brightness and leaves
                    // the hue, so (0.8, 0.4, 0) and its shaded form (0.4, 0.2, 0) both become (1,
                    // 0.5, 0).
                    const float m = std::max({p[0], p[1], p[2]}) / 255.0f;
                    const float cm =
                        std::max({c[0].get<float>(), c[1].get<float>(), c[2].get<float>()});
                    // Very dark pixels have no dependable hue and cannot be hits. They still count
                    // in "all", because the loop header adds to it even after a continue.
                    if (m < 0.15f)
                        continue;
                    float d = 0;
                    for (int k = 0; k < 3; ++k)
                        d = std::max(d, std::abs(p[k] / 255.0f / m - c[k].get<float>() / cm));
                    hit += d < 0.2f;
                }
            if (all == 0 || static_cast<double>(hit) / static_cast<double>(all) < 0.01)
                fail("the vehicle's colour does not show around " + std::to_string(x) + "," +
                     std::to_string(y));
        } else {
            std::cerr << "unknown check " << flag << "\n";
            return 2;
        }
    }
    if (failures == 0)
        std::cout << png << ": looks right\n";
    return failures ? 1 : 0;
}
