#pragma once
// Text widths from the font the window draws with, so the layout check can tell whether a label
// fits its rectangle. A font size is the height from the lowest descent to the highest ascent,
// in canvas units, as the window's text drawing takes it.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace scenes {

class TextMetrics {
public:
    // The font the window draws the canvas with.
    static std::filesystem::path DefaultFont();
    // Throws std::runtime_error naming the file when it cannot be read or is not a font.
    explicit TextMetrics(const std::filesystem::path &fontFile);
    ~TextMetrics();
    TextMetrics(TextMetrics &&) noexcept;

    // Width of one line of UTF-8 text.
    float Width(std::string_view utf8, float size) const;
    // Distance from one line's top to the next.
    float LineHeight(float size) const;
    // Greedy breaks between words within `width`; a word wider than `width` keeps a line of its
    // own (and does not fit).
    std::vector<std::string> Wrap(std::string_view utf8, float size, float width) const;

private:
    struct Font;
    std::unique_ptr<Font> font_;
};

} // namespace scenes
