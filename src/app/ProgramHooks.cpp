#include "app/ProgramHooks.h"

namespace sky::app {

HeadlessHooks programHooks() {
    HeadlessHooks hooks;
    return hooks;
}

} // namespace sky::app
