/*
 * Builds the menu screens under one canvas: the start menu, the level selection, the exit prompt
 * and the terms panel. Each script component is added before the widgets that refer to it, so the
 * buttons can bind to it and the builders can fill its fields. The level list and the carousel are
 * filled in level order from one card table, so an index picks out the same level in the cards,
 * the locks and the descriptions. PLAY swaps the start menu for the level selection, which is kept
 * inactive until then.
 */
#include "content/MainMenuScene.h"

#include <array>
#include <string>

#include "content/FrontendArt.h"
#include "frontend/AutoScrollVertical.h"
#include "frontend/LevelSelectionScript.h"
#include "frontend/LevelTweenManager.h"
#include "frontend/MainMenuScript.h"
#include "frontend/SplashManage.h"
#include "platform/Entity.h"
#include "platform/Scene.h"
#include "platform/audio/SoundClip.h"
#include "platform/audio/SoundSource.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLayer.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiScrollView.h"
#include "platform/ui/UiText.h"
#include "platform/ui/UiTheme.h"

namespace content {

namespace {

using sky::Color;
using sky::Entity;
using sky::Ref;
using sky::UiBuilder;
using sky::Vec2;

// Sizes the card table, the list's height and both build loops. A higher count without a new card
// still compiles, but the extra card's text pointers are null and adding them to a string is
// undefined. The last index is also the one that gets the pair of heroes.
constexpr int kLevels = 5;

// The texts are bare pointers to string literals, so a card can be copied or kept without owning
// anything.
struct LevelCard {
    const char* name;
    const char* mission;
    const char* hero;
    const char* heroText;
    HeroLook look;
};

// One per level index; the names and missions are the gameplay scene's.
const std::array<LevelCard, kLevels>& cards() {
    // Built on the first call and kept for the program's life, so references into it stay valid.
    static const std::array<LevelCard, kLevels> kCards{{
        {"Downtown Streets", "Follow the arrow to the corner and take down 3 thugs.", "SKYLINE",
         "Red and blue, swinging since the first night. Fists and webs.",
         {{0.78f, 0.10f, 0.14f, 1}, {0.10f, 0.22f, 0.55f, 1}, {0.06f, 0.06f, 0.08f, 1}}},
        {"Bank Robbery", "Web up and arrest 2 robbers.", "NIGHT WEAVER", "Black suit, silent webs: catches robbers alive.",
         {{0.12f, 0.12f, 0.15f, 1}, {0.45f, 0.47f, 0.52f, 1}, {0.95f, 0.95f, 0.97f, 1}}},
        {"The Docks", "Defeat 2 gunmen and capture their boss before he gets away.", "HARBOUR HAWK",
         "Armoured against gunfire on the container yard.", {{0.16f, 0.42f, 0.30f, 1}, {0.80f, 0.62f, 0.18f, 1}, {0.80f, 0.62f, 0.18f, 1}}},
        {"Rooftop Run", "Reach all 3 rooftops before time runs out.", "SKY DASH", "The fastest swing in the city, roof to roof.",
         {{0.05f, 0.55f, 0.62f, 1}, {0.95f, 0.95f, 0.97f, 1}, {1.0f, 0.72f, 0.12f, 1}}},
        {"Harbour Ambush",
         "The gang holds the quay: 4 thugs, 2 brawlers, 4 bosses and a fighter who turns brute. Take down all 11.",
         "SKYLINE & NOVA",
         "Two heroes against the bosses of the harbour.", {{0.78f, 0.10f, 0.14f, 1}, {0.10f, 0.22f, 0.55f, 1}, {0.06f, 0.06f, 0.08f, 1}}},
    }};
    return kCards;
}
// The second hero at the last position.
constexpr HeroLook kNova{{0.95f, 0.95f, 0.97f, 1}, {0.55f, 0.15f, 0.60f, 1}, {0.55f, 0.15f, 0.60f, 1}};

// Layers take their first focus as a reference to the base selectable type, and this does the
// upcast from a button in one place.
Ref<sky::UiSelectable> selectable(sky::UiButton& b) { return Ref<sky::UiSelectable>(&b); }

// The level list: one entry per level in a scroll view that keeps the focused entry in view, each
// with its lock overlay.
void buildLevelList(Entity& panel, LevelSelectionScript& selection) {
    // Expects an empty lvl_locks: entries are appended, so a second run on the same script would
    // push the new locks past the level indices.
    const sky::UiTheme& theme = sky::UiTheme::current();
    label(panel, "ListTitle", {-440, 225}, {320, 40}, "LEVELS", theme.type.heading, theme.palette.accent, true);
    Entity& view = UiBuilder::element(panel, "LevelList", {-440, -5}, {330, 390});
    // The content is taller than the view, 592 against 390, so entries scrolled out would
    // otherwise draw over the rest of the panel.
    view.getComponent<sky::UiRect>()->clipsChildren = true;
    auto& viewImage = view.addComponent<sky::UiImage>();
    viewImage.color = theme.palette.panel;
    viewImage.sprite = std::string(sky::UiTheme::kPlateSprite);
    viewImage.kind = sky::ImageKind::Sliced;
    constexpr float kEntry = 104, kGap = 12;
    // Five entries of 104 with a gap of 12 after each, plus one gap above the first, give 5 * 116
    // + 12 = 592.
    Entity& content = UiBuilder::element(view, "Content", {0, 0}, {330, kLevels * (kEntry + kGap) + kGap});
    auto& contentRect = *content.getComponent<sky::UiRect>();
    // Pinned to the viewport's top.
    contentRect.pin({0.5f, 1}, {0, 0}, contentRect.sizeDelta);
    // With the pivot on the top edge too, the content hangs down from the viewport's top, whatever
    // its height.
    contentRect.pivot = {0.5f, 1};
    auto& scroll = view.addComponent<sky::UiScrollView>();
    scroll.content = &contentRect;
    scroll.setVerticalNormalizedPosition(1);
    // It gets the same scroll view and content rect as the scrolling itself, so both work on one
    // list.
    auto& follow = view.addComponent<AutoScrollVertical>();
    follow.sr = &scroll;
    follow.contentRect = &contentRect;
    for (int i = 0; i < kLevels; ++i) {
        // Works down from the top edge, then adds half the height because entries are placed from
        // the content's centre. Level 1 gets -12 - 52 + 296 = 232, so its top is at 284, one gap
        // below the edge at 296; level 5 gets -232, one gap above the bottom.
        const float y = -kGap - kEntry * 0.5f - i * (kEntry + kGap) + contentRect.sizeDelta.y * 0.5f;
        sky::UiButton& entry = UiBuilder::button(content, "LevelButton" + std::to_string(i + 1), {0, y}, {300, kEntry},
                                                 std::to_string(i + 1) + "  " + cards()[static_cast<size_t>(i)].name);
        entry.entity().getComponent<sky::UiImage>()->color = theme.palette.panelRaised;
        // Fetched before the lock overlay is added under the entry, so the search cannot return
        // the LOCKED text instead of the caption. The result is used unchecked, so the button must
        // have a text child.
        entry.entity().getComponentInChildren<sky::UiText>(true)->fontSize = 22;
        // The index is captured by value, so each entry keeps its own level after the loop moves
        // on. The script is held as a Ref and tested on click.
        entry.onClick.bindFunction([ref = Ref<LevelSelectionScript>(&selection), i] {
            if (ref) ref->SelectLevel(i);
        });
        // The overlay lets the click through to the entry, which ignores a locked level.
        sky::UiImage& lock = UiBuilder::image(entry.entity(), "Lock", {0, 0}, {300, kEntry}, Color{0.02f, 0.03f, 0.05f, 0.72f});
        lock.sprite = std::string(sky::UiTheme::kButtonSprite);
        lock.kind = sky::ImageKind::Sliced;
        lock.raycastTarget = false;
        label(lock.entity(), "LockText", {0, -34}, {280, 26}, "LOCKED", 18, theme.palette.warning, true);
        // Locks start hidden and are appended in level order, so lvl_locks[i] covers level i;
        // showing them is left to the selection script.
        lock.entity().setActive(false);
        selection.lvl_locks.emplace_back(&lock.entity());
    }
}

// The carousel: a figure, the level's and the hero's descriptions per position, arrows, the lock
// badge and PLAY.
void buildCarousel(Entity& panel, LevelSelectionScript& selection, LevelTweenManager& carousel) {
    // The panel must already have its UiLayer, which is fetched at the end and used unchecked. The
    // lists on both scripts are appended to, so they must be empty at the start.
    const sky::UiTheme& theme = sky::UiTheme::current();
    // The stage spans x from -250 to 570 and the level list ends at -275, which leaves 25 units
    // between them. Widening either one means moving the other.
    Entity& stage = UiBuilder::element(panel, "Carousel", {160, 0}, {820, 480});
    UiBuilder::panel(stage, "Panel", {0, 0}, {820, 480});
    // A pool of light the figures stand in, so dark suits read on the charcoal panel.
    sky::UiImage& spot = UiBuilder::image(stage, "Spotlight", {-190, 10}, {360, 360}, Color{0.0f, 0.45f, 0.48f, 0.35f});
    spot.sprite = "disc";
    spot.raycastTarget = false;
    for (int i = 0; i < kLevels; ++i) {
        const LevelCard& c = cards()[static_cast<size_t>(i)];
        // The last position shows two figures, so its first hero is shifted 50 to the left and
        // drawn smaller, 300 instead of 340, to make room for the second.
        const bool pair = i == kLevels - 1;
        Entity& hero = buildHeroFigure(stage, "Hero" + std::to_string(i + 1), {pair ? -250.0f : -200.0f, -10}, pair ? 300.0f : 340.0f, c.look);
        // Only position 0 starts visible, here and for both descriptions below, so the carousel
        // opens on level 1 with nothing overlapping.
        hero.setActive(i == 0);
        carousel.HerosModels.emplace_back(&hero);
        Entity& desc = UiBuilder::element(stage, "level" + std::to_string(i + 1), {120, 110}, {400, 180});
        label(desc, "Number", {0, 65}, {400, 36}, "LEVEL " + std::to_string(i + 1), theme.type.small, theme.palette.textMuted, true);
        label(desc, "Name", {0, 25}, {400, 50}, c.name, theme.type.title - 6, theme.palette.text, true);
        label(desc, "Mission", {0, -50}, {400, 90}, c.mission, 24, theme.palette.text);
        desc.setActive(i == 0);
        // Both scripts hold this same entity, and the carousel holds it again in UnlockLevels
        // below. Switching it through one list therefore changes what the others see.
        carousel.lvl_Desc.emplace_back(&desc);
        selection.lvl_Desc.emplace_back(&desc);
        Entity& heroDesc = UiBuilder::element(stage, "HeroDesc" + std::to_string(i + 1), {120, -45}, {400, 110});
        label(heroDesc, "HeroName", {0, 30}, {400, 36}, c.hero, theme.type.heading, theme.palette.accent, true);
        label(heroDesc, "HeroText", {0, -15}, {400, 60}, c.heroText, theme.type.small, theme.palette.textMuted);
        heroDesc.setActive(i == 0);
        carousel.Heros_Desc.emplace_back(&heroDesc);
        carousel.UnlockLevels.emplace_back(&desc);
    }
    // Appended after the loop, so the second hero is HerosModels[5], one past the last level
    // index. That list has six entries while the description lists have five; a loop over levels
    // must not take its bounds from it.
    Entity& nova = buildHeroFigure(stage, "Hero6", {-120, -20}, 280, kNova);
    nova.setActive(false);
    carousel.HerosModels.emplace_back(&nova);

    sky::UiButton& back = UiBuilder::button(stage, "BackwardButton", {-370, 0}, {64, 120}, "<");
    back.onClick.bind(carousel, &LevelTweenManager::PreviousLevel);
    // The carousel opens at the first position, where there is nothing to go back to, so only the
    // forward arrow starts visible.
    back.entity().setActive(false);
    carousel.backwardBtn = &back.entity();
    sky::UiButton& forward = UiBuilder::button(stage, "ForwardButton", {370, 0}, {64, 120}, ">");
    forward.onClick.bind(carousel, &LevelTweenManager::NextLevel);
    carousel.forwardBtn = &forward.entity();

    Entity& badge = UiBuilder::image(stage, "Locked", {120, -118}, {400, 50}, theme.palette.panelRaised).entity();
    auto* badgeImage = badge.getComponent<sky::UiImage>();
    badgeImage->sprite = std::string(sky::UiTheme::kPlateSprite);
    badgeImage->kind = sky::ImageKind::Sliced;
    badgeImage->raycastTarget = false;
    label(badge, "LockedText", {0, 0}, {380, 44}, "LOCKED: finish the level before it", 22, theme.palette.warning, true);
    // Hidden at first while PLAY is visible, which suits the opening position. The carousel gets
    // both entities so that it can switch them.
    badge.setActive(false);
    carousel.locked = &badge;
    sky::UiButton& play = UiBuilder::button(stage, "PlayLevelButton", {120, -195}, {300, 76}, "PLAY");
    play.onClick.bind(selection, &LevelSelectionScript::PlayBtnPressed);
    carousel.playBtn = &play.entity();
    // Focus opens on PLAY, so a pad or keyboard player can start the shown level without moving.
    panel.getComponent<sky::UiLayer>()->firstSelected = selectable(play);
}

// The layer and both scripts go on the panel before the list and carousel are built, because those
// builders write into them. The menu is passed in so that the selection script knows which entity
// BACK returns to.
Entity& buildLevelSelection(Entity& canvas, Entity& menu) {
    const sky::UiTheme& theme = sky::UiTheme::current();
    Entity& panel = UiBuilder::fill(canvas, "LevelSelection");
    auto& layer = panel.addComponent<sky::UiLayer>();
    auto& shade = panel.addComponent<sky::UiImage>();
    shade.color = Color{0.02f, 0.03f, 0.06f, 0.55f};
    label(panel, "Title", {120, 300}, {900, 70}, "CHOOSE YOUR MISSION", theme.type.title, theme.palette.text, true);
    auto& selection = panel.addComponent<LevelSelectionScript>();
    auto& carousel = panel.addComponent<LevelTweenManager>();
    selection.MM = &menu;
    sky::UiButton& backButton = UiBuilder::button(panel, "BackButton", {-500, 300}, {200, 64}, "BACK");
    backButton.onClick.bind(selection, &LevelSelectionScript::BackToMM);
    // The back key gives the same answer as the BACK button, through the same handler.
    layer.cancelButton = Ref<sky::UiButton>(&backButton);
    buildLevelList(panel, selection);
    buildCarousel(panel, selection, carousel);

    // A fully opaque cover over the whole panel, kept off and handed to the selection script,
    // which is also the one bound to PLAY.
    Entity& loading = UiBuilder::fill(panel, "Loading");
    loading.addComponent<sky::UiImage>().color = Color{0.02f, 0.02f, 0.05f, 1};
    label(loading, "LoadingText", {0, 0}, {600, 80}, "LOADING...", 40, theme.palette.text, true);
    loading.setActive(false);
    selection.Loading = &loading;
    // Switched off last, once the children are in place; the main menu's PLAY handler turns it on.
    panel.setActive(false);
    return panel;
}

// The dialog must come with its own UiLayer, as the pointer is used unchecked below. Both answers
// go to the main menu's script, and the caller stores the returned entity there as ExitBG.
Entity& buildExitPrompt(Entity& canvas, MainMenuScript& script) {
    Entity& exit = buildMenuDialog(canvas, "ExitBG", "EXIT SKYLINE?", {640, 380});
    label(exit, "Question", {0, 40}, {560, 60}, "The city will wait for you.", sky::UiTheme::current().type.body,
          sky::UiTheme::current().palette.textMuted);
    sky::UiButton& yes = UiBuilder::button(exit, "YesButton", {-140, -90}, {240, 76}, "YES, EXIT");
    yes.onClick.bind(script, &MainMenuScript::Yes_Exit_Button);
    sky::UiButton& no = UiBuilder::button(exit, "NoButton", {140, -90}, {240, 76}, "NO, STAY");
    no.onClick.bind(script, &MainMenuScript::No_Exit_Button);
    auto* layer = exit.getComponent<sky::UiLayer>();
    // Staying is the safe answer: it has the focus, and the back key gives it.
    layer->firstSelected = selectable(no);
    layer->cancelButton = Ref<sky::UiButton>(&no);
    return exit;
}

} // namespace

// The start menu comes before the level selection, which needs it for BACK, and the selection
// before PLAY's swap handler, which captures it.
void buildMainMenu(sky::Scene& scene) {
    const sky::UiTheme& theme = sky::UiTheme::current();
    Entity& canvas = UiBuilder::canvas(scene, "MainMenu");
    // The click sound of every menu button, on the root of the menu.
    canvas.addComponent<sky::SoundSource>().clip = sky::SoundClip::make("ButtonClick", 0.15f);
    // Sits on the canvas and not on MM, so it stays on an active entity when PLAY switches MM off.
    auto& consent = canvas.addComponent<SplashManage>();
    consent.MainMenuName = "MainMenu";
    buildSkylineBackdrop(canvas, "Background");

    Entity& menu = UiBuilder::fill(canvas, "MM");
    auto& menuLayer = menu.addComponent<sky::UiLayer>();
    menuLayer.animate = false;
    auto& script = menu.addComponent<MainMenuScript>();
    label(menu, "Title", {-220, 215}, {700, 130}, "SKYLINE", 112, theme.palette.accent, true);
    label(menu, "Tagline", {-220, 130}, {700, 44}, "Five nights. One city. Your webs.", theme.type.heading, theme.palette.text);
    sky::UiBuilder::image(menu, "Rooftop", {400, -280}, {420, 60}, Color{0.16f, 0.18f, 0.26f, 1}).raycastTarget = false;
    // Takes the first card's look, so the menu shows the same suit as level 1 in the carousel.
    buildHeroFigure(menu, "Hero", {400, -50}, 400, cards()[0].look);
    sky::UiButton& play = UiBuilder::button(menu, "PlayButton", {-220, 20}, {380, 92}, "PLAY");
    play.entity().getComponentInChildren<sky::UiText>(true)->fontSize = 40;
    sky::UiButton& combo = UiBuilder::button(menu, "ComboButton", {-220, -85}, {380, 76}, "COMBO SETTINGS");
    combo.onClick.bind(script, &MainMenuScript::ComboSettingBtnPress);
    sky::UiButton& more = UiBuilder::button(menu, "MoreGamesButton", {-220, -175}, {380, 76}, "MORE GAMES");
    more.onClick.bind(script, &MainMenuScript::MoreApps);
    // This position is only a starting value: the corner pin below replaces it. Pinned, the
    // button's centre is 100 in and 45 down from the corner, which leaves margins of 10 and 17.
    sky::UiButton& privacy = UiBuilder::button(menu, "PrivacyButton", {-540, 315}, {180, 56}, "PRIVACY");
    privacy.entity().getComponent<sky::UiImage>()->color = theme.palette.panelRaised;
    privacy.entity().getComponentInChildren<sky::UiText>(true)->fontSize = theme.type.small;
    // In the top-left corner on every shape of screen.
    privacy.entity().getComponent<sky::UiRect>()->pin({0, 1}, {100, -45}, {180, 56});
    // Starts hidden; the consent script receives it and can show it.
    privacy.entity().setActive(false);
    consent.PrivacyButton = &privacy.entity();
    label(menu, "Hint", {-220, -245}, {600, 30}, "Esc: exit", theme.type.small, theme.palette.textMuted);
    menuLayer.firstSelected = selectable(play);

    Entity& selection = buildLevelSelection(canvas, menu);
    script.LevelSelection = &selection;
    // PLAY: its advert, then the level selection in place of the menu.
    play.onClick.bind(script, &MainMenuScript::Play);
    // Second handler on the same click. Both entities are held as Refs and tested separately, so a
    // missing one does not stop the other from being switched.
    play.onClick.bindFunction([sel = Ref<Entity>(&selection), mm = Ref<Entity>(&menu)] {
        if (sel) sel->setActive(true);
        if (mm) mm->setActive(false);
    });
    script.ExitBG = &buildExitPrompt(canvas, script);
    Entity& terms = buildTermsPanel(canvas, consent);
    script.ConsentPanel = &terms;
    // Reopens the same terms panel that the menu script holds as ConsentPanel, so there is only
    // one copy to keep up to date.
    privacy.onClick.bindFunction([t = Ref<Entity>(&terms)] {
        if (t) t->setActive(true);
    });
}

} // namespace content
