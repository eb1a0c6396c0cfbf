// libFuzzer target: any bytes as the preferences file. The load must not crash, must leave the
// bytes either in place or in a ".corrupt-N" copy, and a save afterwards must read back.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <spdlog/spdlog.h>

#include "platform/Preferences.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path dir = [] {
        spdlog::set_level(spdlog::level::off);
        // Memory-backed when there is one: every input saves, and fsync on a disk is slow.
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        const fs::path d = base / ("skyline-fuzz-prefs-" + std::to_string(::getpid()));
        fs::create_directories(d);
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(fs::is_directory("/dev/shm") ? fs::path("/dev/shm") / ("skyline-fuzz-prefs-" + std::to_string(::getpid()))
                                                        : fs::temp_directory_path() / ("skyline-fuzz-prefs-" + std::to_string(::getpid())),
                           ignored);
        });
        return d;
    }();
    const fs::path file = dir / "prefs.json";
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                  static_cast<std::streamsize>(size));
    {
        sky::Preferences prefs(file);
        prefs.setInt("fuzz", 1);
        if (prefs.file() && sky::Preferences(file).getInt("fuzz") != 1) std::abort();
    }
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(dir)) fs::remove(entry.path(), ignored);
    return 0;
}
