#pragma once
#include <optional>
#include <string>
#include <vector>

// The stored form of the combo under "comboArrangement": one decimal digit per slot, each the move
// number of that slot. Shared by the hero's move manager and the combo screen.
namespace ComboArrangement {

// Move numbers of the icons: 1 to 6; 0 is an empty slot.
inline constexpr int kFirstMove = 1;
inline constexpr int kLastMove = 6;

// The move named by an icon's sprite ("1" .. "6"), or none for any other name.
std::optional<int> moveOfSprite(const std::string& sprite);

// The slots' moves in order as stored text; "2", "2", "5", "1" gives "2251".
std::string text(const std::vector<int>& moves);

// The stored arrangement for `slots` slots. A missing key gives the default without a word; a value
// that is not a string of at least `slots` move digits (only an edit outside the game makes one) is
// reported in one warning naming `reader` and gives the default too. The store is never written.
std::vector<int> stored(size_t slots, const std::string& reader);

} // namespace ComboArrangement
