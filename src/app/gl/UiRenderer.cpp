/*
 * Turns the scene's draw list into painter elements, one image or text at a time. For each
 * graphic, elementFor() joins the laid-out rectangle with the scale, offset and alpha from
 * motionFor(), and styleFor() picks an image's shape from words in its sprite name. Triangles
 * drawn for animated layers are also copied into per-layer pictures. drawGhosts() compares these
 * with the pictures of the previous frame, so a layer that has vanished can be replayed while it
 * fades. Shadows, tracks and glows are submitted before the image they lie under, so the order of
 * painter calls matters throughout.
 */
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
#include "platform/ui/VirtualStick.h"
#include "platform/Engine.h"
#include "platform/ui/UiLayer.h"
#include "platform/ui/UiTheme.h"
#include "platform/ui/NineSlice.h"

namespace sky::app {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Rotation of a UI element in the screen plane: where its x axis points.
float screenRotation(const Entity& e) {
    const Vec3 x = e.transform().rotation() * math::kRight;
    // An x axis pointing straight at or away from the viewer has no direction on screen, and
    // rounding noise would otherwise give an arbitrary angle.
    if (std::abs(x.x) < 1e-6f && std::abs(x.y) < 1e-6f) return 0;
    return std::atan2(x.y, x.x);
}

// Where a radial fill starts and how far it may sweep, for each method and origin.
struct RadialFrame {
    Vec2 centre;
    float from;   // counter-clockwise end of the range
    // Size of the range in radians, always positive; drawImage() adds the sign for the fill's
    // direction.
    float span;
};

// Angles are chosen so that the range covers the rectangle as seen from the centre. Radial90 with
// origin 1 sits in the top-left corner (0, 1) and runs from -90 degrees (down) to 0 (right). An
// origin outside 0..3 is clamped, since it indexes the tables.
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
        // Origins 0 to 3 start at the bottom, right, top and left.
        constexpr float start[4] = {-kPi / 2, 0, kPi / 2, kPi};
        return {{0.5f, 0.5f}, start[origin], 2 * kPi};
    }
    }
}

} // namespace

// The first matching group of words decides the shape, so the order of the tests is part of the
// result. An empty name keeps the defaults: a flat rectangle with no rounding, icon or label.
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
        // On a 100 by 40 panel this makes a corner radius of 7.2 pixels.
        s.rounding = 0.18f;
    }
    s.sliced = s.shape == UiShape::Panel && !SpriteAtlas::border(sprite).empty();
    if (containsWord(sprite, {"icon"})) {
        s.icon = iconFor(sprite);
        if (s.icon) s.shape = UiShape::Disc;
    }
    // The cast to unsigned char matters: std::isalnum is undefined for negative values, which
    // plain char can hold for non-ASCII bytes.
    const bool shortLabel = sprite.size() <= 2 &&
                            std::all_of(sprite.begin(), sprite.end(), [](unsigned char c) { return std::isalnum(c); });
    if (shortLabel) s.label = std::string(sprite);
    return s;
}

int UiRenderer::iconFor(std::string_view sprite) {
    // Longer words first, so "attack2" is not read as "attack".
    struct Word {
        const char* word;
        int icon;
    };
    // The first hit wins and words match anywhere in the name, so a word that contains another
    // must stand before it: "attackbutton" gives 5, while a bare "attack" gives 6.
    static constexpr Word kWords[] = {{"attackbutton", 5}, {"action", 5}, {"attack2", 7}, {"attack1", 6}, {"reload", 11}, {"switch", 10}, {"swing", 2},
                                      {"climb", 3},   {"punch", 5},   {"pause", 9},   {"mode", 10},   {"jump", 4},
                                      {"rage", 8},    {"dash", 12},   {"web", 1},     {"hit", 5},     {"attack", 6}};
    const std::string l = lower(sprite);
    for (const Word& w : kWords)
        if (l.find(w.word) != std::string::npos) return w.icon;
    return 0;
}

ScreenRect UiRenderer::Motion::apply(ScreenRect r) const {
    if (scale == 1 && offset == Vec2{0}) return r;
    return {r.x * scale + offset.x, r.y * scale + offset.y, r.width * scale, r.height * scale};
}

// Combines two movements: the hover and press scale of the nearest control, then the entrance of
// the layer. Starting the search at the graphic itself and climbing lets a button's label move
// with the button.
UiRenderer::Motion UiRenderer::motionFor(const UiGraphic& g) {
    Motion m;
    const UiTheme& theme = UiTheme::current();
    // The nearest control at or above: pressed in, a touch larger while hovered.
    for (const Transform* t = &g.transform(); t; t = t->parent()) {
        const auto* sel = t->entity().getComponent<UiSelectable>();
        const UiRect* r = t->entity().getComponent<UiRect>();
        if (!sel || !r) continue;
        const StateBlend& b = sel->blend();
        // The hover term is scaled by (1 - pressed), so the two effects cross over instead of
        // adding up: a fully pressed control has exactly pressedScale, hovered or not.
        m.scale = 1 + (theme.metrics.hoveredScale - 1) * smoothStep01(b.hovered) * (1 - b.pressed) +
                  (theme.metrics.pressedScale - 1) * smoothStep01(b.pressed);
        // This offset keeps the control's centre still. With scale 0.9 and a centre at x = 100 the
        // offset is 10, and 100 * 0.9 + 10 is 100 again.
        m.offset = r->screenRect().centre() * (1 - m.scale);
        // Stopping here keeps nested controls from multiplying their scales.
        break;
    }
    const UiLayer* layer = UiSystem::layerOf(g.entity());
    if (!layer || layer->appear() >= 1) return m;
    const float a = smoothStep01(layer->appear());
    m.alpha = a;
    // The dimmer (what covers the whole layer) only fades; the rest also grows in.
    const UiRect* lr = layer->entity().getComponent<UiRect>();
    const ScreenRect own = g.rect()->screenRect();
    // draw() uses the same size comparison to sort triangles into fading and growing, so a change
    // here belongs there too, or a dimmer would enter one way and leave another.
    if (lr && own.width >= lr->screenRect().width && own.height >= lr->screenRect().height) return m;
    const float grow = theme.motion.dialogStartScale + (1 - theme.motion.dialogStartScale) * a;
    const Vec2 c = lr ? lr->screenRect().centre() : Vec2{0};
    // Grown about the layer's centre after the control's own press-in.
    m.scale *= grow;
    // Follows from putting p * scale + offset through the growth: (p * scale + offset) * grow + c
    // * (1 - grow). The old offset therefore has to be multiplied by grow as well.
    m.offset = m.offset * grow + c * (1 - grow);
    return m;
}

// Needs a graphic with a rect, which is dereferenced unchecked. The shape stays Flat until the
// caller sets it. The pivot is a fraction of the rectangle, so it needs no adjustment for the
// motion.
UiPainter::Element UiRenderer::elementFor(const UiGraphic& g) const {
    const UiRect& r = *g.rect();
    const Motion m = motionFor(g);
    UiPainter::Element e;
    e.rect = m.apply(r.screenRect());
    e.pivot = r.pivot;
    e.rotation = screenRotation(g.entity());
    e.color = g.shownColor();
    e.color.a *= m.alpha;
    return e;
}

void UiRenderer::draw(const Scene& scene, int width, int height) {
    painter_.begin(width, height);
    const UiInput* input = scene.findSystem<UiInput>();
    const UiSelectable* focused = input ? input->focused() : nullptr;
    std::map<const UiLayer*, LayerPicture> open;
    for (UiGraphic* g : UiSystem::drawList(scene)) {
        painter_.setClip(g->rect()->clipRect());
        // Taken before anything of this graphic is drawn, so keep() below copies its underlay,
        // image and focus frame together.
        const size_t mark = painter_.mark();
        if (auto* image = dynamic_cast<const UiImage*>(g)) drawImage(*image);
        else if (auto* text = dynamic_cast<const UiText*>(g)) drawText(*text);
        // Drawn before the copy is taken, so the frame fades out with its dialog.
        if (focused && &g->entity() == &focused->entity()) drawFocusFrame(*focused);
        const UiLayer* layer = UiSystem::layerOf(g->entity());
        if (!layer || !layer->animate) continue;
        LayerPicture& picture = open[layer];
        const UiRect* lr = layer->entity().getComponent<UiRect>();
        const ScreenRect own = g->rect()->screenRect(), whole = lr ? lr->screenRect() : own;
        picture.centre = whole.centre();
        const bool dimmer = own.width >= whole.width && own.height >= whole.height;
        painter_.keep(mark, dimmer ? picture.fading : picture.growing);
    }
    // Comes after the loop so that closing dialogs are drawn over the live graphics.
    drawGhosts(scene, std::move(open));
    painter_.end();
}

void UiRenderer::drawGhosts(const Scene& scene, std::map<const UiLayer*, LayerPicture> open) {
    // Without this reset, the old scene's layers would all look closed and fade out over the new
    // scene.
    if (&scene != lastScene_) {
        lastScene_ = &scene;
        open_.clear();
        ghosts_.clear();
    }
    const int64_t frame = clock().frameCount();
    // Ageing and comparing happen once per frame number. A second draw of the same frame just
    // replays the ghosts, so they do not fade twice as fast.
    if (frame != lastFrame_) {
        lastFrame_ = frame;
        // Part of the fade that passes this frame: with a dialog time of 0.2 s and a 0.02 s frame
        // it is 0.1, so ten frames in all. Unscaled time keeps the fade running while game time is
        // stopped, and the lower bound prevents division by zero.
        const float step = clock().unscaledDeltaTime() / std::max(UiTheme::current().motion.dialogSeconds, 1e-3f);
        for (Ghost& g : ghosts_) g.left -= step;
        std::erase_if(ghosts_, [](const Ghost& g) { return g.left <= 0; });
        // A layer that drew last frame but not in this one has closed. New ghosts are added after
        // the ageing, so they begin at full strength. Moving the pictures out is fine because
        // open_ is replaced right after.
        for (auto& [layer, picture] : open_)
            if (!open.count(layer)) ghosts_.push_back({std::move(picture), 1});
        open_ = std::move(open);
    }
    const UiTheme& theme = UiTheme::current();
    for (const Ghost& g : ghosts_) {
        const float a = smoothStep01(g.left);
        // The entrance of motionFor() run backwards: with a start scale of 0.9, a = 1 gives 1, a =
        // 0.5 gives 0.95, and a = 0 ends at 0.9.
        const float scale = theme.motion.dialogStartScale + (1 - theme.motion.dialogStartScale) * a;
        painter_.replay(g.picture.fading, a, 1, g.picture.centre);
        painter_.replay(g.picture.growing, a, scale, g.picture.centre);
    }
}

void UiRenderer::drawFocusFrame(const UiSelectable& focused) {
    const auto* g = focused.entity().getComponent<UiGraphic>();
    if (!g || !g->rect()) return;
    const UiTheme& theme = UiTheme::current();
    const float amount = smoothStep01(focused.blend().focused);
    if (amount <= 0) return;
    const UiPainter::Element own = elementFor(*g);
    // The width ratio recovers the motion's scale, so gap and thickness shrink with a pressed
    // control. The bound of 1 protects against a rectangle of zero width.
    const float scale = g->rect()->scaleFactor() * (own.rect.width / std::max(1.0f, g->rect()->screenRect().width));
    const float gap = theme.metrics.focusGap * scale, thick = std::max(2.0f, theme.metrics.focusWidth * scale);
    UiPainter::Element e = own;
    e.rect = {own.rect.x - gap - thick, own.rect.y - gap - thick, own.rect.width + 2 * (gap + thick),
              own.rect.height + 2 * (gap + thick)};
    const SpriteStyle style = styleFor(dynamic_cast<const UiImage*>(g) ? static_cast<const UiImage*>(g)->sprite : "");
    const bool round = style.shape == UiShape::Disc || style.shape == UiShape::Ring;
    e.shape = UiShape::Outline;
    e.lineWidth = thick;
    // Half the shorter side rounds the frame fully. Otherwise the skin's radius grows by the same
    // distance as the frame, which keeps its corners concentric with the control's.
    e.cornerRadius = round ? std::min(e.rect.width, e.rect.height) * 0.5f : UiTheme::kSkinRadius * scale + gap + thick;
    e.color = theme.palette.accent;
    // The accent colour replaced the element's own, so the layer's alpha has to be applied again.
    e.color.a *= amount * motionFor(*g).alpha;
    painter_.element(e);
}

void UiRenderer::drawImage(const UiImage& image) {
    UiPainter::Element e = elementFor(image);
    const SpriteStyle style = styleFor(image.sprite);
    e.shape = style.shape;
    e.cornerRadius = style.rounding * std::min(e.rect.width, e.rect.height);
    if (image.preserveAspect && !image.sprite.empty())
        if (auto native = SpriteAtlas::size(image.sprite); native && native->x > 0 && native->y > 0) {
            // The smaller ratio fits the whole picture inside: a 64 by 64 sprite in a 200 by 100
            // rectangle gets s = 1.5625 and becomes 100 by 100, centred.
            const float s = std::min(e.rect.width / native->x, e.rect.height / native->y);
            const Vec2 size = *native * s;
            const Vec2 c = e.rect.centre();
            e.rect = {c.x - size.x / 2, c.y - size.y / 2, size.x, size.y};
        }
    drawUnderlay(image, e, style);
    const float amount = image.fillAmount();
    // Filled images skip the nine pieces, because the partial fills below crop or sweep a single
    // element. An amount of 0 draws no fill, though an icon or label still follows.
    if (style.sliced && image.kind != ImageKind::Filled) {
        drawSliced(image, e);
    } else if (image.kind != ImageKind::Filled || amount >= 1.0f) {
        painter_.element(e);
    } else if (amount > 0) {
        const bool far = image.fillOrigin == 1;
        switch (image.fillMethod) {
        // From the far side with amount 0.3, the crop starts at 0.7 and keeps the right-hand 30
        // percent.
        case FillMethod::Horizontal: painter_.element(e, {far ? 1 - amount : 0, 0, amount, 1}); break;
        case FillMethod::Vertical: painter_.element(e, {0, far ? 1 - amount : 0, 1, amount}); break;
        default: {
            const RadialFrame f = radialFrame(image.fillMethod, image.fillOrigin);
            const bool full = image.fillMethod == FillMethod::Radial360;
            // Clockwise fills grow from the counter-clockwise end of the range.
            const float start = image.fillClockwise ? (full ? f.from : f.from + f.span) : f.from;
            // A clockwise Radial90 from origin 0 at amount 0.5 starts at 90 degrees and sweeps
            // -45. A full circle begins and ends at the same angle, so its start needs no shift by
            // the span.
            const float sweep = (image.fillClockwise ? -1.0f : 1.0f) * f.span * amount;
            painter_.radial(e, f.centre, start, sweep);
        }
        }
    }
    if (style.icon) {
        UiPainter::Element glyph = e;
        const float side = std::min(e.rect.width, e.rect.height) * 0.56f;
        const Vec2 c = e.rect.centre();
        glyph.rect = {c.x - side / 2, c.y - side / 2, side, side};
        glyph.shape = UiShape::Icon;
        glyph.icon = style.icon;
        // The icon is more opaque than its disc so it stays readable on a faint button: a disc
        // alpha of 0.3 gives 0.66, and from about 0.46 upwards the icon is solid.
        glyph.color = Color{1, 1, 1, std::min(1.0f, e.color.a * 2.2f)};
        painter_.element(glyph);
    }
    if (!style.label.empty() && painter_.font().loaded()) {
        const float px = std::min(e.rect.width, e.rect.height) * 0.55f;
        // Dark ink on a light background and white on a dark one, judged by the mean of the three
        // channels.
        const Color ink = (e.color.r + e.color.g + e.color.b) / 3 > 0.55f ? Color{0.1f, 0.1f, 0.12f, e.color.a}
                                                                           : Color{1, 1, 1, e.color.a};
        TextLayout::Block block{style.label, px, FontFace::Bold, TextAlignment::MiddleCenter, e.rect, e.pivot, e.rotation};
        TextLayout::paint(painter_, block, ink, false);
    }
}

void UiRenderer::drawUnderlay(const UiImage& image, const UiPainter::Element& e, const SpriteStyle& style) {
    const UiTheme& theme = UiTheme::current();
    const float scale = image.rect()->scaleFactor();
    UiPainter::Element under = e;
    if (style.shape == UiShape::Arrow || style.icon || isStickThumb(image)) {
        // A drop shadow, so the arrow, the icons and the stick's thumb read over sky and walls.
        under.rect.x += 2.5f * scale;
        under.rect.y -= 3.5f * scale;
        under.color = Color{0, 0, 0, 0.45f * e.color.a};
        // Icons and thumbs get a stronger shadow, capped at 0.5: an opaque element's 0.45 would
        // become 0.675 and is cut to 0.5.
        if (style.shape != UiShape::Arrow) under.color.a = std::min(0.5f, under.color.a * 1.5f);
        painter_.element(under);
        if (isStickThumb(image)) {
            UiPainter::Element rim = e;
            rim.shape = UiShape::Outline;
            rim.lineWidth = std::max(2.0f, 3 * scale);
            rim.cornerRadius = std::min(e.rect.width, e.rect.height) * 0.5f;
            rim.color = theme.palette.accent;
            painter_.element(rim);
        }
        return;
    }
    // A filled image is the moving part of a bar, so the outline goes to the unfilled image behind
    // it.
    if (image.kind == ImageKind::Filled || !containsWord(image.sprite, {"bar", "health", "meter"})) return;
    // A bar's track: outlined in dark so it reads on any background, glowing amber round a full
    // rage bar.
    const float edge = std::max(2.0f, 2.5f * scale);
    under.rect = {e.rect.x - edge, e.rect.y - edge, e.rect.width + 2 * edge, e.rect.height + 2 * edge};
    under.cornerRadius = e.cornerRadius + edge;
    if (containsWord(image.sprite, {"rage"}) && hasFullFill(image)) {
        const double t = clock().unscaledTime();
        // Swings between 0.35 and 0.85 about once a second, on unscaled time so it continues while
        // the game is paused.
        const float pulse = 0.6f + 0.25f * static_cast<float>(std::sin(t * 6.0));
        UiPainter::Element glow = under;
        glow.color = theme.palette.warning;
        glow.color.a = pulse;
        const float margin = UiTheme::kSkinMargin * scale * 1.5f;
        glow.rect = {under.rect.x - margin, under.rect.y - margin, under.rect.width + 2 * margin, under.rect.height + 2 * margin};
        painter_.sliced(glow, NineSlice::layout(glow.rect, Vec2{UiTheme::kSkinSize}, SpriteAtlas::border(UiTheme::kPanelSprite), scale));
    }
    under.color = theme.palette.outline;
    // The floor of 0.6 keeps the outline visible even when the track itself is nearly transparent.
    under.color.a = std::max(under.color.a * e.color.a, 0.6f);
    painter_.element(under);
}

// Looks at direct children only, and skips hidden fills so that they cannot light the glow.
bool UiRenderer::hasFullFill(const UiImage& track) {
    for (const Transform* child : track.transform().children()) {
        const auto* fill = child->entity().getComponent<UiImage>();
        if (fill && fill->visible() && fill->kind == ImageKind::Filled && fill->fillAmount() >= 1) return true;
    }
    return false;
}

// True when the direct parent holds the stick and names this very rect as its handle; other images
// under the stick do not count.
bool UiRenderer::isStickThumb(const UiImage& image) {
    const Transform* parent = image.transform().parent();
    const auto* stick = parent ? parent->entity().getComponent<VirtualStick>() : nullptr;
    return stick && stick->handle.get() == image.rect();
}

// Takes the element by value: the enlarged rectangle stays local, and drawImage() goes on to place
// icons and labels in the original one.
void UiRenderer::drawSliced(const UiImage& image, UiPainter::Element e) {
    // The skin's shadow margin lies outside the body, so the picture covers a larger rect and the
    // body fills the element's own.
    const float scale = image.rect()->scaleFactor() * (e.rect.width / std::max(1.0f, image.rect()->screenRect().width));
    const float margin = UiTheme::kSkinMargin * scale;
    e.rect = {e.rect.x - margin, e.rect.y - margin, e.rect.width + 2 * margin, e.rect.height + 2 * margin};
    const auto size = SpriteAtlas::size(image.sprite).value_or(Vec2{UiTheme::kSkinSize});
    painter_.sliced(e, NineSlice::layout(e.rect, size, SpriteAtlas::border(image.sprite), scale, image.kind == ImageKind::Tiled));
}

void UiRenderer::drawText(const UiText& text) {
    if (text.text().empty() || !painter_.font().loaded()) return;
    const UiPainter::Element e = elementFor(text);
    // The rectangle already includes the motion but the font size does not, so it is multiplied in
    // here: size 20 at canvas scale 1.5 and motion 0.95 gives 28.5 pixels.
    const float px = static_cast<float>(std::max(1, text.fontSize)) * text.rect()->scaleFactor() * motionFor(text).scale;
    TextLayout::Block block{text.text(), px, text.bold ? FontFace::Bold : FontFace::Regular, text.alignment, e.rect,
                            e.pivot, e.rotation};
    TextLayout::paint(painter_, block, e.color, true);
}

} // namespace sky::app
