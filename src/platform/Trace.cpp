#include "platform/Trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <system_error>

namespace sky {

namespace {
std::string errnoText(const char* what) {
    return std::string(what) + ": " + std::error_code(errno, std::generic_category()).message();
}
} // namespace

Trace::~Trace() { close(); }

bool Trace::open(const std::filesystem::path& file) {
    close();
    error_.reset();
    toMemory_ = false;
    fd_ = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) error_ = errnoText("open");
    enabled_ = fd_ >= 0;
    return enabled_;
}

void Trace::openInMemory() {
    close();
    error_.reset();
    enabled_ = true;
    toMemory_ = true;
    memory_.clear();
}

bool Trace::close() {
    if (fd_ >= 0 && ::close(fd_) != 0 && !error_) error_ = errnoText("close");
    fd_ = -1;
    enabled_ = false;
    return !error_;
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
    else writeLine(std::move(text) + '\n');
}

// One write per line, unbuffered, so a killed run leaves whole lines; after a failure the rest
// is dropped and the run reports it at the end.
void Trace::writeLine(std::string text) {
    if (error_) return;
    std::string_view rest = text;
    while (!rest.empty()) {
        const auto written = ::write(fd_, rest.data(), rest.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            error_ = errnoText("write");
            return;
        }
        rest.remove_prefix(static_cast<size_t>(written));
    }
}

} // namespace sky
