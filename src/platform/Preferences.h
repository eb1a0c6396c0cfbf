#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace sky {

// A stored value; std::monostate means "no value" (absent or just deleted).
using PrefValue = std::variant<std::monostate, int, float, std::string>;

// Persistent key/value store kept in one JSON file.
//
// Every write (set or delete) rewrites the file atomically before it returns,
// so flush() only matters after a write failed. Failures are logged, never
// thrown; the in-memory value stays and the next write or flush retries.
// A key holds one type: setting another type replaces the old value.
// Not thread-safe: use it from the game thread.
class Preferences {
public:
    using WriteObserver = std::function<void(const std::string& key, const PrefValue& value)>;

    // Loads `file` if it exists, through symbolic links (writes replace the link's target).
    // A corrupt or unreadable file is logged once, moved aside to "<name>.corrupt-<n>" and the
    // store starts empty; a bad entry is skipped alone, with a copy of the file kept the same way.
    // Something that is not a regular file is left untouched and the session does not save.
    // Temporary files left by a run killed while saving are removed.
    explicit Preferences(std::filesystem::path file);

    // A store that never touches the disk.
    static Preferences inMemory();

    // $XDG_DATA_HOME/skyline/prefs.json, else $HOME/.local/share/skyline/prefs.json,
    // else prefs.json in the working directory.
    static std::filesystem::path defaultPath();

    Preferences(Preferences&&) = default;
    Preferences& operator=(Preferences&&) = default;
    // Two live copies would overwrite each other's file.
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;
    ~Preferences() = default;

    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, std::string value);

    // Getters return the default when the key is absent or holds another type.
    [[nodiscard]] int getInt(const std::string& key, int defaultValue = 0) const;
    // A value outside low..high (an edit outside the game, a damaged file) is logged and reads as the default.
    [[nodiscard]] int getIntInRange(const std::string& key, int low, int high, int defaultValue) const;
    [[nodiscard]] float getFloat(const std::string& key, float defaultValue = 0.0f) const;
    [[nodiscard]] std::string getString(const std::string& key, const std::string& defaultValue = {}) const;
    [[nodiscard]] PrefValue get(const std::string& key) const;
    [[nodiscard]] bool hasKey(const std::string& key) const;

    // Deleting an absent key (or clearing an empty store) writes nothing.
    void deleteKey(const std::string& key);
    void deleteAll();

    // Retries saving if an earlier write failed; otherwise there is nothing to do.
    void flush();

    [[nodiscard]] bool hasUnsavedChanges() const { return unsaved_; }
    // The backing file; empty for an in-memory store.
    [[nodiscard]] const std::optional<std::filesystem::path>& file() const { return file_; }

    // Called after every set and delete (deleted keys report std::monostate),
    // in memory too. deleteAll reports each removed key in key order.
    WriteObserver onWrite;

private:
    Preferences() = default;

    void store(const std::string& key, PrefValue value);
    void notify(const std::string& key, const PrefValue& value) const;
    void save();
    void load();
    void setAside(const std::string& problem);
    void keepCopyAside(const std::string& reason);

    std::optional<std::filesystem::path> file_;
    std::filesystem::path target_; // file_ with its symbolic links followed
    std::map<std::string, PrefValue, std::less<>> values_;
    bool unsaved_ = false;
};

} // namespace sky
