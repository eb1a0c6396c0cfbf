#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

// Opens web pages in the desktop's browser. A link is parsed as RFC 3986 lays it out and accepted
// only as http or https with a host name (or an IPv6 literal), an optional port from 1 to 65535,
// no user name, and a path, query and fragment of the characters a link may hold as they are
// (anything else percent-encoded, "%" followed by two hex digits). It is started as an argument
// vector ("xdg-open", url) without a shell and without waiting. A refused link is logged and
// nothing is started. Each attempt is traced as a `link` line (url, opened: whether a process
// was really started).
class ExternalLink {
public:
    // Starts a process from an argument vector; returns whether it started.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    static bool open(std::string_view url);
    // Empty when acceptable, otherwise the reason for refusing.
    static std::string whyRefused(std::string_view url);
    static bool acceptable(std::string_view url) { return whyRefused(url).empty(); }

    // Replaces the real process start (tests, headless runs); an empty function restores it.
    static void setLauncher(Launcher launcher);

private:
    static bool spawnDetached(const std::vector<std::string>& argv);
    static Launcher& launcher();
};

} // namespace sky
