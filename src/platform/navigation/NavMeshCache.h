#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>

#include "platform/navigation/NavMeshBaker.h"

namespace sky {

// Baked navigation meshes kept between runs, one file per input: the key is a hash of the
// geometry (its triangles and solid boxes), the settings that shape the bake, the mesh format and
// the bake's version. Files live in
// $XDG_CACHE_HOME/skyline/navmesh/ (else ~/.cache/skyline/navmesh/). A file that is cut short,
// fails its checksum, belongs to another key or holds tiles Detour would misread is ignored and
// replaced by a fresh bake; cache trouble is logged but never reaches the trace, so a run behaves
// the same with a cache, without one and with a damaged one.
class NavMeshCache {
public:
    // How much the cache may hold; every changed input adds an entry, so old ones must go.
    struct Limits {
        size_t files = 32;
        uintmax_t bytes = 64u << 20;
    };

    // The mesh for this input: from the cache when a valid entry exists, else baked and stored.
    static NavBakeResult bake(const NavGeometry& geometry, const NavSettings& settings);

    static uint64_t key(const NavGeometry& geometry, const NavSettings& settings);
    // Empty when neither XDG_CACHE_HOME (absolute) nor HOME gives a place.
    static std::filesystem::path directory();
    static std::filesystem::path fileFor(uint64_t key);

    // The mesh in `file` when it is a sound entry for `key`; nullopt otherwise.
    static std::optional<NavBakeResult> load(const std::filesystem::path& file, uint64_t key);
    // Writes atomically (a temporary file renamed over the old one); false on any failure.
    static bool store(const std::filesystem::path& file, uint64_t key, const NavBakeResult& baked);
    // Brings `directory` within `limits`, least recently used entries first, never `keep`.
    // Entries that are not ours or cannot be read by this build go at once; a temporary file goes
    // only once its writer is gone (or it is an hour old), so a run storing its mesh beside this
    // one is never disturbed. Returns the number of files removed.
    static int prune(const std::filesystem::path& directory, const std::filesystem::path& keep, Limits limits);
};

} // namespace sky
