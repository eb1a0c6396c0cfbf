#include "app/HeadlessDemo.h"

#include <random>
#include <system_error>

namespace sky::app {

namespace {

// Walk up the street toward the first thug, fight it with the combo until the rage meter is full,
// and finish it with a rage move. The first time rage is ready the special-move tip freezes the
// game (hence the real-time waits: whether the meter fills at the fifth or the sixth press depends
// on whether the first blow lands) until the rage button is pressed.
std::string sandboxScript() {
    std::string script = "wait 0.5\naxis Vertical 1 for 1.0\nwait 2.6\n";
    for (int blow = 0; blow < 5; ++blow) script += "click ActionButton\nwaitreal 0.7\n";
    return script + "click ActionButton\nwaitreal 0.5\nclick RageButton\nwait 3\n";
}

// Keys first, so a returning player's preferences (no question asked) go the same way: with no
// dialog open the arrow and Return do nothing in the splash.
std::string frontEndScript() {
    return "wait 0.5\n"
           "key right\n"   // the focus from YES to NO
           "key return\n"
           "waitreal 2.5\n" // the menu comes 0.5 s after an answer, 2 s after the splash otherwise
           "key return\n"   // PLAY has the focus
           "waitreal 3.2\n"
           "key escape\n"   // closes the interstitial once it can be closed
           "waitreal 0.5\n"
           "click ForwardButton\nwaitreal 0.4\nclick ForwardButton\nwaitreal 0.4\n"
           "click BackwardButton\nwaitreal 0.4\nclick BackwardButton\nwaitreal 0.4\n"
           "click PlayLevelButton\n"
           "waitreal 2\n";
}

} // namespace

ScratchFolder::ScratchFolder() {
    std::random_device rd;
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 8 && path_.empty(); ++attempt) {
        auto candidate = base / ("skyline-demo-" + std::to_string(rd()));
        std::error_code ec;
        if (std::filesystem::create_directory(candidate, ec)) path_ = candidate;
    }
}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

HeadlessOptions demoOptions(HeadlessOptions options, const ScratchFolder& scratch) {
    if (options.script) return options;
    if (options.scene.empty()) {
        options.scriptText = frontEndScript();
        if (!options.prefs && !scratch.path().empty()) options.prefs = scratch.path() / "prefs.json";
    } else if (options.scene == "Sandbox") {
        options.scriptText = sandboxScript();
    }
    return options;
}

} // namespace sky::app
