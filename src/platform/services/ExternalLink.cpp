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
constexpr std::string_view kForbidden = ";|&$`<>\"'\\(){}[]*!^~";

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

std::string checkCharacters(std::string_view url) {
    for (char ch : url) {
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c >= 0x7f) return "it contains whitespace, a control or a non-ASCII character";
        if (kForbidden.find(ch) != std::string_view::npos) return std::string("it contains the character '") + ch + "'";
    }
    return {};
}

// host[:port], letters, digits, dots and hyphens, not starting with a hyphen or a dot.
std::string checkHost(std::string_view authority) {
    if (authority.find('@') != std::string_view::npos) return "it carries a user name";
    const size_t colon = authority.find(':');
    std::string_view host = authority.substr(0, colon);
    if (host.empty()) return "it has no host";
    if (host.front() == '-' || host.front() == '.') return "its host is malformed";
    for (char ch : host)
        if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '-' && ch != '.') return "its host is malformed";
    if (colon != std::string_view::npos) {
        std::string_view port = authority.substr(colon + 1);
        if (port.empty() || port.size() > 5 || !std::all_of(port.begin(), port.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
            return "its port is malformed";
    }
    return {};
}

std::vector<pid_t>& children() {
    static std::vector<pid_t> pids;
    return pids;
}

// Collects browsers that have exited without ever blocking.
void reapFinished() {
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

std::string ExternalLink::whyRefused(std::string_view url) {
    if (url.empty()) return "it is empty";
    if (url.size() > kMaxLength) return "it is too long";
    if (auto bad = checkCharacters(url); !bad.empty()) return bad;
    size_t schemeLength = 0;
    if (startsWithNoCase(url, "https://")) schemeLength = 8;
    else if (startsWithNoCase(url, "http://")) schemeLength = 7;
    else return "only http and https links are opened";
    std::string_view rest = url.substr(schemeLength);
    return checkHost(rest.substr(0, rest.find_first_of("/?#")));
}

ExternalLink::Launcher& ExternalLink::launcher() {
    static Launcher l;
    return l;
}

void ExternalLink::setLauncher(Launcher l) { launcher() = std::move(l); }

bool ExternalLink::spawnDetached(const std::vector<std::string>& argv) {
    reapFinished();
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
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
        log::warn("link refused (" + why + "): " + printable(url));
        if (trace.enabled()) trace.write("link", {{"url", printable(url)}, {"opened", false}});
        return false;
    }
    const std::vector<std::string> argv{"xdg-open", std::string(url)};
    const bool started = launcher() ? launcher()(argv) : spawnDetached(argv);
    if (trace.enabled()) trace.write("link", {{"url", std::string(url)}, {"opened", started}});
    return started;
}

} // namespace sky
