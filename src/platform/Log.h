#pragma once
#include <string>
#include <string_view>

namespace sky::log {

// The game's fixed debug lines: to the log and, in headless runs, to the trace.
void debug(std::string_view message);
void info(std::string_view message);
void warn(std::string_view message);
void error(std::string_view message);

} // namespace sky::log
