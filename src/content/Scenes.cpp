#include "content/Scenes.h"

namespace content {

void registerScenes() {}

} // namespace content
