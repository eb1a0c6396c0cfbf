#pragma once
#include <string>

#include "platform/Math.h"

namespace sky {
class Entity;
class Scene;
class Transform;
}

namespace content {

// The runner: a melee thug in a red hoodie ("Enemy"-tagged, on the "Enemy" layer) driven by an
// EnemyAIController in runner mode, its death bound to the runner's kill report. It makes for the
// object tagged "run" and fights once the hero catches it. With `asTemplate` it is a template for
// a runnerSpawner (`runner`), which places the copy itself.
sky::Entity& buildRunner(sky::Scene& scene, std::string name, const sky::Vec3& position, sky::Transform* parent = nullptr,
                         bool asTemplate = false);

} // namespace content
