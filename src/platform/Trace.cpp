#include "platform/Trace.h"

#include <cmath>

namespace sky {

bool Trace::open(const std::filesystem::path& file) {
    out_.open(file, std::ios::out | std::ios::trunc);
    enabled_ = out_.good();
    toMemory_ = false;
    return enabled_;
}

void Trace::openInMemory() {
    close();
    enabled_ = true;
    toMemory_ = true;
    memory_.clear();
}

void Trace::close() {
    if (out_.is_open()) out_.close();
    enabled_ = false;
}

void Trace::write(std::string_view type, nlohmann::ordered_json fields) {
    if (!enabled_) return;
    nlohmann::ordered_json line;
    auto [frame, time] = stamp ? stamp() : std::pair<int64_t, double>{0, 0.0};
    line["frame"] = frame;
    // Millisecond precision keeps the trace readable and identical across runs.
    line["time"] = std::round(time * 1000.0) / 1000.0;
    line["type"] = std::string(type);
    for (auto& [k, v] : fields.items()) line[k] = v;
    // Texts may hold invalid UTF-8: replace it rather than throw out of a frame callback.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (toMemory_) memory_.push_back(std::move(text));
    else {
        out_ << text << '\n';
        out_.flush();
    }
}

} // namespace sky
