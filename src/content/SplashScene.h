#pragma once

namespace sky {
class Scene;
}

namespace content {

// The first scene: the night skyline and the title; on the first run the consent question.
void buildSplash(sky::Scene& scene);

} // namespace content
