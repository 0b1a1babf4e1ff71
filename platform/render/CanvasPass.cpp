/*
 * Walks the canvases and emits shapes and text into an ImGui draw list. Draw gathers the root
 * canvases, sorts them and sends each through DrawTree, which goes depth first and has DrawObject
 * paint one object from its screen rectangle; what is drawn later lies on top. The list, font,
 * height and statistics are members set at the start of Draw, so DrawTree and DrawObject work only
 * from within it. DrawSprite and DrawTextBox keep no state between calls and expect y-down
 * coordinates.
 */
#include "CanvasPass.h"

#include <algorithm>
#include <string>
#include <vector>

#include <imgui.h>

#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UISystem.h"

namespace fw::render {

namespace {

ImU32 ToImColor(Color c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

// How a control looks in its state: pressed darkens, non-interactable fades to grey.
Color StateTint(const GameObject &o, Color c) {
    auto *s = o.GetComponent<Selectable>();
    if (!s)
        return c;
    // Checked before the held state, so a disabled control never looks pressed. White becomes 0.4
    // + 0.36 = 0.76 grey at alpha 0.6.
    if (!s->IsInteractable())
        return {glm::mix(glm::vec3(c), glm::vec3(0.6f), 0.6f), c.a * 0.6f};
    if (auto *ui = Engine::Get().GetSystem<UISystem>(); ui && ui->IsHeld(o))
        return {glm::vec3(c) * 0.7f, c.a};
    return c;
}

bool Round(const std::string &texture) {
    return texture.find("circle") != std::string::npos ||
           texture.find("round") != std::string::npos || texture.find("knob") != std::string::npos;
}

bool HasImageBelow(const GameObject &o) {
    for (const GameObject *c : o.children())
        if (c->GetComponent<Image>() || HasImageBelow(*c))
            return true;
    return false;
}

} // namespace

void DrawSprite(ImDrawList &dl, const std::string &sprite, ImVec2 a, ImVec2 b, unsigned colour) {
    // `m`, the shorter side, sizes the centred shapes so they keep their proportions: a circle in
    // a 200x100 box has radius 50.
    const float w = b.x - a.x, h = b.y - a.y, m = std::min(w, h);
    const ImVec2 c((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
    if (sprite.empty()) {
        dl.AddRectFilled(a, b, colour);
    } else if (sprite == "rounded") {
        dl.AddRectFilled(a, b, colour, std::min(m * 0.3f, 28.0f * Canvas::ScaleFactor()));
    } else if (sprite == "bar") {
        dl.AddRectFilled(a, b, colour, m * 0.5f);
    } else if (sprite == "circle") {
        dl.AddCircleFilled(c, m * 0.5f, colour, 48);
    } else if (sprite == "ring") {
        dl.AddCircle(c, m * 0.44f, colour, 48, m * 0.12f);
    } else if (sprite == "coin") {
        dl.AddCircleFilled(c, m * 0.5f, colour, 40);
        dl.AddCircle(c, m * 0.34f, IM_COL32(0, 0, 0, 70), 40, m * 0.07f);
    } else if (sprite == "arrow-left" || sprite == "arrow-right") {
        const float d = sprite == "arrow-left" ? -1.0f : 1.0f;
        dl.AddTriangleFilled(ImVec2(c.x + d * m * 0.4f, c.y),
                             ImVec2(c.x - d * m * 0.3f, c.y - m * 0.4f),
                             ImVec2(c.x - d * m * 0.3f, c.y + m * 0.4f), colour);
    } else if (sprite == "pause") {
        dl.AddRectFilled(ImVec2(c.x - m * 0.32f, c.y - m * 0.38f),
                         ImVec2(c.x - m * 0.08f, c.y + m * 0.38f), colour, m * 0.05f);
        dl.AddRectFilled(ImVec2(c.x + m * 0.08f, c.y - m * 0.38f),
                         ImVec2(c.x + m * 0.32f, c.y + m * 0.38f), colour, m * 0.05f);
    } else if (sprite == "lock") {
        dl.AddRectFilled(ImVec2(c.x - m * 0.35f, c.y - m * 0.05f),
                         ImVec2(c.x + m * 0.35f, c.y + m * 0.42f), colour, m * 0.06f);
        dl.PathArcTo(ImVec2(c.x, c.y - m * 0.05f), m * 0.22f, 3.14159f, 6.28318f, 20);
        dl.PathStroke(colour, 0, m * 0.09f);
    } else {
        dl.AddRectFilled(a, b, colour);
    }
}

void DrawTextBox(ImDrawList &list, ImFont &font, float px, unsigned colour, float minX, float minY,
                 float maxX, float maxY, int anchor, const char *text, bool wrap) {
    const float width = wrap ? std::max(1.0f, maxX - minX) : FLT_MAX;
    std::vector<std::string> lines;
    std::string line, word;
    const std::string all(text);
    auto fits = [&](const std::string &s) {
        return font.CalcTextSizeA(px, FLT_MAX, 0.0f, s.c_str()).x <= width;
    };
    auto flushWord = [&] {
        // Runs of spaces end here, so they count as one.
        if (word.empty())
            return;
        const std::string tried = line.empty() ? word : line + " " + word;
        // A word wider than the box still gets a line to itself and is not split. The
        // `line.empty()` test also keeps an empty line from being pushed before it.
        if (fits(tried) || line.empty())
            line = tried;
        else {
            lines.push_back(line);
            line = word;
        }
        word.clear();
    };
    for (char c : all) {
        if (c == '\n') {
            flushWord();
            // Pushed even when empty, so a blank line keeps its height: two newlines between two
            // words make three lines.
            lines.push_back(line);
            line.clear();
        } else if (c == ' ') {
            flushWord();
        } else {
            word += c;
        }
    }
    flushWord();
    // Empty text still gets one line, while a newline at the very end adds none.
    if (!line.empty() || lines.empty())
        lines.push_back(line);

    const float lineHeight = px; // the font size is the line height
    const float total = lineHeight * static_cast<float>(lines.size());
    const int col = anchor % 3, row = anchor / 3;
    // Three lines of 30 in a box from 0 to 200 start at 55 when centred. Text taller than the box
    // is not cut: it runs out below, on both sides or above, depending on the row.
    float y = row == 0 ? minY : row == 1 ? (minY + maxY - total) * 0.5f : maxY - total;
    for (const std::string &l : lines) {
        const float w = font.CalcTextSizeA(px, FLT_MAX, 0.0f, l.c_str()).x;
        const float x = col == 0 ? minX : col == 1 ? (minX + maxX - w) * 0.5f : maxX - w;
        list.AddText(&font, px, ImVec2(x, y), colour, l.c_str());
        y += lineHeight;
    }
}

CanvasStats CanvasPass::Draw(ImDrawList &list, ImFont &font, float screenHeight) {
    list_ = &list;
    font_ = &font;
    height_ = screenHeight;
    stats_ = {};
    struct Root {
        int order;
        std::size_t index;
        const GameObject *object;
    };
    std::vector<Root> roots;
    std::size_t index = 0;
    for (Canvas *c : Engine::Get().FindObjectsOfType<Canvas>()) {
        const GameObject &o = c->gameObject();
        // Only a canvas that CanvasOf gives back for its own object becomes a root. One nested
        // under another is reached by that one's tree walk, and listing it here too would draw it
        // twice.
        if (c->enabled() && RectTransform::CanvasOf(o) == c)
            roots.push_back({c->sortingOrder, index++, &o});
    }
    // Stable, so canvases with equal order keep the order they were found in.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Root &a, const Root &b) { return a.order < b.order; });
    for (const Root &r : roots)
        DrawTree(*r.object);
    return stats_;
}

void CanvasPass::DrawTree(const GameObject &o) {
    // Returning here leaves out the whole subtree, not just this object.
    if (!o.activeInHierarchy())
        return;
    DrawObject(o);
    for (const GameObject *c : o.children())
        DrawTree(*c);
}

void CanvasPass::DrawObject(const GameObject &o) {
    ImDrawList &dl = *list_;
    const Rect r = RectTransform::ScreenRectOf(o);
    const ImVec2 a(r.min.x, height_ - r.max.y), b(r.max.x, height_ - r.min.y);
    const float scale = Canvas::ScaleFactor();
    bool drewImage = false;
    for (auto *img : o.GetComponents<Image>()) {
        if (!img->isActiveAndEnabled())
            continue;
        // Set even for an image that ends up transparent or with zero fill, so such an image still
        // holds back the button and slider fallbacks below.
        drewImage = true;
        ++stats_.graphics;
        const Color c = img->DrawColor();
        // The fill narrows the box from the right, and the sprite is drawn into what is left, not
        // clipped: 0.25 of a 200 wide image gives a shape 50 wide.
        const float fill = std::clamp(img->fillAmount, 0.0f, 1.0f);
        if (c.a > 0.0f && fill > 0.0f)
            DrawSprite(dl, img->sprite.empty() && Round(img->texture) ? "circle" : img->sprite, a,
                       ImVec2(a.x + (b.x - a.x) * fill, b.y), ToImColor(c));
        // A slider's image is its bar; the value fills it from the left.
        if (auto *s = o.GetComponent<Slider>(); s && s->isActiveAndEnabled()) {
            const float t = std::clamp(s->normalizedValue(), 0.0f, 1.0f);
            Color f = s->fillColor;
            // Dims only when something other than the slider's own flag blocks it; a slider with
            // `interactable` off keeps its full fill colour.
            if (!s->IsInteractable() && s->interactable)
                f.a *= 0.5f;
            if (t > 0.0f)
                DrawSprite(dl, img->sprite, a, ImVec2(a.x + (b.x - a.x) * t, b.y), ToImColor(f));
        }
    }
    // A button without an image of its own still shows where it is.
    if (auto *btn = o.GetComponent<Button>(); btn && !drewImage && btn->isActiveAndEnabled()) {
        ++stats_.graphics;
        const Color c = StateTint(o, Color{0.93f, 0.93f, 0.93f, 1.0f});
        dl.AddRectFilled(a, b, ToImColor(c), 10.0f * scale);
        dl.AddRect(a, b, ToImColor(Color{0.3f, 0.3f, 0.3f, c.a}), 10.0f * scale, 0, 2.0f);
    }
    if (auto *s = o.GetComponent<Slider>();
        s && s->isActiveAndEnabled() && !drewImage && !HasImageBelow(o)) {
        // Reached only when neither this object nor anything below it supplies an image, so a
        // slider built from child images is not painted over.
        ++stats_.graphics;
        const float h = b.y - a.y, midY = (a.y + b.y) * 0.5f;
        const float t = std::clamp(s->normalizedValue(), 0.0f, 1.0f);
        // A 40 high rectangle gives 8, so the track is 16 high and the knob has radius 14.4.
        const float half = std::max(2.0f, h * 0.2f);
        dl.AddRectFilled(ImVec2(a.x, midY - half), ImVec2(b.x, midY + half),
                         ToImColor(StateTint(o, Color{0.25f, 0.25f, 0.25f, 0.9f})), half);
        const float fx = a.x + (b.x - a.x) * t;
        dl.AddRectFilled(ImVec2(a.x, midY - half), ImVec2(fx, midY + half),
                         ToImColor(StateTint(o, Color{0.3f, 0.75f, 0.3f, 1.0f})), half);
        // Without the knob, a slider whose own flag is off reads as a plain progress bar.
        if (s->interactable)
            dl.AddCircleFilled(ImVec2(fx, midY), std::max(half * 1.8f, 4.0f),
                               ToImColor(StateTint(o, Colors::White)), 24);
    }
    for (auto *text : o.GetComponents<Text>()) {
        if (!text->isActiveAndEnabled() || text->text.empty())
            continue;
        ++stats_.graphics;
        const float px = static_cast<float>(text->fontSize) * scale;
        // Skipped after the count, so text too small to draw still adds to `graphics`.
        if (px < 1.0f)
            continue;
        DrawTextBox(dl, *font_, px, ToImColor(StateTint(o, text->color)), a.x, a.y, b.x, b.y,
                    static_cast<int>(text->alignment), text->text.c_str(), text->wrap);
    }
}

} // namespace fw::render
