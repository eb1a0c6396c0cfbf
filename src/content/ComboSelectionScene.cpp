/*
 * Builds the combo-arrangement screen for two settings, its own scene and an overlay inside a
 * level, from one shared routine. That routine creates the preview stage, the canvas and a
 * MoveSelectionManager, then passes the manager to the icon, slot and message builders, which
 * store references to their widgets in it. Clicks and buttons then run back into the manager's
 * methods. The level version also looks up the hero and the HUD by name and adds the button that
 * opens the screen. The preview's animator is derived from the hero's own, so its move names and
 * lengths follow his.
 */
#include "content/ComboSelectionScene.h"

#include <array>
#include <string>

#include "combat/AnimateCombo.h"
#include "combat/DragMe.h"
#include "combat/DropMe.h"
#include "combat/GenericMoveManager.h"
#include "combat/MoveSelectionManager.h"
#include "content/HeroAnimator.h"
#include "content/HeroPrefab.h"
#include "level/GameManager.h"
#include "platform/Scene.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/HumanBone.h"
#include "platform/render/LightSource.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/RenderMaterial.h"
#include "platform/render/ViewCamera.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLayer.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "platform/ui/UiTheme.h"

namespace content {

namespace {

using sky::Color;
using sky::Entity;
using sky::UiBuilder;
using sky::Vec2;
using sky::Vec3;

// The rows are centred with 1.5 for four slots and 2.5 for six moves, which is (count - 1) / 2.
// Changing a count means changing those offsets and the tables below as well.
constexpr int kSlots = 4;
constexpr int kMoves = 6;
// The screen's panel sits right of centre; the preview character stands in the space on its left.
constexpr float kPanelX = 250;

struct MoveLook {
    const char* label;
    Color color;
};
// The position in this table is the move's number less one: entry 0 labels and colours the icon
// named "1", so reordering entries would put the wrong label on a move.
constexpr std::array<MoveLook, kMoves> kMoveLooks{{{"R PUNCH", {0.95f, 0.42f, 0.32f, 1}},
                                                   {"L PUNCH", {0.98f, 0.62f, 0.25f, 1}},
                                                   {"R KICK", {0.35f, 0.72f, 0.98f, 1}},
                                                   {"L KICK", {0.45f, 0.55f, 1.0f, 1}},
                                                   {"UPPERCUT", {0.85f, 0.4f, 0.85f, 1}},
                                                   {"SPIN KICK", {0.3f, 0.85f, 0.55f, 1}}}};
constexpr std::array<const char*, kSlots> kOrder{"FIRST", "SECOND", "THIRD", "FOURTH"};

// Carries the differences between the two uses: isGameplay decides the camera's depth or tag, the
// preview hero's tag and the paused line, while stage is the world position of the preview.
struct ScreenSetup {
    bool isGameplay = false;
    Vec3 stage{0};
};

// Centred text that ignores the pointer, so a caption on an icon or a slot doesn't take the click
// or drag meant for the image under it.
sky::UiText& label(Entity& parent, const std::string& name, Vec2 at, Vec2 size, const std::string& text, int fontSize,
                   Color color, bool bold = false) {
    sky::UiText& t = UiBuilder::text(parent, name, at, size, text, fontSize);
    t.raycastTarget = false;
    t.alignment = sky::TextAlignment::MiddleCenter;
    t.color = color;
    t.bold = bold;
    return t;
}

// Makes a new material on each call, so recolouring one object leaves the others as they were.
std::shared_ptr<sky::RenderMaterial> material(const char* name, Color color) {
    auto m = std::make_shared<sky::RenderMaterial>(name);
    m->setColor(color);
    return m;
}

// The stand-in hero on a small floor, and the camera that frames him on the left of the screen.
Entity& buildStage(sky::Scene& scene, Entity& root, const ScreenSetup& setup) {
    Entity& stage = scene.createEntity("PreviewStage", &root.transform());
    stage.transform().setPosition(setup.stage);
    Entity& floor = scene.createEntity("PreviewFloor", &stage.transform());
    // Half the floor's 0.2 thickness below the stage, which puts its top face level with the
    // hero's feet.
    floor.transform().setPosition(setup.stage + Vec3(0, -0.1f, 0));
    floor.transform().setLocalScale({3, 0.2f, 3});
    floor.addComponent<sky::MeshDrawer>(sky::MeshKind::Box, material("PreviewFloorTile", Color{0.3f, 0.33f, 0.38f, 1}));

    Entity& camera = scene.createEntity("PreviewCamera", &stage.transform());
    // Eye and target share x = -1.6, so the view runs straight along z and the hero, at x = 0,
    // stands 1.6 units off its centre, clear of the panel.
    camera.transform().setPosition(setup.stage + Vec3(-1.6f, 1.35f, 3.6f));
    camera.transform().lookAt(setup.stage + Vec3(-1.6f, 1.0f, 0));
    auto& view = camera.addComponent<sky::ViewCamera>();
    view.background = Color{0.1f, 0.14f, 0.2f, 1};
    // Inside a level it cuts in over the follow camera (and the rage camera) while the screen is up.
    if (setup.isGameplay) view.depth = 20;
    else camera.tag = sky::ViewCamera::kMainTag;

    Entity& hero = scene.createEntity("PreviewHero", &stage.transform());
    // On its own screen he is the hero and wears the suit; inside a level the tag stays the real
    // hero's, whom the enemies look for.
    if (!setup.isGameplay) hero.tag = "Player";
    hero.transform().setPosition(setup.stage);
    hero.transform().setEulerAngles({0, -25, 0});
    auto& animator = hero.addComponent<sky::Animator>(comboPreviewAnimator());
    // It plays on while the level behind the screen is frozen; its "id" shows in the trace.
    animator.updateInRealTime = true;
    animator.traced = true;
    sky::createDefaultRig(hero);
    sky::RenderMaterial& suit = addBodyDrawer(hero, HeroLook::suit, "PreviewSuit");
    // The drawer's main colour is the suit's; these named properties add the parts that a single
    // colour can't give.
    suit.setColor("_SecondColor", HeroLook::suitDark);
    suit.setColor("_PanelColor", HeroLook::panel);
    suit.setColor("_EmblemColor", HeroLook::emblem);
    return hero;
}

// The button goes on the image's own entity, beside any drag or drop component there, so one tile
// answers both to dragging and to clicking or Return.
sky::UiButton& clickable(sky::UiImage& image) {
    auto& b = image.entity().addComponent<sky::UiButton>();
    b.targetGraphic = sky::Ref<sky::UiGraphic>(&image);
    return b;
}

// Lays the six tiles out in a row 110 apart round the panel's centre: the first at x = 250 - 2.5 *
// 110 = -25, the last at 525. Each tile can be dragged, or picked up with a click.
void buildIcons(Entity& ui, MoveSelectionManager& manager, sky::UiLayer& layer) {
    const sky::UiTheme& theme = sky::UiTheme::current();
    label(ui, "MovesHeading", {kPanelX, 222}, {640, 32}, "MOVES  -  drag one onto a slot", theme.type.heading, theme.palette.accent);
    // The handlers hold references and test them when clicked, so a press with either one empty
    // does nothing.
    sky::Ref<MoveSelectionManager> screen(&manager);
    for (int i = 0; i < kMoves; ++i) {
        const std::string name = std::to_string(i + 1);
        sky::UiImage& icon = UiBuilder::image(ui, name, {kPanelX + (static_cast<float>(i) - 2.5f) * 110, 150}, {92, 92},
                                              kMoveLooks[static_cast<size_t>(i)].color);
        // The sprite's name is the move's number; the renderer writes it on the tile.
        icon.sprite = name;
        auto& drag = icon.entity().addComponent<DragMe>();
        drag.dragOnSurfaces = false;
        sky::Ref<DragMe> self(&drag);
        // The way in without dragging: PickUp takes the move here, and PutDown on a slot's click
        // completes it.
        clickable(icon).onClick.bindFunction([screen, self] {
            if (screen && self) screen->PickUp(*self);
        });
        label(icon.entity(), "Label", {0, -62}, {110, 24}, kMoveLooks[static_cast<size_t>(i)].label, theme.type.small,
              theme.palette.text, true);
        // The first move gets the focus when the layer looks for a starting point. The button has
        // to exist by now, which clickable above ensures.
        if (i == 0) layer.firstSelected = sky::Ref<sky::UiSelectable>(icon.entity().getComponent<sky::UiButton>());
    }
}

// Builds the slots from left to right at x = 10, 170, 330 and 490. The frame takes the pointer and
// the drop, while a smaller image inside it shows the chosen move.
void buildSlots(Entity& ui, MoveSelectionManager& manager) {
    const sky::UiTheme& theme = sky::UiTheme::current();
    label(ui, "SlotsHeading", {kPanelX, 40}, {640, 32}, "YOUR COMBO, IN PLAY ORDER", theme.type.heading, theme.palette.accent);
    sky::Ref<MoveSelectionManager> screen(&manager);
    for (int i = 0; i < kSlots; ++i) {
        const float x = kPanelX + (static_cast<float>(i) - 1.5f) * 160;
        sky::UiImage& frame = UiBuilder::image(ui, "Slot" + std::to_string(i + 1), {x, -55}, {128, 128}, theme.palette.panelRaised);
        frame.sprite = std::string(sky::UiTheme::kPlateSprite);
        frame.kind = sky::ImageKind::Sliced;
        sky::UiImage& inside = UiBuilder::image(frame.entity(), "Move", {0, 0}, {96, 96}, Color{0.85f, 0.95f, 0.95f, 1});
        inside.sprite = "slot_ring";
        // Without this the inner image would lie between the pointer and the frame that carries
        // DropMe and the button.
        inside.raycastTarget = false;
        auto& slot = frame.entity().addComponent<DropMe>();
        // The two images have separate parts: the container is the frame, the receiver the picture
        // inside it.
        slot.containerImage = sky::Ref<sky::UiImage>(&frame);
        slot.receivingImage = sky::Ref<sky::UiImage>(&inside);
        slot.highlightColor = theme.palette.accent;
        sky::Ref<DropMe> self(&slot);
        clickable(frame).onClick.bindFunction([screen, self] {
            if (screen && self) screen->PutDown(*self);
        });
        // Sits on the frame's upper right corner, reaching to 70 where the frame ends at 64, and
        // is bound to this one slot, so it leaves the other three alone.
        sky::UiButton& clear = UiBuilder::button(frame.entity(), "ClearButton", {52, 52}, {36, 36}, "x");
        // Relies on UiBuilder::button putting an image on the button's entity and a text on it or
        // below it; neither lookup is checked.
        clear.entity().getComponent<sky::UiImage>()->color = theme.palette.danger;
        clear.entity().getComponentInChildren<sky::UiText>()->fontSize = theme.type.small;
        clear.onClick.bind(slot, &DropMe::reset);
        label(frame.entity(), "Order", {0, -84}, {140, 24}, kOrder[static_cast<size_t>(i)], theme.type.small, theme.palette.textMuted);
        // The order of this list is the order of play, matching the captions FIRST to FOURTH, so
        // slots must be appended from left to right.
        manager.dropMe.emplace_back(&slot);
    }
}

// One of the row of buttons along the bottom, with index 0 to 3 from the left. They stand 165
// apart and are 150 wide, which leaves gaps of 15. The operation is called on the given manager.
sky::UiButton& screenButton(Entity& ui, const char* name, int index, const char* text, MoveSelectionManager& m,
                            void (MoveSelectionManager::*operation)()) {
    sky::UiButton& b = UiBuilder::button(ui, name, {kPanelX + (static_cast<float>(index) - 1.5f) * 165, -272}, {150, 60}, text);
    b.onClick.bind(m, operation);
    return b;
}

void buildMessages(Entity& ui, MoveSelectionManager& manager) {
    const sky::UiTheme& theme = sky::UiTheme::current();
    // Starts empty; the manager holds the reference through which the text can be filled in.
    manager.currentComboText = sky::Ref<sky::UiText>(
        &label(ui, "CurrentCombo", {kPanelX, -168}, {640, 28}, "", theme.type.small, theme.palette.textMuted));
    // This message and the next share one position, so showing both at once would print them over
    // each other. Both start hidden.
    sky::UiText& noGo = label(ui, "NoGoMsg", {kPanelX, -204}, {660, 30}, "Fill all four slots before you confirm.",
                              theme.type.small + 2, theme.palette.warning, true);
    noGo.entity().setActive(false);
    manager.NoGoMsg = sky::Ref<Entity>(&noGo.entity());
    sky::UiText& noTest = label(ui, "NoTestMsg", {kPanelX, -204}, {660, 30}, "Fill all four slots to test the combo.",
                                theme.type.small + 2, theme.palette.warning, true);
    noTest.entity().setActive(false);
    manager.NoTestMsg = sky::Ref<Entity>(&noTest.entity());

    // The preview's side: what it is, and how to work the screen without a pointer.
    label(ui, "PreviewHeading", {-400, 300}, {420, 40}, "PREVIEW", theme.type.title, theme.palette.text, true);
    label(ui, "HelpText", {-380, -250}, {470, 80},
          "Keys: Return picks the focused move up, Return on a slot puts it there. TEST plays it.", theme.type.small,
          theme.palette.text);
    // Round the move a keyboard player has picked up, until it is put down.
    sky::UiImage& held = UiBuilder::image(ui, "HeldMarker", {0, 0}, {112, 112}, theme.palette.warning);
    held.sprite = "held_ring";
    held.raycastTarget = false;
    held.entity().setActive(false);
    manager.heldMarker = sky::Ref<Entity>(&held.entity());
    manager.hintText = sky::Ref<sky::UiText>(&label(ui, "HintText", {-380, -305}, {470, 30}, "", theme.type.small + 2,
                                                    theme.palette.warning, true));
}

// The screen's root ("MoveSelection"): the preview stage and the canvas with the layer "ComboUI".
MoveSelectionManager& buildScreen(sky::Scene& scene, const ScreenSetup& setup) {
    // Stage and canvas both hang under this root, so switching it off hides the camera, the
    // preview hero and the controls together.
    Entity& root = scene.createEntity("MoveSelection");
    Entity& preview = buildStage(scene, root, setup);
    Entity& canvas = UiBuilder::canvas(scene, "ComboCanvas", 20);
    canvas.transform().setParent(&root.transform(), false);
    Entity& ui = UiBuilder::fill(canvas, "ComboUI");
    auto& layer = ui.addComponent<sky::UiLayer>();
    // Takes what misses the panel's controls: a drop there is a drop outside every slot.
    auto& catcher = ui.addComponent<sky::UiImage>();
    catcher.color = Color::clear();
    UiBuilder::panel(ui, "Panel", {kPanelX, 0}, {720, 660});
    const sky::UiTheme& theme = sky::UiTheme::current();
    label(ui, "Title", {kPanelX, 290}, {700, 56}, "ARRANGE YOUR COMBO", theme.type.title, theme.palette.text, true);

    if (setup.isGameplay)
        label(ui, "PausedText", {-400, 250}, {460, 30}, "GAME PAUSED  -  CONFIRM or BACK to play on", theme.type.small,
              theme.palette.warning, true);

    auto& manager = root.addComponent<MoveSelectionManager>();
    manager.isGameplay = setup.isGameplay;
    // One zero for each slot, a number no move icon carries, since those run from 1 to 6.
    manager.comboSet.assign(kSlots, 0);
    // The manager gets three handles of different reach: the preview hero alone, the layer with
    // the controls, and the root that holds everything.
    manager.dummyPlayer = sky::Ref<Entity>(&preview);
    manager.comboUI = sky::Ref<Entity>(&ui);
    manager.MoveSelectionGO = sky::Ref<Entity>(&root);
    // The builders need the manager and the layer to exist already, because they write their
    // references straight into them.
    buildIcons(ui, manager, layer);
    buildSlots(ui, manager);
    buildMessages(ui, manager);
    screenButton(ui, "TestButton", 0, "TEST", manager, &MoveSelectionManager::TestCombo);
    screenButton(ui, "ConfirmButton", 1, "CONFIRM", manager, &MoveSelectionManager::Go);
    screenButton(ui, "ResetButton", 2, "RESET", manager, &MoveSelectionManager::ResetBtnPress);
    sky::UiButton& back = screenButton(ui, "BackButton", 3, "BACK", manager, &MoveSelectionManager::Back);
    // Cancelling the layer acts through the BACK button, so both ways out run the same method.
    layer.cancelButton = sky::Ref<sky::UiButton>(&back);
    return manager;
}

} // namespace

// Built on the first call and shared from then on, as a constant, by every preview. It keeps just
// the hero's combo states and links each to Idle in both directions.
std::shared_ptr<const sky::AnimatorController> comboPreviewAnimator() {
    static const std::shared_ptr<const sky::AnimatorController> shared = [] {
        auto c = std::make_shared<sky::AnimatorController>("ComboPreview");
        c->addInt("id");
        // Must be added before the loop, whose transitions refer to it by name.
        c->addState("Idle", 2.0f, true);
        c->setDefaultState("Idle");
        const auto hero = heroAnimator();
        for (int i = 0; i < hero->stateCount(); ++i) {
            const sky::AnimatorState& move = hero->state(i);
            // "Combo<n>_...": the combo's move n.
            if (move.name.size() < 7 || move.name.compare(0, 5, "Combo") != 0 || move.name[6] != '_') continue;
            // The digit character becomes its value: "Combo3_" gives 3. The length check makes
            // index 6 readable, and a two-digit name such as "Combo10_" is skipped because index 6
            // holds '0'.
            const int id = move.name[5] - '0';
            c->addState(move.name, move.length).addHook<AnimateCombo>();
            c->addTransition("Idle", move.name).whenEquals("id", static_cast<float>(id));
            // No move leads straight to another: each plays to its full length, returns to Idle,
            // and the next is chosen from there by "id".
            c->addTransition(move.name, "Idle").atExitTime(1.0f);
        }
        return std::shared_ptr<const sky::AnimatorController>(std::move(c));
    }();
    return shared;
}

// With no level around it, this scene has to bring its own light; the stage stands at the origin.
void buildComboSelection(sky::Scene& scene) {
    Entity& sun = scene.createEntity("Sun");
    sun.transform().setEulerAngles({45, -35, 0});
    sun.addComponent<sky::LightSource>(sky::LightKind::Directional).intensity = 1.1f;
    buildScreen(scene, {false, Vec3(0)});
}

void addComboScreen(sky::Scene& scene, GameManager& gm) {
    // High above the streets, out of everyone's way; its camera shows it while the screen is up.
    MoveSelectionManager& manager = buildScreen(scene, {true, Vec3(0, 300, -400)});
    Entity* hero = scene.findAny("Hero");
    Entity* controls = scene.findAny("PlayerControls");
    // Without a hero, or without the component on him, the reference stays empty and the screen is
    // still built.
    manager.movesArrangement = sky::Ref<GenericMoveManager>(hero ? hero->getComponent<GenericMoveManager>() : nullptr);
    for (const char* hud : {"PlayerControls", "ObjectiveHUD"})
        if (Entity* e = scene.findAny(hud)) manager.UIToOff.emplace_back(e);
    manager.GP_UI = sky::Ref<Entity>(controls);
    Entity& root = manager.entity();
    // Hidden only after everything is built and wired. If the controls are absent, the function
    // ends here with no button to open the screen.
    root.setActive(false);
    if (!controls) return;

    // Top right, beside the pause button; O on the keyboard, the left stick's click on a gamepad.
    sky::UiButton& open = UiBuilder::button(*controls, "ComboScreenButton", {0, 0}, {150, 64}, "COMBO");
    // Pinning to the top right corner replaces the placeholder position given to the builder.
    open.entity().getComponent<sky::UiRect>()->pin({1, 1}, {-125, -28}, {150, 64});
    open.shortcutKeys = {"o"};
    // Bound ahead of ComboScreenPress so that the running time scale is recorded before the game
    // is frozen; reversed, the frozen value could be the one remembered.
    open.onClick.bind(manager, &MoveSelectionManager::RememberTimeScale);
    open.onClick.bind(gm, &GameManager::ComboScreenPress);
    sky::Ref<Entity> screen(&root), panel = manager.comboUI;
    // Root and panel are switched on separately, because activating the root doesn't bring back a
    // panel that was itself switched off.
    open.onClick.bindFunction([screen, panel] {
        if (Entity* s = screen.get()) s->setActive(true);
        if (Entity* p = panel.get()) p->setActive(true);
    });
}

} // namespace content
