/*
 * Builds the title screen on one canvas: the skyline backdrop carries the title, tagline and hero
 * figure, while the SplashManage component on the canvas is given the backdrop and then the terms
 * panel.
 */
#include "content/SplashScene.h"

#include "content/FrontendArt.h"
#include "frontend/SplashManage.h"
#include "platform/Entity.h"
#include "platform/Scene.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiTheme.h"

namespace content {

void buildSplash(sky::Scene& scene) {
    const sky::UiTheme& theme = sky::UiTheme::current();
    sky::Entity& canvas = sky::UiBuilder::canvas(scene, "Splash");
    auto& consent = canvas.addComponent<SplashManage>();
    // Must match the name under which registerScenes registers the main menu.
    consent.MainMenuName = "MainMenu";
    sky::Entity& back = buildSkylineBackdrop(canvas, "Background");
    label(back, "Title", {-200, 120}, {760, 150}, "SKYLINE", 132, theme.palette.accent, true);
    label(back, "Tagline", {-200, 20}, {760, 50}, "The city never sleeps. Neither do you.", theme.type.heading, theme.palette.text);
    // The hero on a rooftop ledge.
    sky::UiBuilder::image(back, "Rooftop", {380, -290}, {380, 60}, sky::Color{0.16f, 0.18f, 0.26f, 1}).raycastTarget = false;
    buildHeroFigure(back, "Hero", {380, -70}, 360, {sky::Color{0.78f, 0.10f, 0.14f, 1}, sky::Color{0.10f, 0.22f, 0.55f, 1}, sky::Color{0.06f, 0.06f, 0.08f, 1}});
    consent.Background = &back;
    // Comes last, when the component already has its menu name and background; being built after
    // the backdrop also puts the panel above it.
    buildTermsPanel(canvas, consent);
}

} // namespace content
