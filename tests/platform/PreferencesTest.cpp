/*
 * Checks the preference store by writing through one Preferences object and then reading the file
 * itself or opening a second store on the same path. Tests that touch the disk work in a TempDir,
 * which is removed when the test ends, and LogCapture collects the warnings a store emits. Loading
 * takes place in the constructor, so a capture must exist before the store whose loading it
 * observes. The cases cover the file format, damaged input, unusual file types, failed writes, the
 * write observer and the default path.
 */
#include "platform/Preferences.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace sky {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Owns one fresh directory per object. The process id keeps parallel test runs apart, and the
// counter separates directories within one process.
class TempDir {
public:
    TempDir()
    {
        static int counter = 0;
        path_ = fs::temp_directory_path() /
                ("skyline-prefs-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // A crashed run whose process id has been reused may have left a directory of this name;
        // its files would upset the tests that compare file names.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir()
    {
        // The overload with an error code doesn't report failures by throwing; an exception
        // leaving a destructor would end the whole test program.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    // A copy would remove the directory while the other object still used it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    [[nodiscard]] const fs::path& path() const { return path_; }
    [[nodiscard]] fs::path prefsFile() const { return path_ / "prefs.json"; }

    [[nodiscard]] std::vector<std::string> fileNames() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(path_))
            names.push_back(entry.path().filename().string());
        // Directory iteration has no defined order, so names are sorted to let tests compare whole
        // lists.
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    fs::path path_;
};

// Routes the default logger into a string for the lifetime of the object.
class LogCapture {
public:
    // The previous logger is saved before the new one replaces it, as the destructor has to put it
    // back.
    LogCapture() : previous_(spdlog::default_logger())
    {
        // The sink keeps a reference to stream_, so the stream must outlive its use as the default
        // logger's target. The destructor's body restores the old logger before the members are
        // destroyed.
        auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(stream_);
        // Writes the level, a bar and the message, so a warning reads "warning|..." and tests can
        // check the level by searching the text.
        sink->set_pattern("%l|%v");
        spdlog::set_default_logger(std::make_shared<spdlog::logger>("capture", std::move(sink)));
    }
    ~LogCapture() { spdlog::set_default_logger(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    [[nodiscard]] std::vector<std::string> lines() const
    {
        // Splits at line breaks, so the count equals the number of messages only while no message
        // contains a break itself.
        std::vector<std::string> result;
        std::istringstream in(stream_.str());
        for (std::string line; std::getline(in, line);)
            result.push_back(line);
        return result;
    }
    [[nodiscard]] std::string text() const { return stream_.str(); }

private:
    std::ostringstream stream_;
    std::shared_ptr<spdlog::logger> previous_;
};

std::string readBytes(const fs::path& path)
{
    // Binary mode and stream iterators keep null bytes, line ends and spaces, which matters when
    // damaged files are compared byte for byte.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& path, const std::string& bytes)
{
    // The stream is a temporary that closes at the end of the statement, so the bytes are in the
    // file before the next line runs.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

json readJson(const fs::path& path)
{
    // Malformed text makes parse throw, which fails the calling test.
    return json::parse(readBytes(path));
}

TEST(Preferences, ValuesSurviveARestart)
{
    // The inner scope ends the first store before the second opens, as a restart would. The
    // directory is declared outside it so that the file survives.
    TempDir dir;
    {
        Preferences prefs(dir.prefsFile());
        prefs.setInt("MaxLevelPref", 3);
        prefs.setFloat("volume", 0.25f);
        prefs.setString("comboArrangement", "1234");
    }
    const Preferences reopened(dir.prefsFile());
    EXPECT_EQ(reopened.getInt("MaxLevelPref"), 3);
    EXPECT_EQ(reopened.getFloat("volume"), 0.25f);
    EXPECT_EQ(reopened.getString("comboArrangement"), "1234");
    // Comparing the PrefValue checks the stored type as well as the number.
    EXPECT_EQ(reopened.get("volume"), PrefValue{0.25f});
    EXPECT_FALSE(reopened.hasKey("gamecash"));
}

TEST(Preferences, FileHasTheDocumentedShape)
{
    TempDir dir;
    Preferences prefs(dir.prefsFile());
    prefs.setInt("MaxLevelPref", 3);
    prefs.setFloat("volume", 0.5f);
    prefs.setString("comboArrangement", "1234");
    // Both sides are parsed, so key order and spacing in the file don't matter, while an extra or
    // missing member does.
    EXPECT_EQ(readJson(dir.prefsFile()), json::parse(R"({"version": 1, "values": {
        "MaxLevelPref": {"int": 3},
        "volume": {"float": 0.5},
        "comboArrangement": {"string": "1234"}}})"));
}

// Each step runs against one live store; the file must match right after it.
TEST(Preferences, EveryWriteIsOnDiskWithoutFlush)
{
    TempDir dir;
    Preferences prefs(dir.prefsFile());
    // Steps build on each other: expectedValues is the complete content after that step, not just
    // its own change, so reordering them breaks the later ones.
    struct Step {
        const char* what;
        std::function<void(Preferences&)> write;
        const char* expectedValues;
    };
    const std::vector<Step> steps = {
        {"set int", [](Preferences& p) { p.setInt("a", 1); }, R"({"a": {"int": 1}})"},
        {"set float", [](Preferences& p) { p.setFloat("b", 2.5f); }, R"({"a": {"int": 1}, "b": {"float": 2.5}})"},
        {"overwrite", [](Preferences& p) { p.setInt("a", 7); }, R"({"a": {"int": 7}, "b": {"float": 2.5}})"},
        {"set string", [](Preferences& p) { p.setString("c", "x y"); },
         R"({"a": {"int": 7}, "b": {"float": 2.5}, "c": {"string": "x y"}})"},
        {"delete", [](Preferences& p) { p.deleteKey("b"); }, R"({"a": {"int": 7}, "c": {"string": "x y"}})"},
        {"delete all", [](Preferences& p) { p.deleteAll(); }, R"({})"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.write(prefs);
        // The extra parentheses keep the commas inside the braces from being read as further macro
        // arguments.
        EXPECT_EQ(readJson(dir.prefsFile()), (json{{"version", 1}, {"values", json::parse(step.expectedValues)}}));
        EXPECT_EQ(dir.fileNames(), std::vector<std::string>{"prefs.json"}) << "no temporary file is left behind";
        EXPECT_FALSE(prefs.hasUnsavedChanges());
    }
}

TEST(Preferences, CorruptFileIsReportedSetAsideAndDefaultsUsed)
{
    // reasonFragment is a piece of the expected warning, which ties each kind of damage to its own
    // reason.
    struct Case {
        const char* name;
        std::string bytes;
        const char* reasonFragment;
    };
    // The garbage case gives its length because a string built from the pointer alone would end at
    // the leading null byte. The last case opens 300000 arrays, enough to exhaust the stack of a
    // parser that recurses without a depth limit.
    const std::vector<Case> cases = {
        {"garbage bytes", std::string("\x00\xff\x13 garbage {", 14), "not valid JSON"},
        {"empty file", "", "empty"},
        {"truncated JSON", R"({"version":1,"values":{"MaxLevelPref":{"int":3})", "not valid JSON"},
        {"top level is an array", "[1, 2, 3]", "top level"},
        {"no values", R"({"version":1})", "\"values\""},
        {"values is an array", R"({"version":1,"values":[]})", "\"values\""},
        {"version is a string", R"({"version":"1","values":{}})", "\"version\""},
        {"unknown version", R"({"version":2,"values":{}})", "version 2"},
        {"nested without end", R"({"version":1,"values":{"k":{"string":)" + std::string(300000, '[') + "}}}",
         "nested deeper than"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        writeBytes(dir.prefsFile(), c.bytes);
        // The directory is new for each case, so the first free number is 1.
        const fs::path aside = dir.path() / "prefs.json.corrupt-1";
        {
            LogCapture log;
            Preferences prefs(dir.prefsFile());
            // Exactly one message per damaged file; the check is an ASSERT because the searches
            // below rely on it.
            ASSERT_EQ(log.lines().size(), 1u) << log.text();
            EXPECT_NE(log.text().find("warning|"), std::string::npos) << log.text();
            EXPECT_NE(log.text().find(c.reasonFragment), std::string::npos) << log.text();
            EXPECT_NE(log.text().find("prefs.json.corrupt-1"), std::string::npos) << log.text();

            // The damaged file is moved and not copied: its bytes are under the new name, and the
            // old name stays free until the next write.
            EXPECT_EQ(readBytes(aside), c.bytes);
            EXPECT_FALSE(fs::exists(dir.prefsFile()));
            EXPECT_FALSE(prefs.hasKey("MaxLevelPref"));
            EXPECT_EQ(prefs.getInt("MaxLevelPref", 1), 1);

            // This write creates a valid prefs.json in place of the one moved away, and the
            // reopening below reads it without a warning.
            prefs.setInt("MaxLevelPref", 3);
        }
        LogCapture log;
        const Preferences reopened(dir.prefsFile());
        EXPECT_EQ(log.text(), "");
        EXPECT_EQ(reopened.getInt("MaxLevelPref"), 3);
        EXPECT_EQ(readBytes(aside), c.bytes) << "the set-aside copy is never rewritten";
    }
}

// One damaged value costs only its own entry: cash and the unlocked levels stay.
TEST(Preferences, ABadValueSkipsOnlyItsEntryAndKeepsACopyOfTheFile)
{
    // entry is pasted between gamecash and the other two values, so the loader has to carry on
    // past the damage as well as keep what came before it.
    struct Case {
        const char* name;
        std::string entry;
        const char* reasonFragment;
    };
    // 4294967296 is 2^32, which would become 0 if simply cut to 32 bits, and 1e39 lies above the
    // largest float, about 3.4e38. The split literals stop a hex escape from swallowing the next
    // letter: in "\xffb" the b would count as another digit.
    const std::vector<Case> cases = {
        {"int holds a string", R"("bad": {"int": "3"})", "32-bit integer"},
        {"int holds a fraction", R"("bad": {"int": 1.5})", "32-bit integer"},
        {"int far out of range", R"("bad": {"int": 1e30})", "32-bit integer"},
        {"int just out of range", R"("bad": {"int": 4294967296})", "32-bit integer"},
        {"float holds a bool", R"("bad": {"float": true})", "float"},
        {"float out of range", R"("bad": {"float": 1e39})", "float"},
        {"string holds a number", R"("bad": {"string": 1234})", "string"},
        {"string with an invalid UTF-8 byte", "\"bad\": {\"string\": \"a\xff" "b\"}", "not valid UTF-8"},
        {"key with an invalid UTF-8 byte", "\"b\xc3\x28" "d\": {\"int\": 1}", "not valid UTF-8"},
        {"a huge value is quoted short", R"("bad": {"int": ")" + std::string(100000, 'x') + "\"}", "xxx..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string original = R"({"version": 1, "values": {"gamecash": {"int": 1200}, )" + c.entry +
                                     R"(, "MaxLevelPref": {"int": 3}, "volume": {"float": 0.5}}})";
        writeBytes(dir.prefsFile(), original);
        LogCapture log;
        Preferences prefs(dir.prefsFile());
        EXPECT_EQ(prefs.getInt("gamecash"), 1200);
        EXPECT_EQ(prefs.getInt("MaxLevelPref"), 3);
        EXPECT_EQ(prefs.getFloat("volume"), 0.5f);
        // The damaged key reads as an empty PrefValue, just like a key that was never set.
        EXPECT_EQ(prefs.get("bad"), PrefValue{});
        EXPECT_NE(log.text().find(c.reasonFragment), std::string::npos) << log.text();
        // Matters for the case whose value has 100000 characters, which would otherwise land in
        // the log in full.
        EXPECT_LT(log.text().size(), 1000u) << "quoted input is cut to a readable length";
        // The whole original text is kept in the copy, so the skipped entry isn't lost when the
        // next write replaces the file.
        EXPECT_EQ(readBytes(dir.path() / "prefs.json.corrupt-1"), original);
        prefs.setInt("gamecash", 1300);
        // A fresh store reads the file from disk, showing that the rewrite kept the intact
        // entries.
        EXPECT_EQ(Preferences(dir.prefsFile()).getInt("MaxLevelPref"), 3);
    }
}

TEST(Preferences, ValuesOutsideTheirRangeReadAsTheDefaultWithAWarning)
{
    struct Case {
        int stored;
        int expected;
        bool warns;
    };
    // Both ends belong to the range. A value outside gives the default and is not clamped: 5 reads
    // as 1, not as 4.
    const std::vector<Case> cases = {
        {0, 0, false}, {4, 4, false}, {-5, 1, true}, {5, 1, true},
        {std::numeric_limits<int>::min(), 1, true}, {std::numeric_limits<int>::max(), 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        auto prefs = Preferences::inMemory();
        prefs.setInt("MaxLevelPref", c.stored);
        // Starts after the value is stored, so only what the read logs is captured.
        LogCapture log;
        EXPECT_EQ(prefs.getIntInRange("MaxLevelPref", 0, 4, 1), c.expected);
        // Comparing with warns also checks the opposite case: values in range must not log this.
        EXPECT_EQ(log.text().find("outside 0..4") != std::string::npos, c.warns) << log.text();
    }
    auto prefs = Preferences::inMemory();
    EXPECT_EQ(prefs.getIntInRange("absent", 0, 4, 2), 2);
    prefs.setString("text", "3");
    // The text "3" would be in range as a number, but it isn't converted.
    EXPECT_EQ(prefs.getIntInRange("text", 0, 4, 2), 2) << "another type reads as the default";
}

// A device, a folder or a pipe named as the file is never moved, replaced or written.
TEST(Preferences, SomethingThatIsNotARegularFileIsLeftAlone)
{
    TempDir dir;
    const fs::path folder = dir.path() / "Documents";
    fs::create_directories(folder / "inside");
    const fs::path fifo = dir.path() / "pipe";
    // Opening a pipe to read blocks until a writer appears, so a store that opened it before
    // checking its type would hang this test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const fs::path& path : {folder, fifo, fs::path("/dev/null")}) {
        SCOPED_TRACE(path.string());
        // The list taken beforehand reveals temporary files and set-aside copies as well as a
        // missing entry.
        const auto before = dir.fileNames();
        LogCapture log;
        Preferences prefs(path);
        prefs.setInt("gamecash", 5);
        EXPECT_EQ(prefs.getInt("gamecash"), 5) << "the session still plays";
        EXPECT_NE(log.text().find("not a regular file"), std::string::npos) << log.text();
        EXPECT_EQ(dir.fileNames(), before);
    }
    // Saving by renaming a new file over the path would have turned the pipe into a regular file,
    // so the types are checked again at the end.
    EXPECT_TRUE(fs::is_directory(folder / "inside"));
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST(Preferences, ASymlinkedFileIsWrittenThroughToItsTarget)
{
    TempDir dir;
    fs::create_directories(dir.path() / "real");
    const fs::path target = dir.path() / "real" / "prefs.json";
    const fs::path link = dir.path() / "prefs.json";
    // The relative target is resolved from the directory holding the link, so it leads to the same
    // file as target.
    fs::create_symlink("real/prefs.json", link);
    {
        Preferences prefs(link);
        prefs.setInt("gamecash", 7);
        // The second write finds a target that already exists, where the first had to create it
        // through a dangling link.
        prefs.setInt("gamecash", 8);
    }
    EXPECT_TRUE(fs::is_symlink(link)) << "the link is kept";
    // Reads the target by its own path, so the value can't come from a file that replaced the
    // link.
    EXPECT_EQ(readJson(target)["values"]["gamecash"]["int"], 8);
    EXPECT_EQ(Preferences(link).getInt("gamecash"), 8);
    EXPECT_EQ(dir.fileNames(), (std::vector<std::string>{"prefs.json", "real"}));
}

TEST(Preferences, TemporaryFilesOfKilledRunsAreRemovedAtStart)
{
    TempDir dir;
    writeBytes(dir.prefsFile(), R"({"version":1,"values":{"gamecash":{"int":3}}})");
    // No process has a number this high (the kernel caps them at 2^22).
    for (const char* name : {"prefs.json.tmp-99999999", "prefs.json.tmp-88888888"})
        writeBytes(dir.path() / name, "{\"version\":1");
    const std::string live = "prefs.json.tmp-1"; // init runs: perhaps another game is saving
    // Its process id is just as dead, but it belongs to another base name, so the cleanup must not
    // touch it.
    const std::string unrelated = "other.json.tmp-99999999";
    writeBytes(dir.path() / live, "x");
    writeBytes(dir.path() / unrelated, "x");
    const Preferences prefs(dir.prefsFile());
    EXPECT_EQ(prefs.getInt("gamecash"), 3);
    // The names are in sorted order, with "prefs.json" ahead of the longer name that begins with
    // it. Both leftovers of dead processes are gone.
    EXPECT_EQ(dir.fileNames(), (std::vector<std::string>{unrelated, "prefs.json", live}));
}

TEST(Preferences, SetAsideNeverOverwritesAnEarlierCopy)
{
    TempDir dir;
    writeBytes(dir.path() / "prefs.json.corrupt-1", "first");
    writeBytes(dir.path() / "prefs.json.corrupt-2", "second");
    // Not valid JSON, so it has to be set aside; numbers 1 and 2 are taken and it becomes 3.
    writeBytes(dir.prefsFile(), "third");
    LogCapture log;
    const Preferences prefs(dir.prefsFile());
    EXPECT_EQ(readBytes(dir.path() / "prefs.json.corrupt-1"), "first");
    EXPECT_EQ(readBytes(dir.path() / "prefs.json.corrupt-2"), "second");
    EXPECT_EQ(readBytes(dir.path() / "prefs.json.corrupt-3"), "third");
}

TEST(Preferences, EntriesOfUnknownShapeAreSkippedAndTheRestKept)
{
    TempDir dir;
    // Three shapes the loader can't use: a value without a type tag, an unknown tag, and two tags
    // at once. Valid entries stand at both ends, so loading must go on past the bad ones.
    const std::string original = R"({"version": 1, "values": {
        "MaxLevelPref": {"int": 3},
        "bare": 5,
        "newer": {"bool": true},
        "twoTags": {"int": 1, "float": 1.0},
        "comboArrangement": {"string": "4321"}}})";
    writeBytes(dir.prefsFile(), original);

    LogCapture log;
    Preferences prefs(dir.prefsFile());
    EXPECT_EQ(prefs.getInt("MaxLevelPref"), 3);
    EXPECT_EQ(prefs.getString("comboArrangement"), "4321");
    for (const char* skipped : {"bare", "newer", "twoTags"}) {
        EXPECT_FALSE(prefs.hasKey(skipped)) << skipped;
        // The key is searched with its quotes, so the warning has to name the skipped entry
        // itself.
        EXPECT_NE(log.text().find(std::string("\"") + skipped + "\""), std::string::npos) << log.text();
    }
    EXPECT_EQ(readBytes(dir.path() / "prefs.json.corrupt-1"), original) << "the skipped entries are kept in a copy";

    prefs.setInt("gamecash", 10);
    EXPECT_EQ(Preferences(dir.prefsFile()).getInt("gamecash"), 10);
}

TEST(Preferences, SettingAnotherTypeReplacesTheValue)
{
    // Both writes go to the key "k", and expected is what must remain of them, first in the live
    // store and then after reopening.
    struct Case {
        const char* name;
        std::function<void(Preferences&)> first;
        std::function<void(Preferences&)> second;
        PrefValue expected;
    };
    const std::vector<Case> cases = {
        {"int then float", [](Preferences& p) { p.setInt("k", 4); }, [](Preferences& p) { p.setFloat("k", 1.5f); },
         PrefValue{1.5f}},
        {"float then string", [](Preferences& p) { p.setFloat("k", 1.5f); },
         [](Preferences& p) { p.setString("k", "s"); }, PrefValue{std::string("s")}},
        {"string then int", [](Preferences& p) { p.setString("k", "s"); }, [](Preferences& p) { p.setInt("k", 9); },
         PrefValue{9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        {
            Preferences prefs(dir.prefsFile());
            c.first(prefs);
            c.second(prefs);
            EXPECT_EQ(prefs.get("k"), c.expected);
        }
        const Preferences reopened(dir.prefsFile());
        EXPECT_EQ(reopened.get("k"), c.expected);
        // Only the getter of the held type sees the value; the others give their default.
        EXPECT_EQ(reopened.getInt("k", -1), std::holds_alternative<int>(c.expected) ? std::get<int>(c.expected) : -1);
        // The fallbacks -1, -1.0f and "none" differ from the stored values, so a default can't be
        // mistaken for a hit.
        EXPECT_EQ(reopened.getFloat("k", -1.0f),
                  std::holds_alternative<float>(c.expected) ? std::get<float>(c.expected) : -1.0f);
        EXPECT_EQ(reopened.getString("k", "none"), std::holds_alternative<std::string>(c.expected)
                                                       ? std::get<std::string>(c.expected)
                                                       : std::string("none"));
    }
}

TEST(Preferences, FloatsRoundTripExactly)
{
    using limits = std::numeric_limits<float>;
    // These are values that printing with too few digits or plain JSON numbers would lose: the
    // smallest denormal, negative zero and the infinities, which JSON numbers can't express.
    // 16777217 is 2^24 + 1 and already rounds to 16777216 as a float, so that is what must come
    // back.
    const std::vector<float> values = {0.1f,          1.0f / 3.0f,    -0.0f,          16777217.0f, 3.14159274f,
                                       limits::min(), limits::denorm_min(), limits::max(), -limits::max(),
                                       limits::epsilon(), limits::infinity(), -limits::infinity()};
    TempDir dir;
    {
        Preferences prefs(dir.prefsFile());
        for (std::size_t i = 0; i < values.size(); ++i)
            prefs.setFloat("f" + std::to_string(i), values[i]);
        // Kept out of the list because a NaN's exact bits need not survive; being NaN is enough.
        prefs.setFloat("nan", limits::quiet_NaN());
    }
    const Preferences reopened(dir.prefsFile());
    for (std::size_t i = 0; i < values.size(); ++i) {
        // 42 is not among the values, so an entry that was lost shows up as a mismatch.
        const float read = reopened.getFloat("f" + std::to_string(i), 42.0f);
        // Compares bits because -0.0f == 0.0f is true and would hide a lost sign.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(read), std::bit_cast<std::uint32_t>(values[i])) << values[i];
    }
    EXPECT_TRUE(std::isnan(reopened.getFloat("nan")));
}

TEST(Preferences, IntsKeepTheirFullRange)
{
    TempDir dir;
    {
        Preferences prefs(dir.prefsFile());
        // The minimum lies one further from zero than the maximum, so code that parsed the digits
        // first and negated them afterwards in an int would overflow.
        prefs.setInt("min", std::numeric_limits<int>::min());
        prefs.setInt("max", std::numeric_limits<int>::max());
    }
    const Preferences reopened(dir.prefsFile());
    EXPECT_EQ(reopened.getInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(reopened.getInt("max"), std::numeric_limits<int>::max());
}

TEST(Preferences, MissingDirectoriesAreCreated)
{
    TempDir dir;
    // Neither "a" nor "b" exists, so more than one level has to be created.
    const fs::path file = dir.path() / "a" / "b" / "prefs.json";
    Preferences prefs(file);
    prefs.setString("TermsShown", "yes");
    EXPECT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(Preferences(file).getString("TermsShown"), "yes");
}

TEST(Preferences, WriteFailureIsLoggedAndRetriedByFlush)
{
    TempDir dir;
    // A regular file where a directory is needed makes the save fail for every user, while
    // permission bits would not stop a run as root.
    const fs::path blocker = dir.path() / "blocker";
    writeBytes(blocker, "a file where the directory should be");
    const fs::path file = blocker / "prefs.json";

    LogCapture log;
    Preferences prefs(file);
    EXPECT_NO_THROW(prefs.setInt("gamecash", 50));
    EXPECT_EQ(prefs.getInt("gamecash"), 50) << "the value is kept in memory";
    EXPECT_TRUE(prefs.hasUnsavedChanges());
    // One line in total: opening the store on an unreachable path logs nothing, and the failed
    // write logs once.
    ASSERT_EQ(log.lines().size(), 1u) << log.text();
    EXPECT_NE(log.text().find("could not save"), std::string::npos) << log.text();

    // With the blocker gone, flush() can create the directory and write the value still held in
    // memory.
    fs::remove(blocker);
    prefs.flush();
    EXPECT_FALSE(prefs.hasUnsavedChanges());
    EXPECT_EQ(Preferences(file).getInt("gamecash"), 50);
}

TEST(Preferences, ObserverSeesEveryWriteInOrder)
{
    auto prefs = Preferences::inMemory();
    std::vector<std::pair<std::string, PrefValue>> seen;
    // A deletion arrives with an empty PrefValue, which is how the observer tells it from a set.
    prefs.onWrite = [&seen](const std::string& key, const PrefValue& value) { seen.emplace_back(key, value); };

    prefs.setInt("b", 1);
    prefs.setFloat("a", 0.5f);
    prefs.setString("c", "x");
    prefs.setInt("b", 1);          // rewriting the same value is still a write
    prefs.deleteKey("missing");    // nothing changes: no write
    prefs.deleteKey("c");
    prefs.deleteAll();             // reports each removed key in key order
    // The store is empty by now, so this call reports nothing.
    prefs.deleteAll();

    // Seven entries for the eight calls: the missing key and the second deleteAll add none, while
    // the first deleteAll adds two. It gives "a" before "b", although "b" was set first.
    const std::vector<std::pair<std::string, PrefValue>> expected = {
        {"b", PrefValue{1}},  {"a", PrefValue{0.5f}}, {"c", PrefValue{std::string("x")}}, {"b", PrefValue{1}},
        {"c", PrefValue{}},   {"a", PrefValue{}},     {"b", PrefValue{}},
    };
    EXPECT_EQ(seen, expected);
}

TEST(Preferences, InMemoryStoreHasNoFile)
{
    auto prefs = Preferences::inMemory();
    prefs.setInt("TUTDone", 1);
    prefs.flush();
    EXPECT_FALSE(prefs.file().has_value());
    EXPECT_EQ(prefs.getInt("TUTDone"), 1);
    // Without a file there is nothing left to save, so the store does not count its values as
    // unsaved.
    EXPECT_FALSE(prefs.hasUnsavedChanges());
}

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    // The name is kept as a pointer, so it must outlive the object; the callers pass literals.
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        // The old value is copied into a string because the pointer from getenv may stop being
        // valid once the variable changes. A variable that was unset leaves previous_ empty.
        if (const char* old = std::getenv(name))
            previous_ = old;
        // Null removes the variable, while "" sets it to empty text; the cases below need both.
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnv() { previous_ ? ::setenv(name_, previous_->c_str(), 1) : ::unsetenv(name_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> previous_;
};

TEST(Preferences, DefaultPathFollowsTheEnvironment)
{
    struct Case {
        const char* xdgDataHome;
        const char* home;
        fs::path expected;
    };
    // An XDG_DATA_HOME that is unset, empty or relative is passed over in favour of .local/share
    // under HOME. With neither variable, the file goes straight into the working directory,
    // without a skyline folder.
    const std::vector<Case> cases = {
        {"/data", "/home/u", "/data/skyline/prefs.json"},
        {nullptr, "/home/u", "/home/u/.local/share/skyline/prefs.json"},
        {"", "/home/u", "/home/u/.local/share/skyline/prefs.json"},
        {"relative/dir", "/home/u", "/home/u/.local/share/skyline/prefs.json"},
        {nullptr, nullptr, fs::current_path() / "prefs.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("XDG_DATA_HOME=") + (c.xdgDataHome ? c.xdgDataHome : "(unset)") +
                     " HOME=" + (c.home ? c.home : "(unset)"));
        // Both variables are put back at the end of each round, so one case can't leak into the
        // next or into other tests.
        const ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
        const ScopedEnv home("HOME", c.home);
        EXPECT_EQ(Preferences::defaultPath(), c.expected);
    }
}

} // namespace
} // namespace sky
