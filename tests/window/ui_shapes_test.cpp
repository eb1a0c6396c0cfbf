// How a UI image's sprite name is painted, and the name-word tests the renderer shares.
#include <gtest/gtest.h>

#include <string>

#include "app/gl/NameWords.h"
#include "app/gl/UiRenderer.h"

namespace sky::app {
namespace {

TEST(NameWords, LowerCaseAndWordTestsIgnoreCaseOnlyInTheName) {
    EXPECT_EQ(lower("WebShoot_2 ÄB"), "webshoot_2 \xc3\x84" "b") << "bytes above ASCII pass through unchanged";
    EXPECT_EQ(lower(""), "");

    struct Case {
        const char* name;
        bool found;
    };
    const Case cases[] = {
        {"ArrowNavigator", true}, {"ARROW", true}, {"left_arrow_icon", true}, {"Arow", false}, {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(containsWord(c.name, {"arrow", "pointer"}), c.found) << '"' << c.name << '"';
    EXPECT_FALSE(has("ARROW", {"arrow"})) << "has() expects a lower-case name";
    EXPECT_FALSE(containsWord("arrow", {})) << "no words, no match";
}

TEST(UiSpriteStyle, TheSpriteNameChoosesTheShape) {
    struct Case {
        const char* sprite;
        UiShape shape;
    };
    const Case cases[] = {
        // The content's sprites.
        {"joystick", UiShape::Disc}, {"round_button", UiShape::Disc}, {"arrow", UiShape::Arrow},
        // Every documented word, case aside.
        {"Pointer", UiShape::Arrow}, {"NavigatorIcon", UiShape::Arrow}, {"ring", UiShape::Ring},
        {"ButtonOutline", UiShape::Ring}, {"Circle", UiShape::Disc}, {"knob", UiShape::Disc},
        {"stick_base", UiShape::Disc}, {"dot", UiShape::Disc}, {"ball", UiShape::Disc},
        {"RadialFill", UiShape::Disc}, {"disc", UiShape::Disc}, {"crosshair", UiShape::Crosshair},
        {"AimReticle", UiShape::Crosshair},
        // A crosshair is one even when its name speaks of a ring or a dot.
        {"crosshair_ring", UiShape::Crosshair}, {"reticle_dot", UiShape::Crosshair},
        // An arrow inside a ring is an arrow; a ring around a dot a ring.
        {"arrow_circle", UiShape::Arrow}, {"ring_dot", UiShape::Ring},
        // Anything else is a panel.
        {"panel", UiShape::Panel}, {"UISprite", UiShape::Panel}, {"1", UiShape::Panel},
        // "round" as part of another word is no disc: a background stays a panel.
        {"panel_background", UiShape::Panel},
        // No sprite: a flat rectangle.
        {"", UiShape::Flat},
    };
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<int>(UiRenderer::styleFor(c.sprite).shape), static_cast<int>(c.shape)) << '"' << c.sprite << '"';
}

TEST(UiSpriteStyle, OnlyPanelsHaveRoundedCornersAndFlatHasNone) {
    EXPECT_GT(UiRenderer::styleFor("panel").rounding, 0.0f);
    EXPECT_LE(UiRenderer::styleFor("panel").rounding, 0.5f) << "a fraction of the shorter side";
    for (const char* s : {"", "arrow", "ring", "knob"}) EXPECT_EQ(UiRenderer::styleFor(s).rounding, 0.0f) << '"' << s << '"';
}

TEST(UiSpriteStyle, OneOrTwoLettersOrDigitsAreWrittenOnTheSprite) {
    struct Case {
        const char* sprite;
        const char* label;
    };
    const Case cases[] = {
        {"1", "1"}, {"6", "6"}, {"A", "A"}, {"12", "12"}, {"", ""}, {"123", ""}, {"1.", ""}, {" 1", ""}, {"-", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(UiRenderer::styleFor(c.sprite).label, c.label) << '"' << c.sprite << '"';
}

} // namespace
} // namespace sky::app
