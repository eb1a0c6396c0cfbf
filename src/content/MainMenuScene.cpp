#include "content/MainMenuScene.h"

#include "platform/Engine.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLayer.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

namespace content {

void buildMainMenu(sky::Scene& scene) {
    sky::Entity& canvas = sky::UiBuilder::canvas(scene, "MainMenu");
    // A menu: keyboard and gamepad focus start on PLAY.
    auto& menu = canvas.addComponent<sky::UiLayer>();
    sky::UiBuilder::fill(canvas, "Background").addComponent<sky::UiImage>().color = sky::Color{0.08f, 0.1f, 0.18f, 1};
    sky::UiBuilder::text(canvas, "Title", {0, 160}, {900, 120}, "SKYLINE", 96).bold = true;
    sky::UiButton& play = sky::UiBuilder::button(canvas, "PlayButton", {0, -80}, {320, 90}, "PLAY");
    play.onClick.bindFunction([] { sky::engine().loadScene("GamePlay"); });
    menu.firstSelected = sky::Ref<sky::UiSelectable>(&play);
}

} // namespace content
