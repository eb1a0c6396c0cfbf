/*
 * Keeps the table in a function-local static, built on first use, and answers lookups outside it
 * with an empty string.
 */
#include "platform/render/LightmapTable.h"

namespace sky {

std::vector<std::string>& LightmapTable::maps() {
    static std::vector<std::string> table;
    return table;
}

std::string LightmapTable::at(int index) {
    const auto& t = maps();
    return index >= 0 && index < static_cast<int>(t.size()) ? t[static_cast<size_t>(index)] : std::string();
}

} // namespace sky
