#pragma once
#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

namespace sky {

// What a player would see, as JSON lines: {"frame":N,"time":T,"type":"...",...}. Off unless opened.
class Trace {
public:
    bool open(const std::filesystem::path& file);
    // Collects lines in memory instead of a file (tests).
    void openInMemory();
    void close();
    bool enabled() const { return enabled_; }
    void write(std::string_view type, nlohmann::ordered_json fields = nlohmann::ordered_json::object());
    const std::vector<std::string>& memoryLines() const { return memory_; }
    void clearMemory() { memory_.clear(); }

    // Set by the engine so every line carries the frame and the game time.
    std::function<std::pair<int64_t, double>()> stamp;

private:
    bool enabled_ = false;
    bool toMemory_ = false;
    std::ofstream out_;
    std::vector<std::string> memory_;
};

} // namespace sky
