#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace sky {

// What a player would see, as JSON lines: {"frame":N,"time":T,"type":"...",...}. Off unless opened.
// The file is opened close-on-exec, so a browser started for a link never holds it.
class Trace {
public:
    Trace() = default;
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;
    ~Trace();

    bool open(const std::filesystem::path& file);
    // Collects lines in memory instead of a file (tests).
    void openInMemory();
    // False when a line could not be written or the file could not be closed (see error()).
    bool close();
    bool enabled() const { return enabled_; }
    void write(std::string_view type, nlohmann::ordered_json fields = nlohmann::ordered_json::object());
    const std::vector<std::string>& memoryLines() const { return memory_; }
    void clearMemory() { memory_.clear(); }
    // The first write failure (a full disk, a closed pipe), kept until the next open.
    const std::optional<std::string>& error() const { return error_; }

    // Set by the engine so every line carries the frame and the game time.
    std::function<std::pair<int64_t, double>()> stamp;

private:
    void writeLine(std::string text);

    bool enabled_ = false;
    bool toMemory_ = false;
    int fd_ = -1;
    std::vector<std::string> memory_;
    std::optional<std::string> error_;
};

} // namespace sky
