/*
 * Loads one font file into memory and measures UTF-8 text with it. The constructor reads the
 * bytes, initialises the stb_truetype view of them and keeps the vertical metrics, and the
 * measuring methods only read that state. Wrap decides its breaks by calling Width on each
 * candidate line, and Width steps through the text with NextCodepoint. The font's own units become
 * canvas units through a scale computed anew from the requested size.
 */
#include "TextMetrics.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

// Static functions only: the window links its own copy of the font code.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace scenes {

// info keeps a pointer into bytes, so bytes must not be changed or reallocated after
// stbtt_InitFont. Moving a TextMetrics moves only the pointer to this struct, which leaves that
// inner pointer valid.
struct TextMetrics::Font {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
};

namespace {

// The next code point of UTF-8 text; a broken sequence reads as U+FFFD and moves on one byte.
int NextCodepoint(std::string_view s, std::size_t &i) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The leading bits give the sequence length: 0xC3 >> 5 is 6, so two bytes. A stray
    // continuation byte such as 0xA9 matches nothing and gives 0.
    int length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + length > s.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask strips the length bits. For C3 A9, 0xC3 & 0x1F is 3, then (3 << 6) | 0x29 gives
    // 0xE9.
    int cp = length == 1 ? b : b & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c >> 6) != 2) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    i += length;
    return cp;
}

} // namespace

std::filesystem::path TextMetrics::DefaultFont() {
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

TextMetrics::TextMetrics(const std::filesystem::path &fontFile) : font_(std::make_unique<Font>()) {
    std::ifstream in(fontFile, std::ios::binary);
    if (!in)
        throw std::runtime_error(fontFile.string() +
                                 ": cannot be read (Debian's fonts-dejavu-core installs it)");
    font_->bytes.assign(std::istreambuf_iterator<char>(in), {});
    const int offset = stbtt_GetFontOffsetForIndex(font_->bytes.data(), 0);
    if (font_->bytes.size() < 12 || offset < 0 ||
        !stbtt_InitFont(&font_->info, font_->bytes.data(), offset))
        throw std::runtime_error(fontFile.string() + ": is not a TrueType font");
    stbtt_GetFontVMetrics(&font_->info, &font_->ascent, &font_->descent, &font_->lineGap);
}

// Defined here because unique_ptr needs the complete Font to delete it.
TextMetrics::~TextMetrics() = default;
TextMetrics::TextMetrics(TextMetrics &&) noexcept = default;

float TextMetrics::Width(std::string_view utf8, float size) const {
    const float scale = stbtt_ScaleForPixelHeight(&font_->info, size);
    float width = 0.0f;
    int previous = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const int cp = NextCodepoint(utf8, i);
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&font_->info, cp, &advance, &bearing);
        // Zero means no character came before, so the first one gets no kerning.
        if (previous)
            width += static_cast<float>(stbtt_GetCodepointKernAdvance(&font_->info, previous, cp)) *
                     scale;
        width += static_cast<float>(advance) * scale;
        previous = cp;
    }
    return width;
}

float TextMetrics::LineHeight(float size) const {
    const float scale = stbtt_ScaleForPixelHeight(&font_->info, size);
    // Descent is normally negative, so subtracting it adds height. With ascent 1500, descent -500,
    // gap 100 and size 20, the scale is 0.01 and the result 21.
    return static_cast<float>(font_->ascent - font_->descent + font_->lineGap) * scale;
}

std::vector<std::string> TextMetrics::Wrap(std::string_view utf8, float size, float width) const {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // With <=, empty text still yields one empty line, and "a\n" yields "a" and "".
    while (start <= utf8.size()) {
        const std::size_t newline = utf8.find('\n', start);
        const std::string_view paragraph =
            utf8.substr(start, newline == std::string_view::npos ? newline : newline - start);
        std::string line;
        for (std::size_t i = 0; i < paragraph.size();) {
            const std::size_t space = paragraph.find(' ', i);
            const std::string_view word =
                paragraph.substr(i, space == std::string_view::npos ? space : space - i);
            i = space == std::string_view::npos ? paragraph.size() : space + 1;
            // Repeated and leading spaces produce empty words, which are dropped, so they collapse
            // in the output.
            if (word.empty())
                continue;
            const std::string candidate =
                line.empty() ? std::string(word) : line + " " + std::string(word);
            if (line.empty() || Width(candidate, size) <= width) {
                line = candidate;
            } else {
                lines.push_back(line);
                line = std::string(word);
            }
        }
        lines.push_back(line);
        if (newline == std::string_view::npos)
            break;
        start = newline + 1;
    }
    return lines;
}

} // namespace scenes
