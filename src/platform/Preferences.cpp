/*
 * Keeps typed key/value settings in memory and mirrors them to one JSON file, which is rewritten
 * whole when a setting changes. Construction resolves symbolic links into target_ and then loads
 * the file: an entry that cannot be decoded is skipped, and a file that cannot be used is moved
 * aside. A setter goes through store(), which updates values_, saves, and then tells the observer.
 * Saving writes a temporary file and renames it over target_. An empty file_ turns saving off, and
 * unsaved_ records a failed save so that flush() or the next change writes the values again.
 */
#include "platform/Preferences.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace sky {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using ValueMap = std::map<std::string, PrefValue, std::less<>>;

// File layout: {"version":1,"values":{"<key>":{"int":3}|{"float":0.5}|{"string":"x"}}}
constexpr int kFormatVersion = 1;
// These tags are part of the file format: they keep an int 3 apart from a float 3, and an entry
// under a tag that decodeEntry() does not know is skipped on load.
constexpr std::string_view kIntTag = "int";
constexpr std::string_view kFloatTag = "float";
constexpr std::string_view kStringTag = "string";
// JSON has no literal for these, so floats that hold them are written as strings.
constexpr std::string_view kNaN = "nan";
constexpr std::string_view kInfinity = "inf";
constexpr std::string_view kNegativeInfinity = "-inf";

// Reads errno, so call it right after the operation that failed, before another call can change
// the value.
std::string errnoMessage(std::string_view operation)
{
    return std::string(operation) + ": " + std::error_code(errno, std::generic_category()).message();
}

// ---- encoding -------------------------------------------------------------

json encodeFloat(float value)
{
    if (std::isnan(value))
        return kNaN;
    if (std::isinf(value))
        return value > 0 ? kInfinity : kNegativeInfinity;
    // Widening is exact and the JSON writer prints the shortest text that
    // reads back as the same double, so the float survives unchanged.
    return static_cast<double>(value);
}

// Wraps the value in an object with one member whose name gives its type, so float 0.5 becomes
// {"float":0.5}. A value that is none of the three types stays {}, which decodeEntry() skips on
// the next load.
json encodeValue(const PrefValue& value)
{
    json entry = json::object();
    if (const auto* i = std::get_if<int>(&value))
        entry[std::string(kIntTag)] = *i;
    else if (const auto* f = std::get_if<float>(&value))
        entry[std::string(kFloatTag)] = encodeFloat(*f);
    else if (const auto* s = std::get_if<std::string>(&value))
        entry[std::string(kStringTag)] = *s;
    return entry;
}

std::string serialize(const ValueMap& values)
{
    json encoded = json::object();
    for (const auto& [key, value] : values)
        encoded[key] = encodeValue(value);
    json document = json::object();
    document["version"] = kFormatVersion;
    document["values"] = std::move(encoded);
    try {
        // dump() throws type_error on invalid UTF-8, and the fallback below repeats the dump with
        // U+FFFD in place of the bad bytes. That output is valid UTF-8, so the next load accepts
        // the altered text as an ordinary value.
        return document.dump(2) + "\n";
    } catch (const json::type_error& error) {
        // Only invalid UTF-8 in a key or string gets here; saving the rest matters more.
        spdlog::warn("Preferences: a key or string value is not valid UTF-8 ({}); "
                     "saving it with replacement characters",
                     error.what());
        return document.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
    }
}

// ---- decoding -------------------------------------------------------------

// Messages quote what the file holds, cut so a huge value gives a readable line.
constexpr std::size_t kQuoteLength = 80;

std::string shortDump(const json& value)
{
    // The replace handler matters here: the default one throws on invalid UTF-8, and building a
    // log message must not fail on such text.
    std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
    if (text.size() > kQuoteLength)
        text = text.substr(0, kQuoteLength) + "...";
    return text;
}

// Going through JSON adds the quotes and escapes control characters, so a key with a newline in it
// still gives a one-line message.
std::string quotedKey(const std::string& key)
{
    return shortDump(json(key));
}

// Why an entry is skipped: an unknown shape (perhaps from a newer build) or a damaged value.
struct Skipped {
    std::string reason;
};
using DecodedEntry = std::variant<PrefValue, Skipped>;

// The parser stores a non-negative integer as unsigned and a negative one as signed, so each kind
// is compared in its own type before the cast to int. For example, 3000000000 arrives as unsigned,
// exceeds 2147483647 and is skipped, while -5 takes the signed branch. A number written as 3.0 is
// a floating-point value and is skipped too.
DecodedEntry decodeInt(const json& payload)
{
    constexpr auto kMax = std::numeric_limits<int>::max();
    constexpr auto kMin = std::numeric_limits<int>::min();
    if (payload.is_number_unsigned()) {
        const auto number = payload.get<std::uint64_t>();
        if (number <= static_cast<std::uint64_t>(kMax))
            return PrefValue{static_cast<int>(number)};
    } else if (payload.is_number_integer()) {
        const auto number = payload.get<std::int64_t>();
        if (number >= kMin && number <= kMax)
            return PrefValue{static_cast<int>(number)};
    }
    return Skipped{"should hold a 32-bit integer, got " + shortDump(payload)};
}

// Accepts any JSON number, so {"float":1} loads as 1.0, and also the three strings that
// encodeFloat() writes for values without a JSON literal.
DecodedEntry decodeFloat(const json& payload)
{
    if (payload.is_number()) {
        const auto number = payload.get<double>();
        // The range is checked before narrowing because converting a double outside the float
        // range is undefined. 1e39 is above the float maximum of about 3.4e38, so that entry is
        // skipped instead of turning into infinity.
        if (std::abs(number) <= std::numeric_limits<float>::max())
            return PrefValue{static_cast<float>(number)};
    } else if (payload.is_string()) {
        const auto& text = payload.get_ref<const std::string&>();
        if (text == kNaN)
            return PrefValue{std::numeric_limits<float>::quiet_NaN()};
        if (text == kInfinity)
            return PrefValue{std::numeric_limits<float>::infinity()};
        if (text == kNegativeInfinity)
            return PrefValue{-std::numeric_limits<float>::infinity()};
    }
    return Skipped{"should hold a float, got " + shortDump(payload)};
}

DecodedEntry decodeEntry(const json& entry)
{
    // Exactly one member is required, which makes begin() below valid and leaves no doubt about
    // which tag applies.
    if (!entry.is_object() || entry.size() != 1)
        return Skipped{"expected an object with one of \"int\", \"float\" or \"string\", got " + shortDump(entry)};
    const auto only = entry.begin();
    const std::string& tag = only.key();
    const json& payload = only.value();
    if (tag == kIntTag)
        return decodeInt(payload);
    if (tag == kFloatTag)
        return decodeFloat(payload);
    if (tag == kStringTag) {
        if (payload.is_string())
            return PrefValue{payload.get<std::string>()};
        return Skipped{"should hold a string, got " + shortDump(payload)};
    }
    return Skipped{"unknown value type " + quotedKey(tag)};
}

// ---- damaged bytes --------------------------------------------------------

// Deeper nesting than any file the game writes; bounding it keeps every later step shallow.
constexpr int kMaxNesting = 32;

// Scans the raw bytes, before the parser builds anything from them. Ordinary files reach depth 3
// (the root, "values" and one entry); the 33rd open bracket makes the file unusable. Mismatched
// brackets are not judged here, since the parser rejects them later.
bool nestedTooDeeply(std::string_view bytes)
{
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        // Brackets inside a string are text and must not count. A backslash skips the byte after
        // it, so the quote in \" does not end the string early.
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxNesting)
                return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

// Length of the valid UTF-8 sequence at the start of `s`, or 0.
std::size_t validSequence(std::string_view s)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const auto continuation = [&](std::size_t i) { return i < s.size() && (byte(i) & 0xC0) == 0x80; };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    // Leads 0xC0 and 0xC1 are left out because they could only encode ASCII in overlong form.
    // Bytes 0x80 to 0xBF are continuations and cannot start a sequence, so they fall through to 0.
    if (lead >= 0xC2 && lead <= 0xDF)
        return continuation(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (!continuation(1) || !continuation(2))
            return 0;
        if ((lead == 0xE0 && byte(1) < 0xA0) || (lead == 0xED && byte(1) > 0x9F))
            return 0; // overlong or a surrogate
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (!continuation(1) || !continuation(2) || !continuation(3))
            return 0;
        // After 0xF0 a second byte below 0x90 is overlong, and after 0xF4 one above 0x8F would
        // pass U+10FFFF, the last code point.
        if ((lead == 0xF0 && byte(1) < 0x90) || (lead == 0xF4 && byte(1) > 0x8F))
            return 0;
        return 4;
    }
    return 0;
}

// U+FFFD marks each invalid byte, so the entry holding it can be skipped after parsing.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Returns whether anything was replaced and leaves `bytes` as it was if not. The bytes 61 FF 62
// become 61 EF BF BD 62.
bool replaceInvalidUtf8(std::string& bytes)
{
    std::string clean;
    bool replaced = false;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = validSequence(std::string_view(bytes).substr(i));
        if (length == 0) {
            clean += kReplacement;
            replaced = true;
            // Moves on by a single byte, so valid text right after the damage survives. If E2 82
            // is followed by a quote, both bytes are replaced one by one and the quote still
            // closes its JSON string.
            ++i;
        } else {
            clean.append(bytes, i, length);
            i += length;
        }
    }
    if (replaced)
        bytes = std::move(clean);
    return replaced;
}

// Cannot tell an inserted U+FFFD from one the file already held, so decodeDocument() asks only
// when replaceInvalidUtf8() changed something. In such a file, an entry with a genuine U+FFFD is
// skipped as well.
bool holdsReplacement(const std::string& key, const PrefValue& value)
{
    const auto* text = std::get_if<std::string>(&value);
    return key.find(kReplacement) != std::string::npos ||
           (text != nullptr && text->find(kReplacement) != std::string::npos);
}

struct Document {
    ValueMap values;
    std::vector<std::string> skipped; // one message per skipped entry
};
// Either the decoded document or why the whole file is unusable.
using DecodedDocument = std::variant<Document, std::string>;

// Returns nothing when the header is usable, otherwise the reason it is not. decodeDocument()
// relies on this check when it calls root.at("values") and walks the result as an object.
std::optional<std::string> checkHeader(const json& root)
{
    if (!root.is_object())
        return "the top level is not a JSON object";
    const auto version = root.find("version");
    if (version == root.end() || !version->is_number_integer())
        return "\"version\" is missing or not an integer";
    // Any other version rejects the whole file, so raising kFormatVersion without a conversion
    // step sends existing files to setAside().
    if (version->get<std::int64_t>() != kFormatVersion)
        return "unsupported version " + version->dump();
    const auto values = root.find("values");
    if (values == root.end() || !values->is_object())
        return "\"values\" is missing or not an object";
    return std::nullopt;
}

// Takes the bytes by value because the UTF-8 repair edits them. Problems with the file as a whole
// return a message; a problem with one entry adds to `skipped` and the remaining entries still
// load.
DecodedDocument decodeDocument(std::string bytes)
{
    if (bytes.empty())
        return std::string("the file is empty");
    if (nestedTooDeeply(bytes))
        return "nested deeper than " + std::to_string(kMaxNesting) + " levels";
    // Must come before parsing: the parser rejects invalid UTF-8, so one damaged byte in a string
    // would otherwise cost the whole file and not just its entry.
    const bool damagedText = replaceInvalidUtf8(bytes);
    // With exceptions turned off, a syntax error yields a discarded value, which the next check
    // turns into a message.
    const json root = json::parse(bytes, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded())
        return std::string("not valid JSON");
    if (auto problem = checkHeader(root))
        return *problem;

    Document document;
    for (const auto& [key, entry] : root.at("values").items()) {
        auto decoded = decodeEntry(entry);
        if (auto* skipped = std::get_if<Skipped>(&decoded))
            document.skipped.push_back(quotedKey(key) + ": " + skipped->reason);
        else if (damagedText && holdsReplacement(key, std::get<PrefValue>(decoded)))
            document.skipped.push_back(quotedKey(key) + ": holds bytes that are not valid UTF-8");
        else
            document.values.emplace(key, std::move(std::get<PrefValue>(decoded)));
    }
    return document;
}

// ---- files ----------------------------------------------------------------

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    // Ignores the result of closing, which is enough for reading and for error paths; code that
    // writes data calls close() itself to see a late failure.
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    // Copying is disabled because two owners would close the same descriptor twice, and the second
    // close could hit an unrelated file that had been given the same number.
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    [[nodiscard]] int get() const { return fd_; }
    [[nodiscard]] bool valid() const { return fd_ >= 0; }
    // Closing can report a delayed write error, so callers check it.
    bool close() { return ::close(std::exchange(fd_, -1)) == 0; }

private:
    // A negative value means there is nothing to close, either because opening failed or because
    // close() has already given the descriptor up.
    int fd_;
};

// Far above any real file; a bigger one is damaged, and reading it whole could exhaust memory.
constexpr std::size_t kMaxFileSize = 16u << 20;

// Returns nothing on success and the reason on failure. `bytes` is appended to, so it should start
// empty, and after a failure it may hold part of the file.
std::optional<std::string> readWholeFile(const fs::path& path, std::string& bytes)
{
    // O_NONBLOCK keeps open() from waiting for a writer should the path have become a pipe since
    // load() checked its type.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!file.valid())
        return errnoMessage("open");
    char buffer[65536];
    for (;;) {
        const auto got = ::read(file.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errnoMessage("read");
        if (got == 0)
            return std::nullopt;
        // Checked before appending, so `bytes` does not grow past the limit. A file of exactly 16
        // MiB is still accepted.
        if (bytes.size() + static_cast<std::size_t>(got) > kMaxFileSize)
            return "larger than " + std::to_string(kMaxFileSize >> 20) + " MiB";
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

// write() may take just part of the text, so the loop drops what was accepted and goes on with the
// rest: if 4 of 10 bytes are written, the next call starts at the fifth. An interrupted call is
// repeated with the same text.
std::optional<std::string> writeAll(int fd, std::string_view text)
{
    while (!text.empty()) {
        const auto written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errnoMessage("write");
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return std::nullopt;
}

std::optional<std::string> writeAndSync(const fs::path& path, std::string_view text)
{
    // O_TRUNC clears a temporary file of the same name, so no old bytes can remain behind a
    // shorter new text.
    FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!file.valid())
        return errnoMessage("create " + path.string());
    if (auto error = writeAll(file.get(), text))
        return error;
    // The data has to reach the disk before the caller renames the file. Otherwise a crash could
    // leave the final name pointing at an empty or partial file.
    if (::fsync(file.get()) != 0)
        return errnoMessage("fsync");
    if (!file.close())
        return errnoMessage("close");
    return std::nullopt;
}

// Makes the rename itself durable; best effort, the data is already synced.
void syncDirectory(const fs::path& directory)
{
    FileDescriptor dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid())
        ::fsync(dir.get());
}

constexpr std::string_view kTemporaryMarker = ".tmp-";

// Temporary file in the same directory, then rename: readers (and a crash)
// only ever see the old or the new complete file.
std::optional<std::string> writeAtomically(const fs::path& file, std::string_view text)
{
    const fs::path directory = file.parent_path();
    if (!directory.empty()) {
        std::error_code error;
        fs::create_directories(directory, error);
        if (error)
            return "create directory " + directory.string() + ": " + error.message();
    }
    // The type is checked again at each save because rename() would replace a link or a pipe that
    // has appeared at this path since loading. A failed status gives type `none`, which is refused
    // as well, so the error code itself is not read.
    std::error_code statusError;
    const auto type = fs::symlink_status(file, statusError).type();
    if (type != fs::file_type::not_found && type != fs::file_type::regular)
        return "it is no longer a regular file, so it is left as it is";
    fs::path temporary = file;
    // The process id keeps two running processes from writing to the same temporary file, and
    // isStaleTemporary() later reads it back from the name, for example 1234 from
    // prefs.json.tmp-1234.
    temporary += std::string(kTemporaryMarker) + std::to_string(::getpid());
    auto error = writeAndSync(temporary, text);
    if (!error && ::rename(temporary.c_str(), file.c_str()) != 0)
        error = errnoMessage("rename");
    // Whichever step failed, the old file is still in place, because the rename comes last and
    // runs only after a complete write. Just the temporary file needs removing.
    if (error) {
        ::unlink(temporary.c_str());
        return error;
    }
    syncDirectory(directory.empty() ? fs::path(".") : directory);
    return std::nullopt;
}

// The file a chain of symbolic links ends at, so a write replaces the target and keeps the link.
fs::path followLinks(fs::path path)
{
    constexpr int kMaxLinks = 40; // as the kernel's own limit
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        // A path that does not exist is not a link, so a dangling link resolves to its missing
        // target and the first save creates the file there.
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(path, error)))
            return path;
        const fs::path next = fs::read_symlink(path, error);
        if (error)
            return path;
        // A relative target counts from the directory of the link: /a/prefs.json pointing to
        // ../b/p.json becomes /a/../b/p.json.
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    // Reached on a loop or an overlong chain. The result can still be a link, in which case load()
    // finds that it is not a regular file and turns saving off.
    return path;
}

// "<name>.tmp-<pid>" of a process that no longer runs: left by a run killed in the middle of a write.
bool isStaleTemporary(const fs::directory_entry& entry, const std::string& prefix)
{
    const std::string name = entry.path().filename().string();
    // A name equal to the prefix is refused too, which guarantees at least one character for the
    // std::stol call below.
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    const std::string digits = name.substr(prefix.size());
    // Nine digits give at most 999999999, which fits a 32-bit pid_t, so neither std::stol nor the
    // cast can overflow.
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const auto pid = static_cast<pid_t>(std::stol(digits));
    std::error_code error;
    if (!entry.is_regular_file(error) || entry.is_symlink(error))
        return false;
    // Signal 0 delivers nothing and just tests whether the process exists. Only ESRCH proves that
    // it is gone; EPERM means it runs under another user, so its file stays. A file whose id now
    // belongs to a different running process stays as well.
    return pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH;
}

void removeStaleTemporaries(const fs::path& file)
{
    const fs::path directory = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    const std::string prefix = file.filename().string() + std::string(kTemporaryMarker);
    std::error_code error;
    fs::directory_iterator entries(directory, error);
    // Uses the non-throwing increment, so a missing or unreadable directory just ends the cleanup
    // and loading goes on.
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        if (!isStaleTemporary(*entries, prefix))
            continue;
        std::error_code removeError;
        if (fs::remove(entries->path(), removeError))
            spdlog::info("Preferences: removed {}, left by a run that stopped while saving",
                         entries->path().string());
    }
}

// Tries prefs.json.corrupt-1, then -2 and so on, so earlier kept files are not overwritten. The
// status call does not follow links, so a dangling link counts as a taken name.
std::optional<fs::path> unusedAsideName(const fs::path& file)
{
    constexpr int kMaxAttempts = 100000;
    for (int n = 1; n <= kMaxAttempts; ++n) {
        fs::path candidate = file;
        candidate += ".corrupt-" + std::to_string(n);
        std::error_code error;
        const auto type = fs::symlink_status(candidate, error).type();
        if (type == fs::file_type::not_found)
            return candidate;
        if (type == fs::file_type::none)
            return std::nullopt; // cannot even look: give up rather than guess
    }
    return std::nullopt;
}

// Treats an empty variable like an unset one, so defaultPath() moves on to its next choice.
std::optional<std::string> environment(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0')
        return std::nullopt;
    return std::string(value);
}

// Gives null both for a missing key and for a value of another type, so getInt() on a key that
// holds a float returns the default and converts nothing. The pointer refers into the map and is
// valid until that entry is changed or erased.
template <class T>
const T* lookup(const ValueMap& values, const std::string& key)
{
    const auto found = values.find(key);
    return found == values.end() ? nullptr : std::get_if<T>(&found->second);
}

} // namespace

// ---- Preferences ----------------------------------------------------------

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)), target_(followLinks(*file_))
{
    // Runs last because it reads target_ and may clear file_ to turn saving off.
    load();
}

Preferences Preferences::inMemory()
{
    return Preferences();
}

// Tries XDG_DATA_HOME, then HOME, then the working directory. With XDG_DATA_HOME=/data the result
// is /data/skyline/prefs.json, while a relative value such as "data" falls through to HOME.
std::filesystem::path Preferences::defaultPath()
{
    // Relative XDG paths are invalid by the base-directory rules and are ignored.
    if (auto xdg = environment("XDG_DATA_HOME"); xdg && fs::path(*xdg).is_absolute())
        return fs::path(*xdg) / "skyline" / "prefs.json";
    if (auto home = environment("HOME"))
        return fs::path(*home) / ".local" / "share" / "skyline" / "prefs.json";
    std::error_code error;
    const fs::path workingDirectory = fs::current_path(error);
    return error ? fs::path("prefs.json") : workingDirectory / "prefs.json";
}

// Replaces whatever the key held, even a value of another type, after which the getter for the old
// type returns its default.
void Preferences::setInt(const std::string& key, int value)
{
    store(key, value);
}

void Preferences::setFloat(const std::string& key, float value)
{
    store(key, value);
}

void Preferences::setString(const std::string& key, std::string value)
{
    store(key, std::move(value));
}

int Preferences::getInt(const std::string& key, int defaultValue) const
{
    const auto* value = lookup<int>(values_, key);
    return value ? *value : defaultValue;
}

// Both bounds are inclusive. A stored value outside them is reported and left unchanged, and
// defaultValue is returned without being checked against the range.
int Preferences::getIntInRange(const std::string& key, int low, int high, int defaultValue) const
{
    const auto* value = lookup<int>(values_, key);
    if (value == nullptr)
        return defaultValue;
    if (*value >= low && *value <= high)
        return *value;
    spdlog::warn("Preferences: {} holds {}, outside {}..{}; using {}", quotedKey(key), *value, low, high,
                 defaultValue);
    return defaultValue;
}

float Preferences::getFloat(const std::string& key, float defaultValue) const
{
    const auto* value = lookup<float>(values_, key);
    return value ? *value : defaultValue;
}

std::string Preferences::getString(const std::string& key, const std::string& defaultValue) const
{
    const auto* value = lookup<std::string>(values_, key);
    return value ? *value : defaultValue;
}

// A missing key gives a default-constructed PrefValue, the same value that observers receive when
// a key is deleted.
PrefValue Preferences::get(const std::string& key) const
{
    const auto found = values_.find(key);
    return found == values_.end() ? PrefValue{} : found->second;
}

bool Preferences::hasKey(const std::string& key) const
{
    return values_.find(key) != values_.end();
}

void Preferences::deleteKey(const std::string& key)
{
    const auto found = values_.find(key);
    if (found == values_.end())
        return;
    values_.erase(found);
    save();
    notify(key, PrefValue{});
}

void Preferences::deleteAll()
{
    if (values_.empty())
        return;
    // The names are copied first because clear() destroys them. Clearing before the one save also
    // means that observers run when the old entries are already gone.
    std::vector<std::string> removed;
    removed.reserve(values_.size());
    for (const auto& entry : values_)
        removed.push_back(entry.first);
    values_.clear();
    save();
    for (const auto& key : removed)
        notify(key, PrefValue{});
}

void Preferences::flush()
{
    if (unsaved_)
        save();
}

// The order is memory, disk, observer, and the observer is told even if the save failed, since the
// new value is in effect either way.
void Preferences::store(const std::string& key, PrefValue value)
{
    // Stores a copy and keeps `value` for notify(), so an observer that deletes or overwrites this
    // key does not change the value it was handed.
    values_.insert_or_assign(key, value);
    save();
    notify(key, value);
}

void Preferences::notify(const std::string& key, const PrefValue& value) const
{
    // A copy, so an observer may replace onWrite while it runs.
    if (auto observer = onWrite)
        observer(key, value);
}

void Preferences::save()
{
    if (!file_)
        return;
    // The whole map is written each time, so one later success also covers changes whose own save
    // failed.
    if (auto error = writeAtomically(target_, serialize(values_))) {
        spdlog::warn("Preferences: could not save {} ({}); the change is kept in memory "
                     "and saving will be retried on the next write",
                     file_->string(), *error);
        unsaved_ = true;
        return;
    }
    unsaved_ = false;
}

void Preferences::load()
{
    const fs::path& path = target_;
    std::error_code error;
    const auto status = fs::symlink_status(path, error);
    // Type `none` means the status itself could not be read. That also starts with no values, and
    // writeAtomically() refuses to save for as long as the status keeps failing.
    if (status.type() == fs::file_type::not_found || status.type() == fs::file_type::none) {
        removeStaleTemporaries(path);
        return; // first run
    }
    if (!fs::is_regular_file(status)) {
        // A device, folder or pipe is not ours to move or replace.
        spdlog::warn("Preferences: {} is not a regular file; starting from defaults and not saving this session",
                     file_->string());
        file_.reset();
        return;
    }
    removeStaleTemporaries(path);
    std::string bytes;
    if (auto readError = readWholeFile(path, bytes)) {
        // setAside() either moves the file away or turns saving off, so the next save cannot
        // overwrite contents that were not loaded.
        setAside("could not be read (" + *readError + ")");
        return;
    }
    auto decoded = decodeDocument(bytes);
    if (auto* problem = std::get_if<std::string>(&decoded)) {
        setAside("is corrupt (" + *problem + ")");
        return;
    }
    auto& document = std::get<Document>(decoded);
    values_ = std::move(document.values);
    for (const auto& skipped : document.skipped)
        spdlog::warn("Preferences: skipped an entry of {}: {}", file_->string(), skipped);
    if (!document.skipped.empty())
        keepCopyAside("it had entries that were skipped");
}

// Call this before any values are loaded: it leaves values_ alone and deals just with the file. If
// the rename succeeds, saving stays on and the next write creates a fresh file at target_.
void Preferences::setAside(const std::string& problem)
{
    const fs::path& path = target_;
    std::error_code error;
    const auto aside = unusedAsideName(path);
    if (aside)
        fs::rename(path, *aside, error);
    if (aside && !error) {
        spdlog::warn("Preferences: {} {}; moved it aside to {} and starting from defaults",
                     file_->string(), problem, aside->string());
        return;
    }
    // Never overwrite a file we could not keep: run without saving instead.
    spdlog::warn("Preferences: {} {}; could not move it aside ({}), so starting from defaults "
                 "and not saving this session",
                 file_->string(), problem, aside ? error.message() : "no free name");
    file_.reset();
}

// Copies instead of moving because the file is still in use and its good entries are loaded. A
// failed copy is logged and saving stays on.
void Preferences::keepCopyAside(const std::string& reason)
{
    // The next write drops the skipped entries; keep the original bytes.
    const fs::path& path = target_;
    std::error_code error;
    const auto aside = unusedAsideName(path);
    if (aside)
        fs::copy_file(path, *aside, fs::copy_options::none, error);
    if (aside && !error)
        spdlog::warn("Preferences: kept a copy of {} at {} because {}", file_->string(), aside->string(), reason);
    else
        spdlog::warn("Preferences: could not keep a copy of {} ({})", file_->string(),
                     aside ? error.message() : "no free name");
}

} // namespace sky
