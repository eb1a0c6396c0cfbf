#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/BotDriver.h"

namespace bots {

struct Entry {
    std::string name;      // --bot NAME and the ctest name bot.NAME
    int level = 0;         // GamePlay level index
    std::string expected;  // the outcome it plays for
    int frameLimit = 0;    // the bound it must reach it within
    std::function<std::unique_ptr<sky::app::Bot>()> make;
};

const std::vector<Entry>& all();
const Entry* find(const std::string& name);

} // namespace bots
