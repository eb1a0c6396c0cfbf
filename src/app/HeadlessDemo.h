#pragma once
#include "app/HeadlessDriver.h"

namespace sky::app {

// What `skyline` plays when there is no display: unless the command line chose a scene or a
// script, the hero walks up to a thug in the sandbox and knocks it out, and the log tells the tale.
HeadlessOptions demoOptions(HeadlessOptions options);

} // namespace sky::app
