#include "platform/render/MeshDrawer.h"

namespace sky {

SKY_METHODS(MeshDrawer) {}

} // namespace sky
