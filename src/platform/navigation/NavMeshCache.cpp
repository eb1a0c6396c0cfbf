/*
 * Turns geometry and settings into a navigation mesh, reading it from a file when the same input
 * was baked before. bake() hashes the input into a key, the key names the file and load() rebuilds
 * the mesh from it; failing that, NavMeshBaker does the work, store() writes the result and
 * prune() trims the directory. A file holds magic, layout signature, key, mesh parameters, tile
 * count, polygon count, a size and a blob per tile, and last a hash over the bytes before it.
 * store() and parse() must agree on that order.
 */
#include "platform/navigation/NavMeshCache.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMesh.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <signal.h>
#include <unistd.h>

#include "platform/Log.h"

namespace sky {

namespace fs = std::filesystem;

namespace {

// Eight characters without a terminating zero, so it is written and compared by sizeof and must
// not go through string functions.
constexpr char kMagic[8] = {'S', 'K', 'Y', 'N', 'A', 'V', 'C', '1'};
// Part of layoutSignature(). Raise it when store() changes its fields or their order: parse()
// reads by position and could not tell an older file apart otherwise.
constexpr uint32_t kFormat = 1;
// Bumped whenever the bake itself changes, so meshes baked the old way are not reused.
// 2: the insides of solid boxes are dropped.
constexpr uint32_t kBakeVersion = 2;
// Far above any level's mesh; a bigger file is not ours.
constexpr size_t kMaxFileBytes = 256u << 20;

struct Hash {
    uint64_t value = 1469598103934665603ull;   // FNV-1a, 64 bits
    // Continues from the current value, so several calls hash like one call over the joined bytes.
    // Nothing marks where one piece ends, which is why key() adds element counts too.
    void bytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) value = (value ^ p[i]) * 1099511628211ull;
    }
    template <class T>
    void add(const T& v) {
        // Hashes raw memory. That suits the plain numbers passed here; a struct with padding could
        // give different hashes for equal values.
        bytes(&v, sizeof v);
    }
};

// Native byte order and struct sizes: a file from another build of Detour fails the key.
uint64_t layoutSignature() {
    Hash h;
    h.add(kFormat);
    h.add(DT_NAVMESH_MAGIC);
    h.add(DT_NAVMESH_VERSION);
    for (size_t s : {sizeof(dtMeshHeader), sizeof(dtPoly), sizeof(dtLink), sizeof(dtPolyDetail), sizeof(dtBVNode),
                     sizeof(dtOffMeshConnection), sizeof(dtPolyRef)})
        h.add(static_cast<uint64_t>(s));
    return h.value;
}

class Writer {
public:
    std::vector<unsigned char> out;
    template <class T>
    void put(const T& v) {
        // Copies the value as it lies in memory, so T must be trivially copyable and hold no
        // pointers. Reader::get() is the reverse.
        const auto* p = reinterpret_cast<const unsigned char*>(&v);
        out.insert(out.end(), p, p + sizeof v);
    }
    void putBytes(const unsigned char* p, size_t n) { out.insert(out.end(), p, p + n); }
};

// Walks over bytes it does not own: the buffer must outlive the reader and the pointers take()
// hands out. A request for more than is left fails without moving, so a cut file ends in a refused
// read.
class Reader {
public:
    Reader(const unsigned char* p, size_t n) : p_(p), left_(n) {}
    template <class T>
    bool get(T& v) {
        if (left_ < sizeof v) return false;
        // memcpy, because values follow one another without padding and p_ need not be aligned for
        // T.
        std::memcpy(&v, p_, sizeof v);
        p_ += sizeof v;
        left_ -= sizeof v;
        return true;
    }
    const unsigned char* take(size_t n) {
        if (left_ < n) return nullptr;
        const unsigned char* at = p_;
        p_ += n;
        left_ -= n;
        return at;
    }
    size_t left() const { return left_; }

private:
    const unsigned char* p_;
    size_t left_;
};

// The byte size Detour expects for a tile with this header (its own layout rule).
size_t expectedTileSize(const dtMeshHeader& h) {
    // Section sizes in the order they follow one another in the blob; 10 vertices give 4 * 3 * 10
    // = 120 bytes. The counts must have passed the range check in tileSound() first, since the
    // products are computed in int.
    const long sizes[] = {
        dtAlign4(sizeof(dtMeshHeader)),
        dtAlign4(static_cast<int>(sizeof(float)) * 3 * h.vertCount),
        dtAlign4(static_cast<int>(sizeof(dtPoly)) * h.polyCount),
        dtAlign4(static_cast<int>(sizeof(dtLink)) * h.maxLinkCount),
        dtAlign4(static_cast<int>(sizeof(dtPolyDetail)) * h.detailMeshCount),
        dtAlign4(static_cast<int>(sizeof(float)) * 3 * h.detailVertCount),
        dtAlign4(4 * h.detailTriCount),
        dtAlign4(static_cast<int>(sizeof(dtBVNode)) * h.bvNodeCount),
        dtAlign4(static_cast<int>(sizeof(dtOffMeshConnection)) * h.offMeshConCount),
    };
    long total = 0;
    for (long s : sizes) total += s;
    return static_cast<size_t>(total);
}

// What Detour indexes without checking: polygon corners, neighbours and detail ranges.
bool tileSound(const unsigned char* data, size_t size) {
    if (size < sizeof(dtMeshHeader)) return false;
    dtMeshHeader h;
    std::memcpy(&h, data, sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return false;
    // Bounds the counts before any arithmetic: 1 << 20 polygons of 32 bytes make 32 MiB, well
    // inside int, so a garbled count cannot overflow the sizes.
    constexpr int kLimit = 1 << 20;
    for (int n : {h.polyCount, h.vertCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount, h.detailTriCount,
                  h.bvNodeCount, h.offMeshConCount})
        if (n < 0 || n > kLimit) return false;
    // Polygons and detail meshes share an index, so their counts must be equal. The exact size
    // match is what keeps the reads below inside the blob.
    if (h.offMeshConCount != 0 || h.detailMeshCount != h.polyCount || expectedTileSize(h) != size) return false;
    const unsigned char* at = data + dtAlign4(sizeof(dtMeshHeader)) + dtAlign4(sizeof(float) * 3 * h.vertCount);
    for (int i = 0; i < h.polyCount; ++i) {
        dtPoly p;
        std::memcpy(&p, at + i * sizeof(dtPoly), sizeof p);
        if (p.vertCount < 3 || p.vertCount > DT_VERTS_PER_POLYGON || p.getType() != DT_POLYTYPE_GROUND) return false;
        for (int k = 0; k < p.vertCount; ++k) {
            if (p.verts[k] >= h.vertCount) return false;
            // Neighbours are stored plus one, with 0 for none: among 10 polygons, 10 means polygon
            // 9 and passes, while 11 is refused. With DT_EXT_LINK set the value names a tile side
            // instead, so the range test does not apply.
            const unsigned short n = p.neis[k];
            if (n != 0 && !(n & DT_EXT_LINK) && n > h.polyCount) return false;
        }
    }
    // On to the detail meshes. The links in between are not inspected, as addTile() builds them
    // anew.
    at += dtAlign4(sizeof(dtPoly) * h.polyCount) + dtAlign4(sizeof(dtLink) * h.maxLinkCount);
    for (int i = 0; i < h.detailMeshCount; ++i) {
        dtPolyDetail d;
        std::memcpy(&d, at + i * sizeof(dtPolyDetail), sizeof d);
        if (static_cast<long>(d.vertBase) + d.vertCount > h.detailVertCount ||
            static_cast<long>(d.triBase) + d.triCount > h.detailTriCount)
            return false;
    }
    return true;
}

// Needed beside the range checks in parse(): NaN or infinity in the origin or tile size would
// spoil every tile coordinate computed from them.
bool finite(const float* v, int n) {
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i])) return false;
    return true;
}

std::optional<std::vector<unsigned char>> readFile(const fs::path& file) {
    std::error_code error;
    // The size is checked before the buffer is allocated. An empty file comes back as an empty
    // vector, not as nullopt, so callers must check the length they need.
    const auto size = fs::file_size(file, error);
    if (error || size > kMaxFileBytes) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) return std::nullopt;
    return bytes;
}

std::optional<std::string> environment(const char* name) {
    const char* v = std::getenv(name);
    // A variable set to nothing counts as unset, so an empty XDG_CACHE_HOME falls through to HOME.
    if (!v || !*v) return std::nullopt;
    return std::string(v);
}

// Everything after the magic and before the checksum.
std::optional<NavBakeResult> parse(Reader& r, uint64_t key) {
    uint64_t signature = 0, fileKey = 0;
    // The signature comes first, since the structs that follow can be read only when the layout
    // matches. The key then catches a file that lies under another input's name.
    if (!r.get(signature) || signature != layoutSignature() || !r.get(fileKey) || fileKey != key) return std::nullopt;
    dtNavMeshParams params{};
    int32_t tiles = 0, polygons = 0;
    if (!r.get(params) || !r.get(tiles) || !r.get(polygons)) return std::nullopt;
    // Checked before init(), which allocates its tile slots from maxTiles. More tiles than slots
    // could not be added either.
    if (!finite(params.orig, 3) || !finite(&params.tileWidth, 1) || !finite(&params.tileHeight, 1) ||
        params.maxTiles <= 0 || params.maxTiles > (1 << 14) || params.maxPolys <= 0 || params.maxPolys > (1 << 16) ||
        tiles <= 0 || tiles > params.maxTiles || polygons < 0)
        return std::nullopt;
    NavMeshPtr mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(&params))) return std::nullopt;
    for (int i = 0; i < tiles; ++i) {
        uint32_t size = 0;
        if (!r.get(size)) return std::nullopt;
        const unsigned char* bytes = r.take(size);
        if (!bytes || !tileSound(bytes, size)) return std::nullopt;
        // Detour frees tile memory itself under DT_TILE_FREE_DATA, so the tile needs its own block
        // from dtAlloc and cannot stay in the file buffer. Ownership passes once addTile()
        // succeeds; after a failure the block is still ours to free.
        auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(size), DT_ALLOC_PERM));
        if (!data) return std::nullopt;
        std::memcpy(data, bytes, size);
        if (dtStatusFailed(mesh->addTile(data, static_cast<int>(size), DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(data);
            return std::nullopt;
        }
    }
    // Leftover bytes mean the tile count and the contents disagree, so the whole file is refused.
    if (r.left() != 0) return std::nullopt;
    // milliseconds stays 0 here; bake() fills in the time the load took.
    NavBakeResult result;
    result.mesh = std::move(mesh);
    result.tiles = tiles;
    result.polygons = polygons;
    result.fromCache = true;
    return result;
}

std::string entryName(uint64_t key) {
    char name[32];
    // Padded to 16 hex digits: key 255 gives 00000000000000ff.navmesh. entrySound() compares names
    // against this spelling.
    std::snprintf(name, sizeof name, "%016llx.navmesh", static_cast<unsigned long long>(key));
    return name;
}

// An entry this build could use: our magic and layout, the key its name says and a sound
// checksum (prune runs after a bake, which costs far more than reading the few entries).
bool entrySound(const fs::path& file) {
    const auto bytes = readFile(file);
    // 8 bytes of magic plus signature and key make 24, and with the checksum a usable file has at
    // least 32. The tiles themselves are not examined here; load() does that.
    constexpr size_t head = sizeof kMagic + 2 * sizeof(uint64_t);
    if (!bytes || bytes->size() < head + sizeof(uint64_t) || std::memcmp(bytes->data(), kMagic, sizeof kMagic) != 0)
        return false;
    uint64_t signature = 0, key = 0, stored = 0;
    std::memcpy(&signature, bytes->data() + sizeof kMagic, sizeof signature);
    std::memcpy(&key, bytes->data() + sizeof kMagic + sizeof signature, sizeof key);
    std::memcpy(&stored, bytes->data() + bytes->size() - sizeof stored, sizeof stored);
    Hash check;
    check.bytes(bytes->data(), bytes->size() - sizeof stored);
    return signature == layoutSignature() && stored == check.value &&
           entryName(key) == file.filename().string();
}

constexpr const char* kTempMark = ".navmesh.tmp";

// A temporary file nobody will rename any more: its writer has exited, or it is far older than
// any write takes (the pid may belong to another container or have been reused).
bool abandonedTemp(const fs::path& file, fs::file_time_type written, fs::file_time_type now) {
    const std::string name = file.filename().string();
    const auto age = now - written;
    if (age > std::chrono::hours(1)) return true;
    char* end = nullptr;
    // The name must contain kTempMark, which prune() has tested, or find() would return npos. From
    // 00000000000000ff.navmesh.tmp4711 this reads 4711.
    const long pid = std::strtol(name.c_str() + name.find(kTempMark) + std::strlen(kTempMark), &end, 10);
    // Signal 0 delivers nothing and merely asks whether the process exists. Other errors do not
    // count as gone: EPERM means it runs under another user. Text after the digits leaves the file
    // to the one-hour rule.
    const bool writerGone = pid > 0 && *end == '\0' && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
    return writerGone && age > std::chrono::seconds(10);
}

struct Entry {
    fs::path file;
    // The file's last write time, which bake() refreshes on a hit, so it stands for the last use.
    fs::file_time_type used;
    uintmax_t bytes = 0;
};

} // namespace

// A new setting that shapes the bake must be added here, or meshes made with its old value would
// be reused. walkableLayers acts through the collected geometry; searchExtents and crowdCapacity
// are left out, so changing them keeps the key. Order counts: the same triangles listed
// differently give another key.
uint64_t NavMeshCache::key(const NavGeometry& g, const NavSettings& s) {
    Hash h;
    h.add(layoutSignature());
    h.add(kBakeVersion);
    for (float f : {s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope, s.cellSize, s.cellHeight,
                    s.regionMinSize, s.regionMergeSize, s.edgeMaxLength, s.edgeMaxError, s.detailSampleDistance,
                    s.detailSampleMaxError})
        h.add(f);
    h.add(s.tileSize);
    // Counts go in ahead of the arrays, so bytes moving from the end of one array to the start of
    // the next still change the key.
    h.add(static_cast<uint64_t>(g.vertices().size()));
    h.add(static_cast<uint64_t>(g.triangles().size()));
    h.bytes(g.vertices().data(), g.vertices().size() * sizeof(float));
    h.bytes(g.triangles().data(), g.triangles().size() * sizeof(int));
    h.add(static_cast<uint64_t>(g.solids().size()));
    // Field by field, which keeps any padding in the struct out of the hash.
    for (const NavSolidBox& b : g.solids())
        for (float f : {b.center.x, b.center.y, b.center.z, b.rotation.w, b.rotation.x, b.rotation.y, b.rotation.z,
                        b.halfExtents.x, b.halfExtents.y, b.halfExtents.z})
            h.add(f);
    return h.value;
}

fs::path NavMeshCache::directory() {
    // Relative XDG paths are invalid by the base-directory rules and are ignored.
    if (auto xdg = environment("XDG_CACHE_HOME"); xdg && fs::path(*xdg).is_absolute())
        return fs::path(*xdg) / "skyline" / "navmesh";
    if (auto home = environment("HOME")) return fs::path(*home) / ".cache" / "skyline" / "navmesh";
    return {};
}

fs::path NavMeshCache::fileFor(uint64_t key) {
    const fs::path dir = directory();
    // Without this check the bare entry name would be a path in the working directory. An empty
    // path tells bake() and store() that there is no cache.
    if (dir.empty()) return {};
    return dir / entryName(key);
}

std::optional<NavBakeResult> NavMeshCache::load(const fs::path& file, uint64_t key) {
    auto bytes = readFile(file);
    if (!bytes) return std::nullopt;
    const size_t n = bytes->size();
    // The minimum of 16 bytes also keeps the subtractions below from wrapping round.
    if (n < sizeof kMagic + sizeof(uint64_t) || std::memcmp(bytes->data(), kMagic, sizeof kMagic) != 0) {
        log::info("navigation: " + file.string() + " is not a navigation cache file; baking anew");
        return std::nullopt;
    }
    Hash check;
    check.bytes(bytes->data(), n - sizeof(uint64_t));
    uint64_t stored = 0;
    std::memcpy(&stored, bytes->data() + n - sizeof stored, sizeof stored);
    Reader r(bytes->data() + sizeof kMagic, n - sizeof kMagic - sizeof stored);
    std::optional<NavBakeResult> result;
    // The checksum covers magic and header too, so damage anywhere before it is caught before
    // parsing. A match says nothing about key or layout, which parse() still tests.
    if (stored == check.value) result = parse(r, key);
    if (!result) log::info("navigation: the cached mesh " + file.string() + " is damaged or stale; baking anew");
    return result;
}

bool NavMeshCache::store(const fs::path& file, uint64_t key, const NavBakeResult& baked) {
    if (!baked.mesh || file.empty()) return false;
    const dtNavMesh& mesh = *baked.mesh;
    Writer w;
    w.putBytes(reinterpret_cast<const unsigned char*>(kMagic), sizeof kMagic);
    w.put(layoutSignature());
    w.put(key);
    w.put(*mesh.getParams());
    // getMaxTiles() counts slots, and some may be empty. The used ones are gathered first because
    // their number is written ahead of them.
    std::vector<const dtMeshTile*> tiles;
    for (int i = 0; i < mesh.getMaxTiles(); ++i)
        if (const dtMeshTile* t = mesh.getTile(i); t && t->header && t->dataSize > 0) tiles.push_back(t);
    w.put(static_cast<int32_t>(tiles.size()));
    w.put(static_cast<int32_t>(baked.polygons));
    for (const dtMeshTile* t : tiles) {
        w.put(static_cast<uint32_t>(t->dataSize));
        w.putBytes(t->data, static_cast<size_t>(t->dataSize));
    }
    Hash check;
    check.bytes(w.out.data(), w.out.size());
    w.put(check.value);

    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    // A name of its own per process, so runs side by side never write into one file.
    const fs::path temp = file.string() + ".tmp" + std::to_string(::getpid());
    {
        // The temporary file lies beside its target, so the rename stays within one file system.
        // The stream closes with this block, before the rename, and a failed open shows up at
        // flush() as well.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(w.out.data()), static_cast<std::streamsize>(w.out.size()));
        if (!out.flush()) error = std::make_error_code(std::errc::io_error);
    }
    if (!error) fs::rename(temp, file, error);
    if (error) {
        fs::remove(temp, error);
        log::info("navigation: could not keep the baked mesh in " + file.string());
        return false;
    }
    return true;
}

int NavMeshCache::prune(const fs::path& dir, const fs::path& keep, Limits limits) {
    std::error_code error;
    const auto now = fs::file_time_type::clock::now();
    std::vector<Entry> entries;
    int removed = 0;
    // Counts a file only when this call removed it, so one that another process took first is
    // passed over.
    auto drop = [&](const fs::path& f) {
        std::error_code e;
        if (fs::remove(f, e)) ++removed;
    };
    for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
        std::error_code e;
        if (!it->is_regular_file(e)) continue;
        const fs::path f = it->path();
        const std::string name = f.filename().string();
        const auto written = fs::last_write_time(f, e);
        if (e) continue;
        // Tested before the extension: a name ending in .navmesh.tmp4711 has the extension
        // .tmp4711 and would be skipped as foreign below.
        if (name.find(kTempMark) != std::string::npos) {
            if (abandonedTemp(f, written, now)) drop(f);
            continue;
        }
        if (f.extension() != ".navmesh") continue;   // not ours: leave it be
        if (f != keep && !entrySound(f)) {
            drop(f);
            continue;
        }
        entries.push_back({f, written, fs::file_size(f, e)});
    }
    // Newest first: what is kept is the longest run of recently used entries within the limits.
    std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
        if ((a.file == keep) != (b.file == keep)) return a.file == keep;
        return a.used > b.used;
    });
    // The sum includes dropped entries, so once it passes the limit the rest go too. With 64 MiB
    // allowed, sizes of 30, 30, 10 and 2 MiB sum to 30, 60, 70 and 72: the last two go, although 2
    // would still fit. keep sorts first and counts against the limits, but stays even when it
    // exceeds them alone.
    uintmax_t bytes = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        bytes += entries[i].bytes;
        if (entries[i].file != keep && (i >= limits.files || bytes > limits.bytes)) drop(entries[i].file);
    }
    if (removed > 0) log::info("navigation: removed " + std::to_string(removed) + " old file(s) from " + dir.string());
    return removed;
}

NavBakeResult NavMeshCache::bake(const NavGeometry& geometry, const NavSettings& settings) {
    // Empty geometry skips hashing and file access. An input whose bake gives no mesh is not
    // stored either, so it is baked again each time.
    if (geometry.empty()) return NavMeshBaker::bake(geometry, settings);
    const uint64_t k = key(geometry, settings);
    const fs::path file = fileFor(k);
    std::error_code error;
    const auto started = std::chrono::steady_clock::now();
    if (!file.empty() && fs::exists(file, error))
        if (auto cached = load(file, k)) {
            // Marks the entry as recently used, so pruning takes the ones no level needs first.
            fs::last_write_time(file, fs::file_time_type::clock::now(), error);
            cached->milliseconds =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
            // The result owns its mesh through a unique_ptr and cannot be copied out of the
            // optional.
            return std::move(*cached);
        }
    // From here a failing cache costs nothing but the reuse: the fresh mesh is returned whether or
    // not store() succeeds.
    NavBakeResult baked = NavMeshBaker::bake(geometry, settings);
    // Only a new entry makes the cache grow.
    if (store(file, k, baked)) prune(file.parent_path(), file, Limits{});
    return baked;
}

} // namespace sky
