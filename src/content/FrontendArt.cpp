/*
 * Draws the front end's pictures and dialogs out of plain UI images and text, with no artwork made
 * for the purpose. The skyline and the hero figure are stacks of coloured shapes, added from back
 * to front and closed to the pointer. Dialogs share one hidden, dimmed frame, and the privacy
 * panel fills such a frame and connects its answers to the consent object.
 */
#include "content/FrontendArt.h"

#include "frontend/SplashManage.h"
#include "platform/Entity.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLayer.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "platform/ui/UiTheme.h"

namespace content {

using sky::Color;
using sky::Entity;
using sky::UiBuilder;
using sky::Vec2;

namespace {

// A decorative piece that lets the pointer through to whatever lies behind it. Degrees turn it
// about the z axis, and zero leaves the rotation untouched.
sky::UiImage& shape(Entity& parent, const std::string& name, Vec2 position, Vec2 size, Color color, const char* sprite = "",
                    float degrees = 0) {
    sky::UiImage& img = UiBuilder::image(parent, name, position, size, color);
    img.sprite = sprite;
    img.raycastTarget = false;
    if (degrees != 0) img.entity().transform().setLocalEulerAngles({0, 0, degrees});
    return img;
}

} // namespace

void label(Entity& parent, const std::string& name, Vec2 position, Vec2 size, const std::string& text, int fontSize, Color color,
           bool bold) {
    sky::UiText& t = UiBuilder::text(parent, name, position, size, text, fontSize);
    t.raycastTarget = false;
    t.color = color;
    t.bold = bold;
}

// Everything is placed by fixed tables and arithmetic, so two calls give the same picture. Haze
// and towers are pinned to the bottom edge, while the moon keeps its offset from the centre.
Entity& buildSkylineBackdrop(Entity& canvas, const std::string& name) {
    Entity& back = UiBuilder::fill(canvas, name);
    auto& sky = back.addComponent<sky::UiImage>();
    sky.color = Color{0.05f, 0.07f, 0.14f, 1};
    sky.raycastTarget = false;
    // A lighter band of haze over the rooftops.
    shape(back, "Haze", {0, -120}, {2400, 260}, Color{0.09f, 0.12f, 0.22f, 1}).entity().getComponent<sky::UiRect>()->pin(
        {0.5f, 0}, {0, 110}, {2400, 260});
    shape(back, "Moon", {430, 220}, {120, 120}, Color{0.93f, 0.91f, 0.80f, 1}, "disc");
    struct Tower {
        // x is the tower's centre measured from the middle of the row, not its left edge.
        float x, width, height;
    };
    // Across the widest screens the canvas grows to, back row first.
    static constexpr Tower kTowers[] = {{-1100, 160, 250}, {-940, 120, 330}, {-800, 150, 210}, {-660, 110, 300}, {-540, 140, 190},
                                        {-410, 120, 270},  {-280, 150, 160}, {-140, 110, 240}, {-10, 160, 200},  {140, 120, 290},
                                        {270, 140, 170},   {420, 120, 250},  {560, 150, 330},  {700, 120, 220},  {840, 150, 280},
                                        {1000, 130, 200},  {1140, 160, 260}};
    // Standing on the screen's bottom edge whatever its shape.
    Entity& towers = UiBuilder::element(back, "Towers", {0, 0}, {2400, 600});
    towers.getComponent<sky::UiRect>()->pin({0.5f, 0}, {0, 0}, {2400, 600});
    int n = 0;
    for (const Tower& t : kTowers) {
        const std::string id = "Tower" + std::to_string(++n);
        // The bottom of the 600-high container, measured from its centre. A tower 250 high is
        // centred at -300 + 125 = -175 and so spans -300 to -50.
        const float base = -300;
        auto& body = shape(towers, id, {t.x, base + t.height * 0.5f}, {t.width, t.height}, Color{0.10f, 0.12f, 0.19f, 1});
        // A few lit windows, in a fixed pattern so every picture is the same.
        for (int row = 0; row < static_cast<int>(t.height / 60); ++row)
            for (int col = 0; col < 2; ++col) {
                // row * 3 never changes the remainder, so a whole column is dark or lit: tower 1
                // keeps both columns, tower 2 loses the right one, tower 3 the left, and then it
                // repeats.
                if ((n + row * 3 + col) % 3 == 0) continue;
                // Rows start 30 below the roof and step down by 38. A tower 250 high gets 250 / 60
                // = 4 rows, at 95, 57, 19 and -19 from its centre.
                shape(body.entity(), "Window" + std::to_string(row * 2 + col), {(col - 0.5f) * t.width * 0.45f, t.height * 0.5f - 30 - row * 38},
                      {14, 18}, Color{1.0f, 0.80f, 0.40f, 0.75f});
            }
    }
    return back;
}

// The figure's box is three quarters as wide as it is high. The look supplies suit, trim and
// emblem colours; eyes, brow and shadow are the same for every hero.
Entity& buildHeroFigure(Entity& parent, const std::string& name, Vec2 position, float height, const HeroLook& look) {
    Entity& fig = UiBuilder::element(parent, name, position, {height * 0.75f, height});
    // Laid out for 330 units and scaled to the height asked for.
    const float s = height / 330.0f;
    // Scales position and size alike but not the angle, so proportions hold: at height 165 the
    // scale is 0.5 and the torso becomes 59 by 70.
    const auto part = [&](const std::string& n, Vec2 p, Vec2 size, Color c, const char* sprite, float degrees = 0) {
        shape(fig, n, p * s, size * s, c, sprite, degrees);
    };
    const Color dark{0.06f, 0.06f, 0.08f, 1};
    part("Shadow", {0, -158}, {170, 26}, Color{0, 0, 0, 0.45f}, "disc");
    part("LegLeft", {-24, -92}, {38, 128}, look.suit, "limb", -3);
    part("LegRight", {24, -92}, {38, 128}, look.suit, "limb", 3);
    part("BootLeft", {-26, -150}, {44, 22}, look.trim, "limb");
    part("BootRight", {26, -150}, {44, 22}, look.trim, "limb");
    part("ArmLeft", {-76, 12}, {32, 124}, look.suit, "limb", -14);
    part("ArmRight", {76, 12}, {32, 124}, look.suit, "limb", 14);
    part("HandLeft", {-90, -52}, {30, 30}, look.trim, "disc");
    part("HandRight", {90, -52}, {30, 30}, look.trim, "disc");
    // Added after the limbs and overlapping them: the legs reach up to -28 while the torso goes
    // down to -58, so no gap shows at the hips. The belt then crosses that overlap.
    part("Torso", {0, 12}, {118, 140}, look.suit, "limb");
    part("Belt", {0, -48}, {118, 18}, look.trim, "limb");
    part("Emblem", {0, 34}, {46, 46}, look.emblem, "disc");
    part("Head", {0, 118}, {80, 86}, look.suit, "disc");
    part("EyeLeft", {-17, 122}, {26, 14}, Color{0.96f, 0.97f, 1.0f, 1}, "limb", 16);
    part("EyeRight", {17, 122}, {26, 14}, Color{0.96f, 0.97f, 1.0f, 1}, "limb", -16);
    part("Brow", {0, 140}, {56, 8}, dark, "limb");
    return fig;
}

// The frame that dialogs start from: a full-screen dimmer with its own layer and a centred panel.
// Callers add content to the returned entity, not to the panel, so positions count from the
// screen's centre.
Entity& buildMenuDialog(Entity& canvas, const std::string& name, const std::string& title, Vec2 panelSize) {
    const sky::UiTheme& theme = sky::UiTheme::current();
    Entity& d = UiBuilder::fill(canvas, name);
    d.addComponent<sky::UiLayer>();
    d.addComponent<sky::UiImage>().color = theme.palette.dimmer;
    UiBuilder::panel(d, "Panel", {0, 0}, panelSize);
    // Hung from the panel's top edge: a panel 480 high puts the title at 240 - 60 = 180.
    label(d, "Title", {0, panelSize.y * 0.5f - 60}, {panelSize.x - 60, 70}, title, theme.type.title, theme.palette.text, true);
    // Returned inactive, so content can be added unseen and the caller has to activate it.
    d.setActive(false);
    return d;
}

// The consent object must outlive the panel's buttons, which call it directly.
Entity& buildTermsPanel(Entity& canvas, SplashManage& consent) {
    const sky::UiTheme& theme = sky::UiTheme::current();
    Entity& terms = buildMenuDialog(canvas, "TermsPanel", "YOUR PRIVACY", {860, 480});
    label(terms, "Heading", {0, 110}, {760, 40}, "Adverts keep Skyline free to play", theme.type.heading, theme.palette.accent);
    label(terms, "Body", {0, 10}, {760, 150},
          "May our advertising partner use data from this device to choose the adverts you see? "
          "Either way you get the whole game. You can change your answer any time with PRIVACY in the main menu.",
          24, theme.palette.text);
    sky::UiButton& yes = UiBuilder::button(terms, "YesButton", {-180, -150}, {320, 76}, "YES, I AGREE");
    yes.onClick.bind(consent, &SplashManage::OnClickYes);
    sky::UiButton& no = UiBuilder::button(terms, "NoButton", {180, -150}, {320, 76}, "NO, THANKS");
    no.onClick.bind(consent, &SplashManage::OnClickNo);
    // Uses the layer that buildMenuDialog added, so the focus starts on the first answer.
    terms.getComponent<sky::UiLayer>()->firstSelected = sky::Ref<sky::UiSelectable>(&yes);
    // Hands over the panel still hidden; nothing here shows it.
    consent.TermsPanel = &terms;
    return terms;
}

} // namespace content
