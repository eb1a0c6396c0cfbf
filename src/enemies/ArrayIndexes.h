#pragma once
#include <vector>

// Integer indexes kept in scene data.
struct ArrayIndexes {
    std::vector<int> indexes;
};
