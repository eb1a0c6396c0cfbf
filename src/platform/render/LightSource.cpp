#include "platform/render/LightSource.h"

namespace sky {

SKY_METHODS(LightSource) {}

} // namespace sky
