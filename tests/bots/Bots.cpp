/*
 * Holds the table of bot runs and looks them up by name. Each row carries a factory instead of a
 * bot, so every call to make starts with fresh state.
 */
#include "Bots.h"

#include "DocksBots.h"
#include "FinaleBot.h"
#include "Level0Bots.h"
#include "RoofBots.h"
#include "WebBots.h"

namespace bots {

const std::vector<Entry>& all() {
    // Built on the first call and kept until exit, so pointers from find() stay valid. The
    // expected text must match the bot's outcome exactly: LoseThen gives "revived, complete" only
    // once the revive was taken.
    static const std::vector<Entry> entries = {
        {"level0_complete", 0, "complete", 4000, [] { return std::make_unique<CompleteBot>(); }},
        {"level0_revive", 0, "revived, complete", 8000, [] { return std::make_unique<LoseAndReviveBot>(); }},
        {"level1_complete", 1, "complete", 3000, [] { return std::make_unique<WebBot>(); }},
        {"level2_complete", 2, "complete", 3000, [] { return std::make_unique<WebBot>(); }},
        {"level2_revive", 2, "revived, complete", 12000, [] { return std::make_unique<DocksReviveBot>(); }},
        {"level3_complete", 3, "complete", 6000, [] { return std::make_unique<RoofBot>(); }},
        {"level3_revive", 3, "revived, complete", 12000, [] { return std::make_unique<LoseThen<RoofBot>>(); }},
        {"level4_complete", 4, "complete", 8000, [] { return std::make_unique<FinaleBot>(); }},
        {"level1_revive", 1, "revived, complete", 12000, [] { return std::make_unique<LoseThen<WebBot>>(); }},
        {"level4_revive", 4, "revived, complete", 12000, [] { return std::make_unique<LoseThen<FinaleBot>>(); }},
    };
    return entries;
}

// The match is exact; an unknown name gives null.
const Entry* find(const std::string& name) {
    for (const Entry& e : all())
        if (e.name == name) return &e;
    return nullptr;
}

} // namespace bots
