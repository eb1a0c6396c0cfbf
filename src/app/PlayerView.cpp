/*
 * Builds a snapshot of what a player could tell from the screen this frame: the hero, objects in
 * sight, HUD controls, texts, dialogs and the objective arrow. lookAtScreen fills one PlayerView
 * in steps, and seeHero must run before seeObjects because distances are measured from
 * heroPosition. The query methods then search the snapshot's lists, and nearestEnemy relies on the
 * objects having been sorted by distance.
 */
#include "app/PlayerView.h"

#include <algorithm>
#include <cmath>

#include "enemies/Enemy.h"
#include "enemies/HumanAI.h"
#include "level/Level_CheckPoint.h"
#include "level/Navigator.h"
#include "platform/Engine.h"
#include "platform/Entity.h"
#include "platform/character/HeroController.h"
#include "platform/character/Vitals.h"
#include "platform/render/ViewCamera.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiGraphic.h"
#include "platform/ui/UiLayer.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"
#include "platform/ui/VirtualButton.h"

namespace sky::app {

namespace {

// A ray may hit a label inside a button or a graphic the button sits in; either counts as the same
// control.
bool related(const Entity& a, const Entity& b) {
    return &a == &b || a.transform().isChildOf(b.transform()) || b.transform().isChildOf(a.transform());
}

// In front of the camera, within sight and on the screen.
std::optional<Vec2> onScreen(const ViewCamera& camera, Vec3 world) {
    const Vec3 p = camera.worldToScreenPoint(world);
    const Vec2 size = UiSystem::screenSize();
    if (p.z <= camera.nearClip || p.z > kSightDistance) return std::nullopt;
    if (p.x < 0 || p.y < 0 || p.x > size.x || p.y > size.y) return std::nullopt;
    return Vec2(p.x, p.y);
}

// Lying knocked out or dead, or kneeling in surrender: a player sees it is out of the fight.
bool isDown(const Entity& e) {
    if (kit::Vitals::isDead(e)) return true;
    if (auto* enemy = e.getComponent<Enemy>(); enemy && enemy->_isDead) return true;
    if (auto* human = e.getComponent<HumanAI>(); human && (*human->isDead || *human->isArrested)) return true;
    return false;
}

const char* kindOf(const Entity& e) {
    if (e.tag == "Enemy" || e.tag == "Vado") return "enemy";
    if (e.getComponent<Level_CheckPoint>()) return "checkpoint";
    return nullptr;
}

void seeObjects(const Scene& scene, PlayerView& view) {
    const ViewCamera* camera = ViewCamera::main(scene);
    if (!camera) return;
    for (const auto& owned : scene.entities()) {
        const Entity& e = *owned;
        if (e.destroyed() || e.isTemplate() || !e.activeInHierarchy()) continue;
        const char* kind = kindOf(e);
        if (!kind) continue;
        // A checkpoint shows as its marker, which goes once it is reached.
        if (std::string_view(kind) == "checkpoint") {
            Transform* marker = e.transform().find("Marker");
            if (!marker || !marker->entity().activeInHierarchy()) continue;
        }
        // This position gives world and distance; the raised point below only decides visibility
        // and the place on the screen.
        const Vec3 at = e.transform().position();
        // A character is seen by its chest, not its feet, which the kerb may hide from the maths.
        const auto screen = onScreen(*camera, at + Vec3(0, 1, 0));
        if (!screen) continue;
        view.objects.push_back(SeenObject{.name = e.name,
                                          .kind = kind,
                                          .world = at,
                                          .screen = *screen,
                                          .distance = glm::length(at - view.heroPosition),
                                          .down = isDown(e)});
    }
    std::sort(view.objects.begin(), view.objects.end(),
              [](const SeenObject& a, const SeenObject& b) { return a.distance < b.distance; });
}

void seeHero(const Scene& scene, PlayerView& view) {
    if (const ViewCamera* camera = ViewCamera::main(scene)) {
        view.cameraPosition = camera->transform().position();
        view.cameraForward = camera->transform().forward();
    }
    Entity* hero = scene.findWithTag("Player");
    if (!hero) return;
    view.heroShown = true;
    view.heroPosition = hero->transform().position();
    Vec3 f = hero->transform().forward();
    // Facing is kept level. A hero pointing straight up leaves nothing to normalise, as (0, 1, 0)
    // flattens to zero, hence the fallback to (0, 0, 1).
    f.y = 0;
    view.heroFacing = glm::length(f) > 1e-4f ? glm::normalize(f) : Vec3(0, 0, 1);
    // Health is a share of the maximum: 30 of 120 gives 0.25, 130 of 120 is held at 1, and a
    // maximum of 0 gives 0 instead of a division by zero.
    if (auto* c = hero->getComponent<kit::HeroController>())
        view.heroHealth = c->maxHealth > 0 ? std::clamp(c->currentHealth / c->maxHealth, 0.0f, 1.0f) : 0.0f;
}

bool isControl(const Entity& e) { return e.getComponent<VirtualButton>() || e.getComponent<UiButton>(); }

void seeHud(const Scene& scene, PlayerView& view) {
    for (UiGraphic* g : UiSystem::drawList(scene)) {
        Entity& e = g->entity();
        view.drawn.push_back(e.name);
        if (e.name == "Crosshair") view.crosshair = g->color;
        if (isControl(e)) {
            // Pressable means a press at the centre would land: the graphic hit there must belong
            // to this control, and while a layer is open the control must be in the top one. A
            // control without a UiRect is listed but not pressable.
            bool pressable = false;
            if (auto* rect = e.getComponent<UiRect>()) {
                UiGraphic* hit = UiSystem::raycast(scene, rect->screenCentre());
                UiLayer* top = UiSystem::topLayer(scene);
                pressable = hit && related(hit->entity(), e) && (!top || UiSystem::layerOf(e) == top);
            }
            view.buttons.push_back(SeenButton{.name = e.name, .path = e.path(), .pressable = pressable});
        }
        if (auto* t = dynamic_cast<UiText*>(g); t && !t->text().empty())
            view.texts.push_back(SeenText{.path = e.path(), .text = t->text()});
    }
    for (UiLayer* layer : UiSystem::layers(scene)) view.dialogs.push_back(layer->entity().name);
}

void seeArrow(PlayerView& view) {
    Navigator* nav = Navigator::instance;
    // The arrow is reported only while it shows and has a destination to point at; otherwise
    // view.arrow is left untouched.
    if (!nav || !nav->isActiveAndEnabled() || !nav->entity().activeInHierarchy()) return;
    Transform* arrow = nav->targetPointing_Arrow.get();
    if (!arrow || !arrow->entity().activeInHierarchy() || !Navigator::playerTargetDestination.get()) return;
    SeenArrow seen;
    // The angle is brought into -180..180, so a small turn either way stays a small number: 350
    // becomes -10, and 180 stays.
    float angle = arrow->localEulerAngles().z;
    while (angle > 180) angle -= 360;
    while (angle < -180) angle += 360;
    seen.angle = angle;
    if (UiText* text = nav->distance_Text.get(); text && text->entity().activeInHierarchy())
        seen.distanceText = text->text();
    view.arrow = seen;
}

} // namespace

// Gives the first button of that name, pressable or not. The pointer leads into `buttons`, so it
// lasts no longer than this view.
const SeenButton* PlayerView::button(const std::string& name) const {
    for (const SeenButton& b : buttons)
        if (b.name == name) return &b;
    return nullptr;
}

// Looks past a match that cannot be pressed: of two buttons with one name, the first covered and
// the second free, this is true although button() returns the covered one.
bool PlayerView::pressable(const std::string& name) const {
    for (const SeenButton& b : buttons)
        if (b.name == name && b.pressable) return true;
    return false;
}

bool PlayerView::dialogOpen(const std::string& name) const {
    return std::find(dialogs.begin(), dialogs.end(), name) != dialogs.end();
}

bool PlayerView::shows(const std::string& name) const {
    return std::find(drawn.begin(), drawn.end(), name) != drawn.end();
}

// Compares the end of the path by characters, not by whole names: "Title" finds "HUD/Title" and
// "HUD/SubTitle" alike, and the first in the list wins. An empty pathEnd matches the first text.
const std::string* PlayerView::text(const std::string& pathEnd) const {
    for (const SeenText& t : texts)
        if (t.path.size() >= pathEnd.size() && t.path.compare(t.path.size() - pathEnd.size(), pathEnd.size(), pathEnd) == 0)
            return &t.text;
    return nullptr;
}

const SeenObject* PlayerView::nearestEnemy() const {
    for (const SeenObject& o : objects)
        if (o.kind == "enemy" && !o.down) return &o;
    return nullptr;
}

PlayerView lookAtScreen() {
    Engine& e = engine();
    PlayerView view;
    view.frame = e.clock.frameCount();
    // Only an exact zero is frozen; slow motion, say 0.2, is not.
    view.frozen = e.clock.timeScale() == 0.0f;
    Scene* scene = e.scene();
    // With no scene only the frame number and the frozen flag are filled in.
    if (!scene) return view;
    view.scene = scene->name();
    seeHero(*scene, view);
    seeObjects(*scene, view);
    seeHud(*scene, view);
    seeArrow(view);
    return view;
}

} // namespace sky::app
