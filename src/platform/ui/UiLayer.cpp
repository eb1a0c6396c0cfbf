#include "platform/ui/UiLayer.h"

namespace sky {

SKY_METHODS(UiLayer) {}

} // namespace sky
