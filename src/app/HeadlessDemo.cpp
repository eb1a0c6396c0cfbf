#include "app/HeadlessDemo.h"

namespace sky::app {

namespace {

// Walk up the street toward the first thug, fight it with the combo until the rage meter is full,
// and finish it with a rage move. The first time rage is ready the special-move tip freezes the
// game (hence the real-time waits: whether the meter fills at the fifth or the sixth press depends
// on whether the first blow lands) until the rage button is pressed.
std::string demoScript() {
    std::string script = "wait 0.5\naxis Vertical 1 for 1.0\nwait 2.6\n";
    for (int blow = 0; blow < 5; ++blow) script += "click ActionButton\nwaitreal 0.7\n";
    return script + "click ActionButton\nwaitreal 0.5\nclick RageButton\nwait 3\n";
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
