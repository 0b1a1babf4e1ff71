/*
 * Paints a square RGBA texture from the words in its name. MakeTexture splits the name with Words,
 * takes a pattern from its own table and a colour from Tint, then computes each pixel as pattern
 * colour times tint. Noise adds grain, seeded from the whole name. No state changes between calls,
 * so a name gives the same pixels whenever it is asked for.
 */
#include "Textures.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>

namespace fw::render {

namespace {

constexpr int kSize = 64;

struct Rgb {
    float r, g, b;
};

// A small deterministic noise, so the same name gives the same pixels on every run.
float Noise(int x, int y, unsigned seed) {
    // Unsigned arithmetic wraps on overflow by definition, which this hash relies on.
    unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u +
                 seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // The low 16 bits are scaled to 0..1, both ends included.
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

std::vector<std::string> Words(const std::string &name) {
    std::string s;
    // Other characters become spaces, so "farmer_shirt_red" gives farmer, shirt and red. Case
    // doesn't split words: "RedShirt" is the single word "redshirt", which matches nothing. The
    // unsigned char casts are needed because isalnum and tolower are undefined for negative
    // values.
    for (char c : name)
        s += std::isalnum(static_cast<unsigned char>(c))
                 ? static_cast<char>(std::tolower(static_cast<unsigned char>(c)))
                 : ' ';
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// Matches whole words and leaves c as it was when there is no match, so a caller's earlier tint
// survives.
bool Tint(const std::string &w, Rgb &c) {
    static const std::pair<const char *, Rgb> colours[] = {
        {"red", {0.85f, 0.2f, 0.18f}},    {"blue", {0.2f, 0.4f, 0.85f}},
        {"green", {0.25f, 0.65f, 0.25f}}, {"yellow", {0.95f, 0.8f, 0.2f}},
        {"straw", {0.9f, 0.78f, 0.45f}},  {"orange", {0.95f, 0.5f, 0.15f}},
        {"brown", {0.5f, 0.32f, 0.18f}},  {"black", {0.12f, 0.12f, 0.12f}},
        {"white", {0.95f, 0.95f, 0.95f}}, {"grey", {0.55f, 0.55f, 0.55f}},
        {"gray", {0.55f, 0.55f, 0.55f}},  {"cap", {0.2f, 0.3f, 0.7f}},
        {"wide", {0.6f, 0.45f, 0.3f}},
    };
    for (auto &[n, rgb] : colours)
        if (w == n) {
            c = rgb;
            return true;
        }
    return false;
}

} // namespace

TexturePixels MakeTexture(const std::string &name, bool *known) {
    enum class Pattern { Plain, Stripes, Checks, Grass, Soil, Wheat, Wood, Metal, Cloth, Water };
    Pattern p = Pattern::Plain;
    Rgb tint{1, 1, 1};
    bool understood = name.empty();
    for (const std::string &w : Words(name)) {
        static const std::pair<const char *, Pattern> patterns[] = {
            {"stripes", Pattern::Stripes}, {"stripe", Pattern::Stripes},
            {"lines", Pattern::Stripes},   {"checks", Pattern::Checks},
            {"check", Pattern::Checks},    {"grass", Pattern::Grass},
            {"soil", Pattern::Soil},       {"mud", Pattern::Soil},
            {"wheat", Pattern::Wheat},     {"crop", Pattern::Wheat},
            {"wood", Pattern::Wood},       {"metal", Pattern::Metal},
            {"steel", Pattern::Metal},     {"shirt", Pattern::Cloth},
            {"cloth", Pattern::Cloth},     {"hat", Pattern::Cloth},
            {"water", Pattern::Water},     {"skin", Pattern::Plain},
            {"plain", Pattern::Plain},     {"white", Pattern::Plain},
        };
        // Pattern and tint are looked up separately, and a later match replaces an earlier one:
        // "soil_grass" is grass.
        for (auto &[n, pat] : patterns)
            if (w == n) {
                p = pat;
                understood = true;
            }
        if (Tint(w, tint))
            understood = true;
    }
    if (known)
        *known = understood;

    // The seed affects just the patterns that use noise. There, two names with the same pattern
    // differ in grain too, not in tint alone.
    unsigned seed = 0;
    for (char c : name)
        seed = seed * 31u + static_cast<unsigned char>(c);

    TexturePixels t;
    t.size = kSize;
    t.rgba.resize(static_cast<std::size_t>(kSize * kSize * 4));
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float n = Noise(x, y, seed);
            Rgb c{1, 1, 1};
            switch (p) {
            case Pattern::Plain:
                break;
            case Pattern::Stripes: {
                // Bands are 8 pixels high, rows 0 to 7 dark and 8 to 15 light. The 64 rows hold a
                // whole number of pairs, so the tile repeats without a seam; the 16-pixel checks
                // below do as well.
                const bool dark = (y / 8) % 2 == 0;
                c = dark ? Rgb{0.55f, 0.55f, 0.55f} : Rgb{1, 1, 1};
                break;
            }
            case Pattern::Checks: {
                const bool dark = ((x / 16) + (y / 16)) % 2 == 0;
                c = dark ? Rgb{0.45f, 0.45f, 0.45f} : Rgb{1, 1, 1};
                break;
            }
            case Pattern::Grass: {
                // Integer division makes pixels share a noise value in blocks 2 wide and 8 high,
                // which read as blades.
                const float blade = Noise(x / 2, y / 8, seed + 7) * 0.12f;
                const float v = 0.88f + blade + n * 0.04f;
                c = {0.45f * v, 0.75f * v, 0.32f * v};
                break;
            }
            case Pattern::Soil: {
                // 0.785 is close to a quarter of pi, so a furrow repeats every 8 rows and 8 of
                // them fill the tile.
                const float furrow = 0.5f + 0.5f * std::sin(static_cast<float>(y) * 0.785f);
                const float v = 0.7f + 0.2f * furrow + 0.15f * n;
                c = {0.48f * v, 0.33f * v, 0.2f * v};
                break;
            }
            case Pattern::Wheat: {
                const float stalk = (x % 4 == 0) ? 0.75f : 1.0f;
                c = {0.93f * stalk, (0.78f + 0.1f * n) * stalk, 0.35f * stalk};
                break;
            }
            case Pattern::Wood: {
                // Noise shifts the phase of the wave, which roughens the edges of the grain lines.
                const float grain = 0.8f + 0.2f * std::sin(static_cast<float>(x) * 0.6f + n * 2);
                c = {0.6f * grain, 0.4f * grain, 0.22f * grain};
                break;
            }
            case Pattern::Metal: {
                // With y fixed at 0 a column has one brightness from top to bottom, giving brushed
                // streaks.
                const float v = 0.75f + 0.2f * Noise(x, 0, seed);
                c = {v, v, v};
                break;
            }
            case Pattern::Cloth: {
                const float v = ((x + y) % 4 < 2) ? 0.92f : 1.0f;
                c = {v, v, v};
                break;
            }
            case Pattern::Water: {
                const float v = 0.8f + 0.2f * std::sin(static_cast<float>(x + y) * 0.4f);
                c = {0.3f * v, 0.55f * v, 0.9f * v};
                break;
            }
            }
            const std::size_t i = static_cast<std::size_t>((y * kSize + x) * 4);
            // Clamping comes first because grass and soil brightness can pass 1. Adding 0.5 rounds
            // to nearest: a dark stripe tinted red is 0.55 * 0.85 = 0.4675, stored as 119.
            auto byte = [](float f) {
                return static_cast<std::uint8_t>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f);
            };
            t.rgba[i] = byte(c.r * tint.r);
            t.rgba[i + 1] = byte(c.g * tint.g);
            t.rgba[i + 2] = byte(c.b * tint.b);
            t.rgba[i + 3] = 255;
        }
    return t;
}

} // namespace fw::render
