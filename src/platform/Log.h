#pragma once
#include <string>
#include <string_view>

namespace sky::log {

// The game's fixed debug lines: to the log and, in headless runs, to the trace.
void debug(std::string_view message);
// A debug line that comes over and over in normal play (a subtitle cleared): to the trace as a
// debug line, to the console only at the log's debug level, so a normal start stays silent.
void detail(std::string_view message);
void info(std::string_view message);
void warn(std::string_view message);
void error(std::string_view message);

} // namespace sky::log
