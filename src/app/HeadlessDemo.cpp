#include "app/HeadlessDemo.h"

namespace sky::app {

namespace {
constexpr const char* kDemoScript = R"(# walk up the street toward the first thug
wait 0.5
axis Vertical 1 for 1.0
wait 2.6
# trade punches until it goes down
click AttackButton
wait 0.35
click AttackButton
wait 0.35
click AttackButton
wait 0.35
click AttackButton
wait 0.35
click AttackButton
wait 0.35
click AttackButton
wait 0.35
click AttackButton
wait 0.35
click AttackButton
wait 2
)";
} // namespace

HeadlessOptions demoOptions(HeadlessOptions options) {
    if (options.scene.empty() && !options.script) {
        options.scene = "Sandbox";
        options.scriptText = kDemoScript;
    }
    return options;
}

} // namespace sky::app
