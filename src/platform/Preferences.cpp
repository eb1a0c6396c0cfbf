#include "platform/Preferences.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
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
constexpr std::string_view kIntTag = "int";
constexpr std::string_view kFloatTag = "float";
constexpr std::string_view kStringTag = "string";
// JSON has no literal for these, so floats that hold them are written as strings.
constexpr std::string_view kNaN = "nan";
constexpr std::string_view kInfinity = "inf";
constexpr std::string_view kNegativeInfinity = "-inf";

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

// An entry whose shape we do not know (perhaps written by a newer build): skip it.
struct Skipped {
    std::string reason;
};
// A known tag holding the wrong kind of value: the file is damaged.
struct Corrupt {
    std::string reason;
};
using DecodedEntry = std::variant<PrefValue, Skipped, Corrupt>;

DecodedEntry decodeInt(const std::string& key, const json& payload)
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
    return Corrupt{"\"" + key + "\" should hold a 32-bit integer, got " + payload.dump()};
}

DecodedEntry decodeFloat(const std::string& key, const json& payload)
{
    if (payload.is_number()) {
        const auto number = payload.get<double>();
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
    return Corrupt{"\"" + key + "\" should hold a float, got " + payload.dump()};
}

DecodedEntry decodeEntry(const std::string& key, const json& entry)
{
    if (!entry.is_object() || entry.size() != 1)
        return Skipped{"expected an object with one of \"int\", \"float\" or \"string\", got " + entry.dump()};
    const auto only = entry.begin();
    const std::string& tag = only.key();
    const json& payload = only.value();
    if (tag == kIntTag)
        return decodeInt(key, payload);
    if (tag == kFloatTag)
        return decodeFloat(key, payload);
    if (tag == kStringTag) {
        if (payload.is_string())
            return PrefValue{payload.get<std::string>()};
        return Corrupt{"\"" + key + "\" should hold a string, got " + payload.dump()};
    }
    return Skipped{"unknown value type \"" + tag + "\""};
}

struct Document {
    ValueMap values;
    std::vector<std::string> skipped; // one message per skipped entry
};
// Either the decoded document or why the whole file is unusable.
using DecodedDocument = std::variant<Document, std::string>;

std::optional<std::string> checkHeader(const json& root)
{
    if (!root.is_object())
        return "the top level is not a JSON object";
    const auto version = root.find("version");
    if (version == root.end() || !version->is_number_integer())
        return "\"version\" is missing or not an integer";
    if (version->get<std::int64_t>() != kFormatVersion)
        return "unsupported version " + version->dump();
    const auto values = root.find("values");
    if (values == root.end() || !values->is_object())
        return "\"values\" is missing or not an object";
    return std::nullopt;
}

DecodedDocument decodeDocument(const std::string& bytes)
{
    if (bytes.empty())
        return std::string("the file is empty");
    const json root = json::parse(bytes, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded())
        return std::string("not valid JSON");
    if (auto problem = checkHeader(root))
        return *problem;

    Document document;
    for (const auto& [key, entry] : root.at("values").items()) {
        auto decoded = decodeEntry(key, entry);
        if (auto* corrupt = std::get_if<Corrupt>(&decoded))
            return std::move(corrupt->reason);
        if (auto* skipped = std::get_if<Skipped>(&decoded))
            document.skipped.push_back("\"" + key + "\": " + skipped->reason);
        else
            document.values.emplace(key, std::move(std::get<PrefValue>(decoded)));
    }
    return document;
}

// ---- files ----------------------------------------------------------------

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    [[nodiscard]] int get() const { return fd_; }
    [[nodiscard]] bool valid() const { return fd_ >= 0; }
    // Closing can report a delayed write error, so callers check it.
    bool close() { return ::close(std::exchange(fd_, -1)) == 0; }

private:
    int fd_;
};

std::optional<std::string> readWholeFile(const fs::path& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return errnoMessage("open");
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad())
        return errnoMessage("read");
    return std::nullopt;
}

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
    FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!file.valid())
        return errnoMessage("create " + path.string());
    if (auto error = writeAll(file.get(), text))
        return error;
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
    fs::path temporary = file;
    temporary += ".tmp-" + std::to_string(::getpid());
    auto error = writeAndSync(temporary, text);
    if (!error && ::rename(temporary.c_str(), file.c_str()) != 0)
        error = errnoMessage("rename");
    if (error) {
        ::unlink(temporary.c_str());
        return error;
    }
    syncDirectory(directory.empty() ? fs::path(".") : directory);
    return std::nullopt;
}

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

std::optional<std::string> environment(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0')
        return std::nullopt;
    return std::string(value);
}

template <class T>
const T* lookup(const ValueMap& values, const std::string& key)
{
    const auto found = values.find(key);
    return found == values.end() ? nullptr : std::get_if<T>(&found->second);
}

} // namespace

// ---- Preferences ----------------------------------------------------------

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file))
{
    load();
}

Preferences Preferences::inMemory()
{
    return Preferences();
}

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

void Preferences::store(const std::string& key, PrefValue value)
{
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
    if (auto error = writeAtomically(*file_, serialize(values_))) {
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
    const fs::path& path = *file_;
    std::error_code error;
    const auto status = fs::status(path, error);
    if (status.type() == fs::file_type::not_found || status.type() == fs::file_type::none)
        return; // first run
    if (!fs::is_regular_file(status)) {
        setAside("is not a regular file");
        return;
    }
    std::string bytes;
    if (auto readError = readWholeFile(path, bytes)) {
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
        spdlog::warn("Preferences: skipped an entry of {}: {}", path.string(), skipped);
    if (!document.skipped.empty())
        keepCopyAside("it had entries that were skipped");
}

void Preferences::setAside(const std::string& problem)
{
    const fs::path& path = *file_;
    std::error_code error;
    const auto aside = unusedAsideName(path);
    if (aside)
        fs::rename(path, *aside, error);
    if (aside && !error) {
        spdlog::warn("Preferences: {} {}; moved it aside to {} and starting from defaults",
                     path.string(), problem, aside->string());
        return;
    }
    // Never overwrite a file we could not keep: run without saving instead.
    spdlog::warn("Preferences: {} {}; could not move it aside ({}), so starting from defaults "
                 "and not saving this session",
                 path.string(), problem, aside ? error.message() : "no free name");
    file_.reset();
}

void Preferences::keepCopyAside(const std::string& reason)
{
    // The next write drops the skipped entries; keep the original bytes.
    const fs::path& path = *file_;
    std::error_code error;
    const auto aside = unusedAsideName(path);
    if (aside)
        fs::copy_file(path, *aside, fs::copy_options::none, error);
    if (aside && !error)
        spdlog::warn("Preferences: kept a copy of {} at {} because {}", path.string(), aside->string(), reason);
    else
        spdlog::warn("Preferences: could not keep a copy of {} ({})", path.string(),
                     aside ? error.message() : "no free name");
}

} // namespace sky
