#pragma once
#include <filesystem>

#include "app/HeadlessDriver.h"

namespace sky::app {

// A folder of its own for a demo run's preferences, removed with everything in it afterwards.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// What `skyline` plays when there is no display, unless the command line chose a script:
// - with no scene either, the way in as a first-time player: the splash, the consent question
//   (answered no), the main menu, its advert, the level carousel, and level 1 started from it;
//   without --prefs on preferences of its own in `scratch`, so it never answers the consent
//   question for the player or touches their progress;
// - in the sandbox, the hero walks up to a thug and knocks it out.
// The log tells the tale.
HeadlessOptions demoOptions(HeadlessOptions options, const ScratchFolder& scratch);

} // namespace sky::app
