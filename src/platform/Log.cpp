/*
 * Each message goes to spdlog and, for all but info, on to the engine's trace as a log record,
 * where only warnings and errors carry a level field.
 */
#include "platform/Log.h"

#include <spdlog/spdlog.h>

#include "platform/Engine.h"

namespace sky::log {

namespace {
void toTrace(std::string_view level, std::string_view message) {
    auto& trace = Engine::get().trace;
    if (!trace.enabled()) return;
    nlohmann::ordered_json fields{{"message", std::string(message)}};
    if (!level.empty()) fields["level"] = std::string(level);
    trace.write("log", std::move(fields));
}
} // namespace

void debug(std::string_view message) {
    // Written at spdlog's info level, so it still shows at a threshold that drops the lines from
    // detail.
    spdlog::info("{}", message);
    toTrace("", message);
}
void detail(std::string_view message) {
    spdlog::debug("{}", message);
    toTrace("", message);
}
void info(std::string_view message) { spdlog::info("{}", message); }
void warn(std::string_view message) {
    spdlog::warn("{}", message);
    toTrace("warn", message);
}
void error(std::string_view message) {
    spdlog::error("{}", message);
    toTrace("error", message);
}

} // namespace sky::log
