/*
 * Converts combo text to move numbers and back. A read takes the value from the preferences, and
 * parse checks it digit by digit through moveOfSprite. A value that fails the check gives way to
 * the default combo.
 */
#include "combat/ComboArrangement.h"

#include "combat/GenericMoveManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "state/GameConstants.h"

namespace ComboArrangement {

std::optional<int> moveOfSprite(const std::string& sprite) {
    if (sprite.size() != 1) return std::nullopt;
    const int move = sprite[0] - '0';
    if (move < kFirstMove || move > kLastMove) return std::nullopt;
    return move;
}

std::string text(const std::vector<int>& moves) {
    std::string out;
    for (int m : moves) out += std::to_string(m);
    return out;
}

namespace {

std::vector<int> parse(const std::string& value, size_t slots) {
    std::vector<int> out;
    // Longer text passes and its tail is ignored: "12345" for 4 slots gives 1, 2, 3, 4.
    if (value.size() < slots) return out;
    for (size_t i = 0; i < slots; ++i) {
        const std::optional<int> move = moveOfSprite(std::string(1, value[i]));
        if (!move) return {};
        out.push_back(*move);
    }
    return out;
}

} // namespace

std::vector<int> stored(size_t slots, const std::string& reader) {
    const std::string& key = GameConstants::ComboArrangementPref;
    const std::string& fallback = GenericMoveManager::kDefaultArrangement;
    std::vector<int> defaults = parse(fallback, std::min(slots, fallback.size()));
    // Slots beyond the default's digits are filled with move 1: 6 slots give 1, 2, 3, 4, 1, 1.
    defaults.resize(slots, kFirstMove);
    sky::Preferences& prefs = sky::engine().prefs();
    if (slots == 0 || !prefs.hasKey(key)) return defaults;
    const std::string value = prefs.getString(key);
    std::vector<int> moves = parse(value, slots);
    // parse returns either a move for every slot or nothing, so the size alone tells success.
    if (moves.size() == slots) return moves;
    sky::log::warn(reader + ": stored \"" + key + "\" is \"" + value + "\", not " + std::to_string(slots) +
                   " move digits (1 to 6); showing the default combo \"" + fallback + "\"");
    return defaults;
}

} // namespace ComboArrangement
