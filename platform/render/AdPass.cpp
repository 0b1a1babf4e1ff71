/*
 * Turns the ad screen's state into draw calls and pointer results. The two layout functions give
 * rectangles with y up, and both drawing and hit testing go through them, so the two agree on
 * where an ad is. Draw paints the views first and the full-screen ad over them; it also grants the
 * reward of a rewarded ad, which therefore depends on frames being drawn. PointerDown notes
 * whether an ad took the press, and PointerUp acts only on such a press.
 */
#include "AdPass.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <imgui.h>

#include "CanvasPass.h"
#include "platform/engine/Log.h"
#include "platform/ui/Canvas.h"

namespace fw::render {

namespace {

ImU32 Im(float r, float g, float b, float a = 1.0f) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(r, g, b, a));
}

std::string Title(const ShownAd &ad) {
    const std::string network =
        ad.network == AdNetwork::Mediation ? "Mediation network" : "Second network";
    std::string format;
    switch (ad.format) {
    case AdFormat::Interstitial:
        format = "Interstitial";
        break;
    case AdFormat::Rewarded:
        format = "Rewarded video";
        break;
    case AdFormat::AppOpen:
        format = "App open ad";
        break;
    default:
        format = std::string(AdFormatName(ad.format));
    }
    return network + "\n" + format;
}

} // namespace

FullScreenAdLayout LayoutFullScreen(const ShownAd &ad, glm::vec2 screen) {
    const float s = std::min(screen.x / 1920.0f, screen.y / 1080.0f);
    FullScreenAdLayout l;
    l.card = {screen * 0.08f, screen * 0.92f};
    const float size = 90.0f * s;
    // At 1920x1080 the card ends at (1766.4, 993.6) and the control spans 1649.4..1739.4 by
    // 876.6..966.6, inside the card's top right corner.
    const glm::vec2 corner{l.card.max.x - size * 0.3f, l.card.max.y - size * 0.3f};
    l.close = {corner - glm::vec2(size), corner};
    // Time alone is not enough: an ad with no `close` set stays unclosable after its length has
    // run.
    l.closable = AdScreen::Elapsed(ad) >= AdScreen::Length(ad) && static_cast<bool>(ad.close);
    return l;
}

Rect LayoutView(const AdView &view, glm::vec2 screen) {
    const float s = Canvas::ScaleFactor();
    glm::vec2 size = view.format == AdFormat::MRec
                         ? glm::vec2(600.0f, 500.0f) * s
                         : glm::vec2(view.width ? *view.width * 2.0f * s : screen.x, 100.0f * s);
    size = glm::min(size, screen);
    const int pos = static_cast<int>(view.position);
    // Values 3, 4 and 5 mean centre, left and right, so they are mapped by hand; the others run
    // left, centre, right by remainder. Position 7 gives column 1 and row 2, the bottom centre.
    const int col = pos == 3 ? 1 : pos == 4 ? 0 : pos == 5 ? 2 : pos % 3;
    const int row = pos <= 2 ? 0 : pos <= 5 ? 1 : 2; // top, middle, bottom
    const float x = col == 0 ? 0.0f : col == 1 ? (screen.x - size.x) * 0.5f : screen.x - size.x;
    // y grows upward here, so the top row is the one at `screen.y - size.y` and the bottom row
    // sits at 0.
    const float y = row == 0 ? screen.y - size.y : row == 1 ? (screen.y - size.y) * 0.5f : 0.0f;
    return {{x, y}, {x + size.x, y + size.y}};
}

void AdPass::Draw(ImDrawList &dl, ImFont &font, glm::vec2 screen) {
    const float s = std::min(screen.x / 1920.0f, screen.y / 1080.0f);
    // Flips a y-up rectangle for the draw list, whose y grows down: at height 1080 a strip at
    // 980..1080 becomes 0..100.
    auto box = [&](const Rect &r) {
        return std::pair{ImVec2(r.min.x, screen.y - r.max.y), ImVec2(r.max.x, screen.y - r.min.y)};
    };
    for (const AdView &v : AdScreen::Views()) {
        if (!v.OnScreen())
            continue;
        auto [a, b] = box(LayoutView(v, screen));
        const Color bg =
            v.background.value_or(v.format == AdFormat::MRec ? Color{0.95f, 0.95f, 0.9f, 1}
                                                             : Color{0.15f, 0.15f, 0.18f, 1});
        dl.AddRectFilled(a, b, Im(bg.r, bg.g, bg.b, bg.a));
        dl.AddRect(a, b, Im(0.9f, 0.6f, 0.1f), 0.0f, 0, 3.0f * s);
        // A rough brightness of the background picks dark or white text; the default banner colour
        // gives 0.153, so white.
        const float lum = bg.r * 0.3f + bg.g * 0.6f + bg.b * 0.1f;
        const std::string label =
            std::string(v.format == AdFormat::MRec ? "Ad · MREC" : "Ad · Banner") + "\n" +
            v.adUnitId;
        DrawTextBox(dl, font, 30.0f * s, lum > 0.5f ? Im(0.1f, 0.1f, 0.1f) : Im(1, 1, 1), a.x, a.y,
                    b.x, b.y, 4, label.c_str());
    }

    const ShownAd *ad = AdScreen::Top();
    if (!ad)
        return;
    // Rewarded video pays at its end, as a watched video does.
    if (ad->format == AdFormat::Rewarded && ad->reward && rewarded_ != ad->id &&
        AdScreen::Elapsed(*ad) >= AdScreen::Length(*ad)) {
        // Stored before the grant, so a reward that fails is logged once and not tried again every
        // frame.
        rewarded_ = ad->id;
        if (auto e = AdScreen::Reward(); !e.empty())
            Log::Warning("Rewarded video: " + e);
        // The grant may have changed which ad is on top, so the earlier pointer is not used past
        // this point.
        ad = AdScreen::Top();
        if (!ad)
            return;
    }
    dl.AddRectFilled(ImVec2(0, 0), ImVec2(screen.x, screen.y), Im(0.02f, 0.02f, 0.05f, 0.92f));
    const FullScreenAdLayout l = LayoutFullScreen(*ad, screen);
    auto [a, b] = box(l.card);
    const bool second = ad->network == AdNetwork::Second;
    dl.AddRectFilledMultiColor(a, b, second ? Im(0.45f, 0.2f, 0.55f) : Im(0.15f, 0.35f, 0.65f),
                               second ? Im(0.3f, 0.1f, 0.4f) : Im(0.1f, 0.25f, 0.5f),
                               Im(0.05f, 0.05f, 0.15f), Im(0.05f, 0.05f, 0.15f));
    const float h = b.y - a.y;
    DrawTextBox(dl, font, 80.0f * s, Im(1, 1, 1), a.x, a.y + h * 0.15f, b.x, a.y + h * 0.55f, 4,
                Title(*ad).c_str());
    DrawTextBox(dl, font, 32.0f * s, Im(0.85f, 0.85f, 0.9f), a.x, a.y + h * 0.6f, b.x,
                a.y + h * 0.7f, 4, ("Ad unit " + ad->adUnitId).c_str());
    DrawTextBox(dl, font, 36.0f * s, Im(1.0f, 0.85f, 0.3f), a.x, a.y + h * 0.75f, b.x,
                a.y + h * 0.85f, 4, "Tap to visit the advertiser");
    auto [ca, cb] = box(l.close);
    if (l.closable) {
        dl.AddCircleFilled(ImVec2((ca.x + cb.x) * 0.5f, (ca.y + cb.y) * 0.5f), (cb.x - ca.x) * 0.5f,
                           Im(0.1f, 0.1f, 0.1f, 0.85f), 32);
        const float m = (cb.x - ca.x) * 0.3f;
        dl.AddLine(ImVec2(ca.x + m, ca.y + m), ImVec2(cb.x - m, cb.y - m), Im(1, 1, 1), 5.0f * s);
        dl.AddLine(ImVec2(cb.x - m, ca.y + m), ImVec2(ca.x + m, cb.y - m), Im(1, 1, 1), 5.0f * s);
    } else {
        // Rounded up, so 2.1 seconds left reads 3. The count rests at 0 when the length has run
        // but `close` is not set.
        const int left =
            static_cast<int>(std::ceil(AdScreen::Length(*ad) - AdScreen::Elapsed(*ad)));
        const std::string count = ad->format == AdFormat::Rewarded
                                      ? "Reward in " + std::to_string(std::max(left, 0)) + " s"
                                      : std::to_string(std::max(left, 0));
        DrawTextBox(dl, font, 40.0f * s, Im(1, 1, 1), ca.x - 400.0f * s, ca.y, cb.x, cb.y, 5,
                    count.c_str());
    }
}

bool AdPass::PointerDown(glm::vec2 at, glm::vec2 screen) {
    pressOnAd_ = false;
    // A full-screen ad takes the press anywhere, even outside its card.
    if (Covering()) {
        pressOnAd_ = true;
        return true;
    }
    for (const AdView &v : AdScreen::Views())
        if (v.OnScreen() && LayoutView(v, screen).Contains(at)) {
            pressOnAd_ = true;
            return true;
        }
    return false;
}

// Finishes a press that PointerDown gave to an ad. The release is consumed even when it lands
// elsewhere, because the UI was not meant to see the press begin. Targets are worked out anew from
// the ads present now, not those at the press.
bool AdPass::PointerUp(glm::vec2 at, glm::vec2 screen) {
    if (!pressOnAd_)
        return false;
    pressOnAd_ = false;
    std::string failure;
    if (const ShownAd *ad = AdScreen::Top()) {
        const FullScreenAdLayout l = LayoutFullScreen(*ad, screen);
        // The control lies inside the card, so it must be tested first or closing would count as a
        // click.
        if (l.closable && l.close.Contains(at))
            failure = AdScreen::Close();
        else if (l.card.Contains(at) && ad->click)
            failure = AdScreen::Click();
    } else {
        for (const AdView &v : AdScreen::Views())
            if (v.OnScreen() && LayoutView(v, screen).Contains(at)) {
                failure = AdScreen::ClickView(v.format);
                break;
            }
    }
    if (!failure.empty())
        Log::Warning("Ad: " + failure);
    return true;
}

} // namespace fw::render
