#pragma once
// The ad-service calls of an in-memory trace, each as "call placement" (and " yes"/" no" for a
// consent handed over), in the order made.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Engine.h"

namespace skytest {

inline std::vector<std::string> adCalls() {
    std::vector<std::string> out;
    for (const auto& line : sky::engine().trace.memoryLines()) {
        auto j = nlohmann::json::parse(line);
        if (j["type"] != "ad") continue;
        std::string call = j["call"];
        if (j.contains("placement")) call += " " + std::to_string(j["placement"].get<int>());
        if (j.contains("consent")) call += j["consent"].get<bool>() ? " yes" : " no";
        out.push_back(call);
    }
    return out;
}

} // namespace skytest
