/*
 * Fades a body out in equal steps and then removes it. start works out the step and collects the
 * renderers, so it must run before DisolveOnDeath launches the routine. The routine waits, raises
 * the slice amount on the renderers step by step, and ends in removeBody.
 */
#include "combat/DissolveOnDeath.h"

#include "enemies/HumanAI.h"
#include "platform/Entity.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/render/MeshDrawer.h"

SKY_METHODS(DissolveOnDeath) { m.add("DisolveOnDeath", &DissolveOnDeath::DisolveOnDeath); }

void DissolveOnDeath::start() {
    if (SmoothingFactor <= 0) {
        sky::log::warn("DissolveOnDeath: " + entity().name + " has no dissolve steps; it dissolves in one");
        SmoothingFactor = 1;
    }
    // With the defaults, 1 / 50 raises the slice by 0.02 per step and 5 / 50 makes each step 0.1
    // seconds.
    SliceVal = 1 / SmoothingFactor;
    wait = DesolveTime / SmoothingFactor;
    bodyparts->clear();
    for (sky::MeshDrawer* r : entity().getComponentsInChildren<sky::MeshDrawer>(true)) bodyparts->emplace_back(r);
}

void DissolveOnDeath::DisolveOnDeath() { startRoutine(dissolve()); }

sky::Routine DissolveOnDeath::dissolve() {
    const float before = waitBeforeStart;
    co_await sky::wait::seconds(before);
    float slice = SliceVal;
    while (DesolveTime > 0) {
        for (const auto& part : *bodyparts) {
            sky::MeshDrawer* r = part.get();
            if (!r) continue;
            if (disolveMaterial) {
                // The texture is read before setMaterial replaces the material it comes from; the
                // other order would lose the body's own picture.
                if (const auto& current = r->sharedMaterial()) disolveMaterial->setMainTexture(current->mainTexture());
                r->setMaterial(disolveMaterial);
            }
            r->material().setFloat(kSliceAmount, slice);
        }
        const float step = wait;
        co_await sky::wait::seconds(step);
        slice += SliceVal;
        DesolveTime -= wait;
    }
    removeBody();
}

void DissolveOnDeath::removeBody() {
    if (HumanAI* ai = entity().getComponent<HumanAI>()) ai->RemoveComponents();
    // This component is a behaviour too, so it is destroyed along with the rest.
    for (sky::Behaviour* b : entity().getComponents<sky::Behaviour>()) scene().destroy(*b);
    scene().destroy(entity(), kRemovalDelay);
}
