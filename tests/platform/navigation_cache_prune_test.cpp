// Pruning the baked-mesh cache: bounded, least recently used first, and never in the way of a run
// that is writing its own entry.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/navigation/NavGeometry.h"
#include "platform/navigation/NavMeshCache.h"

namespace sky {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Each test fills a private cache directory, dates the files by hand so that their order of age is
// known, calls prune() and compares the names left with those expected. XDG_CACHE_HOME points to a
// temporary directory named after the process and the test, so runs side by side do not meet and
// the user's own cache stays untouched. entry() makes real entries by baking, and write() puts any
// bytes under any name. The return value of prune() is checked along with the names, as it counts
// the files removed.
class NavigationCachePrune : public ::testing::Test {
protected:
    fs::path root;
    fs::path dir;
    // Empty means the variable was not set, and TearDown then removes it again, since an empty
    // value is not the same as none.
    std::optional<std::string> saved;

    void SetUp() override {
        // Copied into a string now, because the pointer from getenv may not survive the setenv
        // below.
        if (const char* v = std::getenv("XDG_CACHE_HOME")) saved = v;
        root = fs::temp_directory_path() / ("skyline-navprune-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        ::setenv("XDG_CACHE_HOME", root.c_str(), 1);
        dir = root / "skyline" / "navmesh";
    }
    void TearDown() override {
        if (saved) ::setenv("XDG_CACHE_HOME", saved->c_str(), 1);
        else ::unsetenv("XDG_CACHE_HOME");
        fs::remove_all(root);
    }

    // A floor with a wall at `x`: each x is another input, so another entry.
    static NavGeometry level(float x) {
        NavGeometry g;
        g.addBox({0, -0.5f, 0}, math::identity(), {6, 0.5f, 6});
        g.addBox({x, 1, 0}, math::identity(), {0.5f, 1, 3});
        return g;
    }
    // Bakes the entry of `level(x)`, dated `age` ago.
    fs::path entry(float x, std::chrono::seconds age) {
        const NavGeometry g = level(x);
        NavMeshCache::bake(g, NavSettings{});
        const fs::path f = NavMeshCache::fileFor(NavMeshCache::key(g, NavSettings{}));
        // Dated last, because baking the entry gives it the present time.
        fs::last_write_time(f, fs::file_time_type::clock::now() - age);
        return f;
    }
    // The directory must exist already, as an ofstream does not create one. Tests call entry()
    // first, whose bake makes it.
    void write(const fs::path& f, const std::string& bytes, std::chrono::seconds age) {
        // The stream is a temporary that closes at the end of this statement. A later flush would
        // put the present time over the date set next.
        std::ofstream(f, std::ios::binary | std::ios::trunc) << bytes;
        fs::last_write_time(f, fs::file_time_type::clock::now() - age);
    }
    std::set<std::string> names() const {
        std::set<std::string> out;
        for (const auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string());
        return out;
    }
    static std::string name(const fs::path& f) { return f.filename().string(); }
    // The pid of a process that has exited.
    static pid_t deadPid() {
        // The parent waits for the child, because an exited process that has not been waited for
        // still holds its pid. _exit keeps the child from running the test program's exit
        // handlers.
        const pid_t child = ::fork();
        if (child == 0) ::_exit(0);
        ::waitpid(child, nullptr, 0);
        return child;
    }
};

TEST_F(NavigationCachePrune, KeepsTheMostRecentlyUsedWithinTheCountAndTheSize) {
    std::vector<fs::path> byAge;   // oldest first
    // The ages run from 600 s for the first down to 300 s for the last, a minute apart.
    for (int i = 0; i < 6; ++i) byAge.push_back(entry(0.5f * i, std::chrono::seconds(600 - 60 * i)));
    const uintmax_t size = fs::file_size(byAge[0]);

    // The entry in use stays even when it is the oldest.
    EXPECT_EQ(NavMeshCache::prune(dir, byAge[0], {.files = 3, .bytes = 1u << 30}), 3);
    // The entry in use takes one of the three places, so only the two newest of the others stay
    // and three files go.
    EXPECT_EQ(names(), (std::set<std::string>{name(byAge[0]), name(byAge[4]), name(byAge[5])}));

    // Two entries' worth of bytes (the entries are of one size, give or take a tile).
    EXPECT_EQ(NavMeshCache::prune(dir, {}, {.files = 100, .bytes = size * 2 + size / 2}), 1);
    // Two and a half sizes hold two entries but not three. With no entry named as in use, the
    // oldest is now free to go.
    EXPECT_EQ(names(), (std::set<std::string>{name(byAge[4]), name(byAge[5])}));

    EXPECT_EQ(NavMeshCache::prune(dir, {}, {}), 0) << "within the default limits nothing goes";
}

TEST_F(NavigationCachePrune, ReadingAnEntryMarksItRecentlyUsed) {
    const fs::path old = entry(0, 3600s);
    const fs::path newer = entry(1, 60s);
    NavMeshCache::bake(level(0), NavSettings{});   // from the cache
    // The bake above was a hit and renewed the date of `old`, so the entry that was written as the
    // younger one is now the older.
    EXPECT_EQ(NavMeshCache::prune(dir, {}, {.files = 1}), 1);
    EXPECT_EQ(names(), std::set<std::string>{name(old)});
    EXPECT_FALSE(fs::exists(newer));
}

TEST_F(NavigationCachePrune, DamagedAndForeignEntriesGoOtherFilesStay) {
    const fs::path good = entry(0, 60s);
    std::ifstream in(good, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_GT(bytes.size(), 100u);

    std::string flipped = bytes;
    // One bit changes and the length does not, so only a check of the contents can tell.
    flipped[flipped.size() / 2] ^= 0x20;
    // All three bad files carry the present time and the limits are the defaults, so neither age
    // nor count can be what removes them.
    write(dir / "00000000000000aa.navmesh", flipped, 0s);             // damaged
    write(dir / "00000000000000bb.navmesh", bytes, 0s);               // sound, but another key's
    write(dir / "00000000000000cc.navmesh", bytes.substr(0, 10), 0s); // cut short
    write(dir / "notes.txt", "not ours", 7200s);

    EXPECT_EQ(NavMeshCache::prune(dir, {}, {}), 3);
    EXPECT_EQ(names(), (std::set<std::string>{name(good), "notes.txt"}));
}

TEST_F(NavigationCachePrune, TemporaryFilesGoOnlyWhenTheirWriterIsGone) {
    const fs::path good = entry(0, 60s);
    const std::string base = name(good);
    const std::string mine = base + ".tmp" + std::to_string(::getpid());
    const std::string dead = "00000000000000dd.navmesh.tmp" + std::to_string(deadPid());
    // Like `dead` in all but age: a writer that is gone is not enough when the file is only just
    // written.
    const std::string justWritten = "00000000000000ee.navmesh.tmp" + std::to_string(deadPid());
    // The reverse case: the pid is alive, but at two hours old the file goes all the same.
    const std::string stale = "00000000000000ff.navmesh.tmp" + std::to_string(::getpid());
    write(dir / mine, "half written", 600s);   // a live writer, however slow
    write(dir / dead, "left by a crash", 60s);
    write(dir / justWritten, "being renamed", 0s);   // the pid may live in another container
    write(dir / stale, "from long ago", 7200s);

    EXPECT_EQ(NavMeshCache::prune(dir, {}, {.files = 1}), 2);
    EXPECT_EQ(names(), (std::set<std::string>{base, mine, justWritten})) << "temporary files do not count as entries";
}

TEST_F(NavigationCachePrune, StoringANewEntryPrunes) {
    const fs::path first = entry(0, 60s);
    write(dir / "00000000000000aa.navmesh", "damaged", 0s);
    // Storing this entry is what prunes. The test makes no call of its own until the end, where
    // nothing is left to remove.
    entry(1, 0s);
    EXPECT_FALSE(fs::exists(dir / "00000000000000aa.navmesh"));
    EXPECT_TRUE(fs::exists(first));
    EXPECT_EQ(NavMeshCache::prune(dir, {}, {}), 0);
}

TEST_F(NavigationCachePrune, AMissingDirectoryIsNothingToPrune) {
    EXPECT_EQ(NavMeshCache::prune(root / "nowhere", {}, {}), 0);
}

} // namespace
} // namespace sky
