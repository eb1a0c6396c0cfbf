// Helper of the crash-safety check (tests/scripts/prefs_crash_safety.sh).
//   prefs_writer write FILE   saves a growing state over and over until killed
//   prefs_writer check FILE   exit 0 when FILE is one complete state; prints its number;
//                             then opens it as the game does and fails if a temporary file remains
// A state is the number n written 4000 times into one string value, so a torn write shows.
#include <nlohmann/json.hpp>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "platform/Preferences.h"

namespace {

namespace fs = std::filesystem;
constexpr int kRepeats = 4000;

std::string stateText(long n) {
    std::string one = std::to_string(n) + ";";
    std::string text;
    text.reserve(one.size() * kRepeats);
    for (int i = 0; i < kRepeats; ++i) text += one;
    return text;
}

int write(const fs::path& file) {
    sky::Preferences prefs(file);
    for (long n = prefs.getInt("n", 0) + 1;; ++n) {
        prefs.setString("state", stateText(n));
        prefs.setInt("n", static_cast<int>(n));
    }
}

int check(const fs::path& file) {
    if (fs::exists(file)) {
        std::ifstream in(file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const auto root = nlohmann::json::parse(bytes, nullptr, false);
        if (root.is_discarded()) {
            std::cerr << "check: " << file << " does not parse\n";
            return 1;
        }
        const auto& values = root["values"];
        if (values.contains("state")) {
            const std::string state = values["state"]["string"].get<std::string>();
            const long n = std::stol(state.substr(0, state.find(';')));
            if (state != stateText(n)) {
                std::cerr << "check: a torn state\n";
                return 1;
            }
            std::cout << n << "\n";
        } else {
            std::cout << 0 << "\n";
        }
    } else {
        std::cout << 0 << "\n";
    }
    const sky::Preferences reopened(file); // removes what a killed run left
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
        if (entry.path().filename().string().find(".tmp-") != std::string::npos) {
            std::cerr << "check: " << entry.path() << " is left\n";
            return 1;
        }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: prefs_writer write|check FILE\n";
        return 64;
    }
    spdlog::set_default_logger(spdlog::stderr_color_st("prefs_writer"));
    const std::string mode = argv[1];
    if (mode == "write") return write(argv[2]);
    if (mode == "check") return check(argv[2]);
    std::cerr << "prefs_writer: unknown mode " << mode << "\n";
    return 64;
}
