// The trace file: what reaches it, and what a failing disk does to a run.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/Trace.h"

namespace sky {
namespace {

namespace fs = std::filesystem;

// Every descriptor this process holds on `file`, with whether it closes on exec.
std::vector<bool> closeOnExecOf(const fs::path& file) {
    std::vector<bool> flags;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const fs::path target = fs::read_symlink(entry.path(), error);
        if (error || target != file) continue;
        const int fd = std::stoi(entry.path().filename().string());
        flags.push_back((::fcntl(fd, F_GETFD) & FD_CLOEXEC) != 0);
    }
    return flags;
}

// A browser started for a link must not inherit (and keep open) the trace.
TEST(Trace, TheFileIsOpenedCloseOnExec) {
    const fs::path file = fs::temp_directory_path() / ("skyline-trace-" + std::to_string(::getpid()) + ".jsonl");
    Trace trace;
    ASSERT_TRUE(trace.open(file));
    trace.write("scene", {{"name", "x"}});
    EXPECT_EQ(closeOnExecOf(fs::canonical(file)), std::vector<bool>{true});
    EXPECT_TRUE(trace.close());
    fs::remove(file);
}

TEST(Trace, AFailedWriteIsKeptAndReportedByClose) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    Trace trace;
    ASSERT_TRUE(trace.open("/dev/full"));
    trace.write("scene", {{"name", "x"}});
    trace.write("scene", {{"name", "y"}});
    EXPECT_FALSE(trace.close());
    ASSERT_TRUE(trace.error());
    EXPECT_EQ(*trace.error(), "write: No space left on device");
    trace.openInMemory();
    EXPECT_FALSE(trace.error()) << "a new open starts clean";
}

} // namespace
} // namespace sky
