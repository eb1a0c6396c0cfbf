#include "app/gl/UiRenderer.h"
#include "app/gl/NameWords.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

#include "app/gl/TextLayout.h"
#include "platform/Entity.h"
#include "platform/Scene.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSelectable.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"

namespace sky::app {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Rotation of a UI element in the screen plane: where its x axis points.
float screenRotation(const Entity& e) {
    const Vec3 x = e.transform().rotation() * math::kRight;
    if (std::abs(x.x) < 1e-6f && std::abs(x.y) < 1e-6f) return 0;
    return std::atan2(x.y, x.x);
}

// Where a radial fill starts and how far it may sweep, for each method and origin.
struct RadialFrame {
    Vec2 centre;
    float from;   // counter-clockwise end of the range
    float span;
};

RadialFrame radialFrame(FillMethod m, int origin) {
    origin = std::clamp(origin, 0, 3);
    switch (m) {
    case FillMethod::Radial90: {
        constexpr Vec2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        constexpr float from[4] = {0, -kPi / 2, kPi, kPi / 2};
        return {corners[origin], from[origin], kPi / 2};
    }
    case FillMethod::Radial180: {
        constexpr Vec2 edges[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        constexpr float from[4] = {0, -kPi / 2, kPi, kPi / 2};
        return {edges[origin], from[origin], kPi};
    }
    default: {
        constexpr float start[4] = {-kPi / 2, 0, kPi / 2, kPi};
        return {{0.5f, 0.5f}, start[origin], 2 * kPi};
    }
    }
}

} // namespace

UiRenderer::SpriteStyle UiRenderer::styleFor(std::string_view sprite) {
    SpriteStyle s;
    if (sprite.empty()) return s;
    if (containsWord(sprite, {"crosshair", "reticle"})) s.shape = UiShape::Crosshair;
    else if (containsWord(sprite, {"arrow", "pointer", "navigator"})) s.shape = UiShape::Arrow;
    else if (containsWord(sprite, {"ring", "outline"})) s.shape = UiShape::Ring;
    // "round" also hides inside "background", which is a panel.
    else if (containsWord(sprite, {"circle", "round", "knob", "stick", "joystick", "dot", "ball", "radial", "disc"}) &&
             !containsWord(sprite, {"ground"}))
        s.shape = UiShape::Disc;
    else {
        s.shape = UiShape::Panel;
        s.rounding = 0.18f;
    }
    const bool shortLabel = sprite.size() <= 2 &&
                            std::all_of(sprite.begin(), sprite.end(), [](unsigned char c) { return std::isalnum(c); });
    if (shortLabel) s.label = std::string(sprite);
    return s;
}

UiPainter::Element UiRenderer::elementFor(const UiGraphic& g) const {
    const UiRect& r = *g.rect();
    UiPainter::Element e;
    e.rect = r.screenRect();
    e.pivot = r.pivot;
    e.rotation = screenRotation(g.entity());
    e.color = g.displayColor();
    return e;
}

void UiRenderer::draw(const Scene& scene, int width, int height) {
    painter_.begin(width, height);
    const UiInput* input = scene.findSystem<UiInput>();
    const UiSelectable* focused = input ? input->focused() : nullptr;
    for (UiGraphic* g : UiSystem::drawList(scene)) {
        painter_.setClip(g->rect()->clipRect());
        if (auto* image = dynamic_cast<const UiImage*>(g)) drawImage(*image);
        else if (auto* text = dynamic_cast<const UiText*>(g)) drawText(*text);
        if (focused && &g->entity() == &focused->entity()) drawFocusFrame(*g);
    }
    painter_.end();
}

void UiRenderer::drawFocusFrame(const UiGraphic& focused) {
    const ScreenRect r = focused.rect()->screenRect();
    const float scale = focused.rect()->scaleFactor();
    const float gap = 6 * scale, thick = std::max(2.0f, 4 * scale);
    const float x0 = r.x - gap - thick, y0 = r.y - gap - thick;
    const float w = r.width + 2 * (gap + thick), h = r.height + 2 * (gap + thick);
    UiPainter::Element e;
    e.color = Color{1.0f, 0.78f, 0.15f, 1};
    for (const ScreenRect side : {ScreenRect{x0, y0, w, thick}, ScreenRect{x0, y0 + h - thick, w, thick},
                                  ScreenRect{x0, y0, thick, h}, ScreenRect{x0 + w - thick, y0, thick, h}}) {
        e.rect = side;
        painter_.element(e);
    }
}

void UiRenderer::drawImage(const UiImage& image) {
    UiPainter::Element e = elementFor(image);
    const SpriteStyle style = styleFor(image.sprite);
    e.shape = style.shape;
    e.cornerRadius = style.rounding * std::min(e.rect.width, e.rect.height);
    if (image.preserveAspect && !image.sprite.empty())
        if (auto native = SpriteAtlas::size(image.sprite); native && native->x > 0 && native->y > 0) {
            const float s = std::min(e.rect.width / native->x, e.rect.height / native->y);
            const Vec2 size = *native * s;
            const Vec2 c = e.rect.centre();
            e.rect = {c.x - size.x / 2, c.y - size.y / 2, size.x, size.y};
        }
    const float amount = image.fillAmount();
    if (image.kind != ImageKind::Filled || amount >= 1.0f) {
        painter_.element(e);
    } else if (amount > 0) {
        const bool far = image.fillOrigin == 1;
        switch (image.fillMethod) {
        case FillMethod::Horizontal: painter_.element(e, {far ? 1 - amount : 0, 0, amount, 1}); break;
        case FillMethod::Vertical: painter_.element(e, {0, far ? 1 - amount : 0, 1, amount}); break;
        default: {
            const RadialFrame f = radialFrame(image.fillMethod, image.fillOrigin);
            const bool full = image.fillMethod == FillMethod::Radial360;
            // Clockwise fills grow from the counter-clockwise end of the range.
            const float start = image.fillClockwise ? (full ? f.from : f.from + f.span) : f.from;
            const float sweep = (image.fillClockwise ? -1.0f : 1.0f) * f.span * amount;
            painter_.radial(e, f.centre, start, sweep);
        }
        }
    }
    if (!style.label.empty() && painter_.font().loaded()) {
        const float px = std::min(e.rect.width, e.rect.height) * 0.55f;
        const Color ink = (e.color.r + e.color.g + e.color.b) / 3 > 0.55f ? Color{0.1f, 0.1f, 0.12f, e.color.a}
                                                                           : Color{1, 1, 1, e.color.a};
        TextLayout::Block block{style.label, px, FontFace::Bold, TextAlignment::MiddleCenter, e.rect, e.pivot, e.rotation};
        TextLayout::paint(painter_, block, ink, false);
    }
}

void UiRenderer::drawText(const UiText& text) {
    if (text.text().empty() || !painter_.font().loaded()) return;
    const UiPainter::Element e = elementFor(text);
    const float px = static_cast<float>(std::max(1, text.fontSize)) * text.rect()->scaleFactor();
    TextLayout::Block block{text.text(), px, text.bold ? FontFace::Bold : FontFace::Regular, text.alignment, e.rect,
                            e.pivot, e.rotation};
    TextLayout::paint(painter_, block, e.color, true);
}

} // namespace sky::app
