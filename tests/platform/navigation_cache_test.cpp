// The baked-mesh cache: keyed by its input, read back exactly, and never trusted when damaged.
#include <gtest/gtest.h>

#include <DetourNavMesh.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "support/PhysicsFixture.h"
#include "platform/Engine.h"
#include "platform/navigation/NavMeshCache.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/BoxCollider.h"

namespace sky {
namespace {

namespace fs = std::filesystem;

// A temporary XDG_CACHE_HOME for each test, the old value restored after.
class NavigationCache : public skytest::PhysicsFixture {
protected:
    // Named after the process and the test, so that tests running side by side do not read each
    // other's entries.
    fs::path root;
    std::optional<std::string> saved;

    void SetUp() override {
        PhysicsFixture::SetUp();
        // Kept as a string, since the pointer from getenv may not survive the setenv below.
        if (const char* v = std::getenv("XDG_CACHE_HOME")) saved = v;
        root = fs::temp_directory_path() / ("skyline-navcache-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        ::setenv("XDG_CACHE_HOME", root.c_str(), 1);
    }
    void TearDown() override {
        if (saved) ::setenv("XDG_CACHE_HOME", saved->c_str(), 1);
        else ::unsetenv("XDG_CACHE_HOME");
        fs::remove_all(root);
        // The base fixture goes last, mirroring SetUp, where it comes first.
        PhysicsFixture::TearDown();
    }

    // A 20 m floor with a wall across most of it.
    static NavGeometry level(float wallX = 0) {
        // addBox takes half sizes. The wall runs from z = -4 to 8 on a floor that ends at 10
        // either way, so the way round is open at both ends.
        NavGeometry g;
        g.addBox({0, -0.5f, 0}, math::identity(), {10, 0.5f, 10});
        g.addBox({wallX, 1, 2}, math::identity(), {0.5f, 1, 6});
        return g;
    }
    // A file that cannot be opened reads as an empty vector, so callers check the size or compare
    // the contents.
    static std::vector<unsigned char> read(const fs::path& f) {
        std::ifstream in(f, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Replaces the whole file. The parent directory must exist, as the stream does not create it.
    static void write(const fs::path& f, const std::vector<unsigned char>& bytes) {
        std::ofstream out(f, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // The tiles' bytes as Detour holds them, for comparing two meshes.
    static std::vector<unsigned char> tileBytes(const dtNavMesh& m) {
        // Takes the header and the vertices of each filled tile in slot order. Two meshes match
        // only if the same tiles sit in the same slots. The tile's pointers are left out, since
        // they differ from one load to the next.
        std::vector<unsigned char> out;
        for (int i = 0; i < m.getMaxTiles(); ++i)
            if (const dtMeshTile* t = m.getTile(i); t && t->header) {
                const auto* h = reinterpret_cast<const unsigned char*>(t->header);
                out.insert(out.end(), h, h + sizeof(dtMeshHeader));
                const auto* p = reinterpret_cast<const unsigned char*>(t->verts);
                out.insert(out.end(), p, p + sizeof(float) * 3 * t->header->vertCount);
            }
        return out;
    }
};

TEST_F(NavigationCache, SecondBakeComesFromTheCacheUnchanged) {
    const NavGeometry g = level();
    const NavSettings s;
    NavBakeResult first = NavMeshCache::bake(g, s);
    ASSERT_TRUE(first.mesh);
    // The cache root was removed in SetUp, so the first bake cannot find an entry.
    EXPECT_FALSE(first.fromCache);
    const fs::path file = NavMeshCache::fileFor(NavMeshCache::key(g, s));
    EXPECT_EQ(file.parent_path(), root / "skyline" / "navmesh");
    ASSERT_TRUE(fs::exists(file));
    NavBakeResult second = NavMeshCache::bake(g, s);
    ASSERT_TRUE(second.mesh);
    EXPECT_TRUE(second.fromCache);
    EXPECT_EQ(second.tiles, first.tiles);
    EXPECT_EQ(second.polygons, first.polygons);
    EXPECT_EQ(tileBytes(*second.mesh), tileBytes(*first.mesh));
}

TEST_F(NavigationCache, TheKeyFollowsGeometryAndBakeSettings) {
    const NavSettings s;
    const uint64_t base = NavMeshCache::key(level(), s);
    EXPECT_EQ(NavMeshCache::key(level(), s), base);
    // A quarter of a metre is enough to make another key.
    EXPECT_NE(NavMeshCache::key(level(0.25f), s), base) << "a wall moved";
    NavSettings radius = s;
    // The radius and the tile size both shape the mesh, so an entry baked with other values must
    // not be found.
    radius.agentRadius = 0.4f;
    EXPECT_NE(NavMeshCache::key(level(), radius), base);
    NavSettings tiles = s;
    tiles.tileSize = 32;
    EXPECT_NE(NavMeshCache::key(level(), tiles), base);
    NavSettings search = s;
    search.searchExtents = {5, 5, 5};
    search.crowdCapacity = 7;
    EXPECT_EQ(NavMeshCache::key(level(), search), base) << "settings the bake does not read leave the key alone";

    // The same triangles as loose faces: nothing solid behind them, so another bake.
    const NavGeometry boxes = level();
    NavGeometry faces;
    const auto& v = boxes.vertices();
    const auto& t = boxes.triangles();
    auto at = [&](int i) { return Vec3(v[i * 3], v[i * 3 + 1], v[i * 3 + 2]); };
    // Each face is added with three corners of its own, read from the boxes' index list.
    for (size_t i = 0; i + 2 < t.size(); i += 3) faces.addTriangle(at(t[i]), at(t[i + 1]), at(t[i + 2]));
    // Shows that the vertices are equal before the keys are compared, so their difference cannot
    // come from moved points.
    ASSERT_EQ(faces.vertices(), boxes.vertices());
    EXPECT_NE(NavMeshCache::key(faces, s), base) << "the solid boxes are bake input too";
}

TEST_F(NavigationCache, DamagedOrForeignFilesAreRebakedAndReplaced) {
    const NavGeometry g = level();
    const NavSettings s;
    const uint64_t key = NavMeshCache::key(g, s);
    const fs::path file = NavMeshCache::fileFor(key);
    const NavBakeResult fresh = NavMeshCache::bake(g, s);
    // The sound file, read before any case overwrites it. It is the source of the damaged versions
    // and what each rebake must reproduce.
    const std::vector<unsigned char> good = read(file);
    // An entry long enough that cutting or changing its middle damages real contents.
    ASSERT_GT(good.size(), 200u);
    // Another level's entry, valid in itself, put under this key's name.
    NavMeshCache::bake(level(3), s);
    const std::vector<unsigned char> other = read(NavMeshCache::fileFor(NavMeshCache::key(level(3), s)));

    // The bytes come from a function, so each case builds them from a fresh copy and leaves `good`
    // as it was.
    struct Case {
        const char* what;
        std::function<std::vector<unsigned char>()> bytes;
    };
    const Case cases[] = {
        {"empty", [] { return std::vector<unsigned char>{}; }},
        {"text", [] { return std::vector<unsigned char>{'h', 'e', 'l', 'l', 'o', '\n'}; }},
        {"cut short", [&] { return std::vector<unsigned char>(good.begin(), good.begin() + good.size() / 2); }},
        {"one byte flipped", [&] {
             auto b = good;
             // The length stays the same, so the size alone cannot give the damage away.
             b[b.size() / 2] ^= 0x40;
             return b;
         }},
        {"bytes added", [&] {
             auto b = good;
             // Put in before the last eight bytes, so the file still ends as a sound one does
             // while being four bytes longer.
             b.insert(b.end() - 8, {1, 2, 3, 4});
             return b;
         }},
        {"another key's entry", [&] { return other; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write(file, c.bytes());
        // load() must refuse the file by itself, before bake() gets the chance to replace it.
        EXPECT_FALSE(NavMeshCache::load(file, key));
        NavBakeResult r = NavMeshCache::bake(g, s);
        ASSERT_TRUE(r.mesh);
        EXPECT_FALSE(r.fromCache);
        EXPECT_EQ(tileBytes(*r.mesh), tileBytes(*fresh.mesh));
        // Byte for byte the same, so baking and storing must give the same result each time. It
        // also leaves a sound file for the next case to overwrite.
        EXPECT_EQ(read(file), good) << "the entry is replaced by a sound one";
    }
}

TEST_F(NavigationCache, AnUnusableCacheDirectoryStillBakes) {
    // A file where the directory should be: nothing can be stored, the bake goes on.
    fs::create_directories(root / "skyline");
    // A plain file now holds the name that the cache needs for its directory, so no entry can be
    // created below it.
    write(root / "skyline" / "navmesh", {'x'});
    NavBakeResult r = NavMeshCache::bake(level(), NavSettings{});
    EXPECT_TRUE(r.mesh);
    ::setenv("XDG_CACHE_HOME", "relative/cache", 1);
    const char* home = std::getenv("HOME");
    // Some environments have no HOME. There is then no fallback path to compare with, and the
    // check is left out.
    if (home && *home) {
        EXPECT_EQ(NavMeshCache::directory(), fs::path(home) / ".cache" / "skyline" / "navmesh")
            << "a relative XDG_CACHE_HOME is ignored";
    }
}

TEST_F(NavigationCache, PathsAreTheSameWithAndWithoutTheCache) {
    auto run = [&] {
        // The engine is reset between runs, so the second scene cannot go on using the first one's
        // mesh.
        engine().resetAll();
        load([](Scene& s) {
            Entity& floor = s.createEntity("Floor");
            floor.transform().setPosition({0, -0.5f, 0});
            floor.addComponent<BoxCollider>(Vec3(20, 1, 20));
            Entity& wall = s.createEntity("Wall");
            wall.transform().setPosition({0, 1, 2});
            wall.addComponent<BoxCollider>(Vec3(1, 2, 12));
        });
        return engine().scene()->system<Navigation>().findPath({-5, 0, 0}, {5, 0, 0});
    };
    const std::vector<Vec3> baked = run();
    ASSERT_GE(baked.size(), 3u) << "the path goes round the wall";
    // Shows that the first run stored an entry. Without one, the comparison below would only set
    // one bake against another.
    ASSERT_FALSE(fs::is_empty(root / "skyline" / "navmesh"));
    // Compared exactly: a mesh read back must give the same corners to the last bit, not merely
    // close ones.
    EXPECT_EQ(run(), baked);
}

} // namespace
} // namespace sky
