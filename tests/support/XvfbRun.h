#pragma once
// Running the real program under a virtual display: whether xvfb-run is there, and a scratch
// folder for what a run writes.
#include <filesystem>
#include <sstream>
#include <string>

#include <unistd.h>

namespace skytest {

inline bool haveXvfbRun() {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && ::access((std::filesystem::path(dir) / "xvfb-run").c_str(), X_OK) == 0) return true;
    return false;
}

struct TempDir {
    std::filesystem::path path;
    explicit TempDir(const std::string& prefix = "skyline-run") {
        path = std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(path);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir() { std::filesystem::remove_all(path); }
    static inline int counter = 0;
};

} // namespace skytest
