#include "platform/ui/TextMesh3D.h"

namespace sky {

SKY_METHODS(TextMesh3D) {}

} // namespace sky
