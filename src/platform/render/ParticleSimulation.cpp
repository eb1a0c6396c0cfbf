/*
 * Keeps references to emitters that register when enabled and steps them once per frame, effects
 * before burst emitters. Disabling does not unregister: a disabled entry is skipped, and a dead
 * one is dropped at the next step.
 */
#include "platform/render/ParticleSimulation.h"

#include "platform/Engine.h"
#include "platform/render/BurstEmitter.h"
#include "platform/render/ParticleEffect.h"

namespace sky {

namespace {
// Enabling an emitter again adds it again; a duplicate entry would simulate it twice per frame.
template <class T>
void addOnce(std::vector<Ref<T>>& list, T& item) {
    for (auto& r : list)
        if (r.get() == &item) return;
    list.emplace_back(&item);
}

template <class T>
void step(std::vector<Ref<T>>& list, float scaled, float real) {
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
    // Copy: a step may destroy or add emitters.
    auto snapshot = list;
    // Each reference is checked again here because an earlier step in this loop may have destroyed
    // or disabled its target.
    for (auto& r : snapshot)
        if (T* t = r.get(); t && t->isActiveAndEnabled()) t->simulate(t->ignoreTimeScale ? real : scaled);
}
} // namespace

void ParticleSimulation::add(ParticleEffect& p) { addOnce(effects_, p); }
void ParticleSimulation::add(BurstEmitter& e) { addOnce(emitters_, e); }

void ParticleSimulation::afterLateUpdate(Scene&, float dt) {
    const float real = clock().unscaledDeltaTime();
    step(effects_, dt, real);
    step(emitters_, dt, real);
}

} // namespace sky
