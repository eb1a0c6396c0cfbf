#include "app/HeadlessDemo.h"

namespace sky::app {

namespace {

// Walk up the street toward the first thug, then trade punches until it goes down.
std::string demoScript() {
    std::string script = "wait 0.5\naxis Vertical 1 for 1.0\nwait 2.6\n";
    for (int punch = 0; punch < 8; ++punch) script += "click AttackButton\nwait 0.35\n";
    return script + "wait 2\n";
}

} // namespace

HeadlessOptions demoOptions(HeadlessOptions options) {
    if (options.scene.empty() && !options.script) {
        options.scene = "Sandbox";
        options.scriptText = demoScript();
    }
    return options;
}

} // namespace sky::app
