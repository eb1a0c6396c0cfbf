/*
 * Checks a link piece by piece and, if no check objects, hands it to xdg-open as one argument. The
 * checks share a convention: an empty string means acceptable, and other text is the reason that
 * ends up in the warning. open() calls whyRefused() first, then either the installed launcher or
 * spawnDetached(). Spawned processes are kept in a process-wide list and collected at a later
 * start, because waiting for one would stall the game.
 */
#include "platform/services/ExternalLink.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>

#include "platform/Engine.h"
#include "platform/Log.h"

extern char** environ;

namespace sky {

namespace {

constexpr size_t kMaxLength = 2048;

// Plain ASCII ranges, so the locale has no say and bytes above 0x7f match nothing.
bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isUnreserved(char c) { return isAlpha(c) || isDigit(c) || c == '-' || c == '.' || c == '_' || c == '~'; }
bool isSubDelim(char c) { return std::string_view("!$&'()*+,;=").find(c) != std::string_view::npos; }

// Path, query or fragment: pchar ("unreserved / pct-encoded / sub-delims / : / @") plus `extra`.
std::string checkPart(std::string_view part, std::string_view what, std::string_view extra) {
    for (size_t i = 0; i < part.size(); ++i) {
        const char c = part[i];
        if (c == '%') {
            // Both digits must exist: "%4" has size 2, so 0 + 2 >= 2 refuses it, while "%41"
            // passes and the loop skips its digits.
            if (i + 2 >= part.size() || !isHex(part[i + 1]) || !isHex(part[i + 2]))
                return "its " + std::string(what) + " has a '%' without two hex digits";
            i += 2;
            continue;
        }
        if (isUnreserved(c) || isSubDelim(c) || c == ':' || c == '@' || extra.find(c) != std::string_view::npos) continue;
        // char may be signed; as unsigned, a byte such as 0xC3 compares as 195 and not as a
        // negative number.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7f) return "its " + std::string(what) + " holds whitespace, a control or a non-ASCII byte";
        return "its " + std::string(what) + " holds '" + std::string(1, c) + "', which a link must percent-encode";
    }
    return {};
}

// A DNS name: dot-separated labels of letters, digits and inner hyphens.
std::string checkHostName(std::string_view host) {
    if (host.empty()) return "it has no host";
    if (host.size() > 253) return "its host is too long";
    size_t start = 0;
    // The "<=" gives a trailing dot one more round: for "example." the start reaches 8, the label
    // is empty and the host is refused. Without the dot, start ends past the size and the loop
    // stops.
    while (start <= host.size()) {
        const size_t dot = std::min(host.find('.', start), host.size());
        const std::string_view label = host.substr(start, dot - start);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-')
            return "its host is malformed";
        for (char c : label)
            if (!isAlpha(c) && !isDigit(c) && c != '-') return "its host is malformed";
        start = dot + 1;
    }
    return {};
}

// An IPv6 literal: hex groups, colons and (for a mapped IPv4 tail) dots, in brackets.
std::string checkAddressLiteral(std::string_view host) {
    const std::string_view inside = host.substr(1, host.size() - 2);
    if (inside.size() < 2 || inside.find(':') == std::string_view::npos) return "its host is malformed";
    for (char c : inside)
        if (!isHex(c) && c != ':' && c != '.') return "its host is malformed";
    return {};
}

std::string checkPort(std::string_view port) {
    // The length limit comes before stoi: five digits reach at most 99999, which cannot overflow.
    // "00080" is accepted as 80, and a colon with nothing after it is refused.
    if (port.empty() || port.size() > 5 || !std::all_of(port.begin(), port.end(), isDigit)) return "its port is malformed";
    const int number = std::stoi(std::string(port));
    if (number < 1 || number > 65535) return "its port is outside 1 to 65535";
    return {};
}

// host[:port]; no user name: "https://bank.example@evil.example" misleads the reader.
std::string checkAuthority(std::string_view authority) {
    if (authority.find('@') != std::string_view::npos) return "it carries a user name";
    std::string_view host = authority, port;
    bool hasPort = false;
    if (!authority.empty() && authority.front() == '[') {
        // The closing bracket is found first because the address itself holds colons; only a colon
        // after it starts a port, as in "[::1]:8080".
        const size_t close = authority.find(']');
        if (close == std::string_view::npos) return "its host is malformed";
        host = authority.substr(0, close + 1);
        const std::string_view rest = authority.substr(close + 1);
        if (!rest.empty() && rest.front() != ':') return "its host is malformed";
        hasPort = !rest.empty();
        if (hasPort) port = rest.substr(1);
        if (auto bad = checkAddressLiteral(host); !bad.empty()) return bad;
    } else {
        // Splits at the first colon, so in "a:1:2" the port is "1:2" and fails the digit test.
        const size_t colon = authority.find(':');
        host = authority.substr(0, colon);
        hasPort = colon != std::string_view::npos;
        if (hasPort) port = authority.substr(colon + 1);
        if (auto bad = checkHostName(host); !bad.empty()) return bad;
    }
    return hasPort ? checkPort(port) : std::string();
}

std::string schemeProblem(std::string_view scheme) {
    std::string lower(scheme);
    // Schemes ignore case, so "HTTPS" passes too. tolower needs a value in the unsigned char
    // range.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower == "http" || lower == "https" ? std::string() : "only http and https links are opened";
}

std::vector<pid_t>& children() {
    static std::vector<pid_t> pids;
    return pids;
}

// Collects browsers that have exited without ever blocking.
void reapFinished() {
    // waitpid gives 0 while the process runs, which keeps it in the list. Its pid (now collected)
    // or -1 (nothing to wait for) removes it, so a collected pid is not waited for again.
    std::erase_if(children(), [](pid_t pid) {
        int status = 0;
        return waitpid(pid, &status, WNOHANG) != 0;
    });
}

// For logs and the trace: a refused link may hold bytes that are not text.
std::string printable(std::string_view url) {
    std::string out(url.substr(0, 200));
    for (char& ch : out) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c >= 0x7f) ch = '?';
    }
    return out;
}

} // namespace

// Parsed as RFC 3986 lays a link out: scheme "://" authority path ["?" query] ["#" fragment].
std::string ExternalLink::whyRefused(std::string_view url) {
    if (url.empty()) return "it is empty";
    if (url.size() > kMaxLength) return "it is longer than " + std::to_string(kMaxLength) + " characters";
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 || !isAlpha(url[0])) return "it has no scheme";
    if (auto bad = schemeProblem(url.substr(0, colon)); !bad.empty()) return bad;
    std::string_view rest = url.substr(colon + 1);
    if (rest.substr(0, 2) != "//") return "it has no host";
    rest.remove_prefix(2);
    // The authority ends at the first of these, so the path is empty or starts with '/'.
    const size_t authorityEnd = std::min(rest.find_first_of("/?#"), rest.size());
    if (auto bad = checkAuthority(rest.substr(0, authorityEnd)); !bad.empty()) return bad;
    rest.remove_prefix(authorityEnd);
    // The fragment is cut off before the query is looked for, since it may hold a '?' of its own:
    // "/a#b?c" has no query and the fragment "b?c". A missing mark gives the full size, which
    // leaves that part empty.
    const size_t hash = std::min(rest.find('#'), rest.size());
    const std::string_view fragment = hash < rest.size() ? rest.substr(hash + 1) : std::string_view{};
    rest = rest.substr(0, hash);
    const size_t question = std::min(rest.find('?'), rest.size());
    const std::string_view query = question < rest.size() ? rest.substr(question + 1) : std::string_view{};
    if (auto bad = checkPart(rest.substr(0, question), "path", "/"); !bad.empty()) return bad;
    if (auto bad = checkPart(query, "query", "/?"); !bad.empty()) return bad;
    return checkPart(fragment, "fragment", "/?");
}

ExternalLink::Launcher& ExternalLink::launcher() {
    static Launcher l;
    return l;
}

void ExternalLink::setLauncher(Launcher l) { launcher() = std::move(l); }

bool ExternalLink::spawnDetached(const std::vector<std::string>& argv) {
    reapFinished();
    std::vector<char*> args;
    // The pointers borrow from argv, which outlives the call; the list must end in null for the
    // spawn call.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    // Searches PATH for argv[0], so argv must not be empty. The result is an error number, not
    // errno. Success says that a process started, not that a page opened.
    const int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (rc != 0) {
        log::warn("could not start " + argv[0] + " (error " + std::to_string(rc) + ")");
        return false;
    }
    children().push_back(pid);
    return true;
}

bool ExternalLink::open(std::string_view url) {
    auto& trace = engine().trace;
    if (const std::string why = whyRefused(url); !why.empty()) {
        log::warn("link refused (" + why + "): " + printable(url) + (url.size() > 200 ? "..." : ""));
        if (trace.enabled()) trace.write("link", {{"url", printable(url)}, {"opened", false}});
        return false;
    }
    const std::vector<std::string> argv{"xdg-open", std::string(url)};
    // An installed launcher replaces the spawn entirely, and its answer is the one traced and
    // returned.
    const bool started = launcher() ? launcher()(argv) : spawnDetached(argv);
    // "opened" says whether a browser was really started: false in headless runs, which start none.
    if (trace.enabled()) trace.write("link", {{"url", std::string(url)}, {"opened", started}});
    return started;
}

} // namespace sky
