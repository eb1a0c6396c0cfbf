/*
 * Feeds script text to parseScript and checks both halves of its result, the list of commands and
 * the optional error. Good lines must come back as one command equal to an expected value that the
 * Cmd builder assembles field by field; bad lines must give an error with the right line number
 * and wording. Two further tests use longer or empty scripts to pin line counting, stopping at an
 * error and input without commands. The single-line cases sit in tables, so new syntax is covered
 * by adding a row, and PrintTo makes a mismatch readable.
 */
#include "app/Script.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace sky::app {

// Readable failure output for commands.
void PrintTo(const ScriptCommand& c, std::ostream* out)
{
    *out << "{kind " << static_cast<int>(c.kind) << ", line " << c.line << ", seconds " << c.seconds << ", frames "
         << c.frames << ", name \"" << c.name << "\", target \"" << c.target << "\", axis " << c.axisValue;
    // An empty optional must not be dereferenced, and leaving the clause out shows a missing hold
    // apart from a hold of 0 seconds.
    if (c.holdSeconds)
        *out << " for " << *c.holdSeconds;
    *out << ", direction " << static_cast<int>(c.direction);
    // The index shows which type the parser chose: 0 is int, 1 is float and 2 is std::string, so
    // an unquoted 3 prints alternative 0 and a quoted "12" prints alternative 2.
    if (c.argument)
        *out << ", argument " << c.argument->raw << " (alternative " << c.argument->value.index() << ")";
    *out << "}";
}

namespace {

using K = ScriptCommandKind;

// Builds an expected command on line 1; fields left out keep their defaults.
class Cmd {
public:
    // The table that uses this builder parses a single script line per case, so the expected line
    // number is fixed at 1.
    explicit Cmd(K kind)
    {
        command_.kind = kind;
        command_.line = 1;
    }
    Cmd& seconds(float value) { return set(command_.seconds, value); }
    Cmd& frames(int value) { return set(command_.frames, value); }
    Cmd& name(std::string value) { return set(command_.name, std::move(value)); }
    // Second operand of a command: the drop destination of a drag, or the method name of a send.
    Cmd& target(std::string value) { return set(command_.target, std::move(value)); }
    // Also carries the horizontal amount of a look: "look 12.5 -0.25" expects axis 12.5 and lookY
    // -0.25.
    Cmd& axis(float value) { return set(command_.axisValue, value); }
    Cmd& lookY(float value) { return set(command_.lookY, value); }
    // Wraps the value so that the field is set. A case that skips this call expects no "for"
    // clause at all, which differs from a hold of 0.
    Cmd& hold(float value) { return set(command_.holdSeconds, std::optional<float>(value)); }
    Cmd& direction(SwipeDirection value) { return set(command_.direction, value); }
    // Takes the token as typed, quotes and backslashes included, beside its decoded value. For a
    // quoted 12 the raw text has four characters and the value is a two-character string, not an
    // integer.
    Cmd& argument(std::string raw, std::variant<int, float, std::string> value)
    {
        return set(command_.argument, std::optional(ScriptArgument{std::move(raw), std::move(value)}));
    }
    // Being implicit, this lets a chain of setters initialise Case::expected directly. It returns
    // a copy, so nothing refers to the temporary builder once the table is built.
    operator ScriptCommand() const { return command_; }

private:
    // Shared body of the setters. Field binds to the member itself, so the assignment changes
    // command_, and returning the builder lets calls be chained within one expression.
    template <class Field, class Value>
    Cmd& set(Field& field, Value&& value)
    {
        field = std::forward<Value>(value);
        return *this;
    }
    ScriptCommand command_;
};

TEST(ScriptParser, ParsesEachGoodLine)
{
    struct Case {
        std::string line;
        ScriptCommand expected;
    };
    // Several rows pin the tokenizer rather than a command. A # begins a comment after a space but
    // is an ordinary character inside Slot#1, tabs separate tokens as spaces do, and a trailing
    // carriage return is dropped. The rows for send fix the type of the argument: 3 is an int,
    // -2.5 a float, and anything in quotes a string.
    const std::vector<Case> cases = {
        {"wait 1.5", Cmd(K::Wait).seconds(1.5f)},
        {"wait 2s", Cmd(K::Wait).seconds(2.0f)},
        {"wait 0", Cmd(K::Wait)},
        {"wait .25", Cmd(K::Wait).seconds(0.25f)},
        {"wait 3 frames", Cmd(K::WaitFrames).frames(3)},
        {"frames 10", Cmd(K::WaitFrames).frames(10)},
        {"waitreal 0.75", Cmd(K::WaitReal).seconds(0.75f)},
        {"axis Horizontal 0.5", Cmd(K::Axis).name("Horizontal").axis(0.5f)},
        {"axis Vertical -1", Cmd(K::Axis).name("Vertical").axis(-1.0f)},
        {R"(axis "Mouse X" 1 for 0.5)", Cmd(K::Axis).name("Mouse X").axis(1.0f).hold(0.5f)},
        {"axis Horizontal 0 for 2s", Cmd(K::Axis).name("Horizontal").hold(2.0f)},
        {"look 12.5 -0.25", Cmd(K::Look).axis(12.5f).lookY(-0.25f)},
        {"look -1000 1000", Cmd(K::Look).axis(-1000.0f).lookY(1000.0f)},
        {"press Jump", Cmd(K::Press).name("Jump")},
        {"release Jump", Cmd(K::Release).name("Jump")},
        {"tap Action", Cmd(K::Tap).name("Action")},
        {"key escape", Cmd(K::Key).name("escape")},
        {"key a", Cmd(K::Key).name("a")},
        {"key 7", Cmd(K::Key).name("7")},
        {"key space", Cmd(K::Key).name("space")},
        {"key return", Cmd(K::Key).name("return")},
        {"key tab", Cmd(K::Key).name("tab")},
        {"key shift+tab", Cmd(K::Key).name("shift+tab")},
        {"key down", Cmd(K::Key).name("down")},
        {"click ObjectiveDLG/StartButton", Cmd(K::Click).name("ObjectiveDLG/StartButton")},
        {R"(down "HUD/Web Button")", Cmd(K::Down).name("HUD/Web Button")},
        {"up LeftStick", Cmd(K::Up).name("LeftStick")},
        {"drag Move1 Slot3", Cmd(K::Drag).name("Move1").target("Slot3")},
        {"swipe up", Cmd(K::Swipe).direction(SwipeDirection::Up)},
        {"swipe left on QTEPanel", Cmd(K::Swipe).name("QTEPanel").direction(SwipeDirection::Left)},
        {"send GameManager LevelCompleted", Cmd(K::Send).name("GameManager").target("LevelCompleted")},
        {"send Level SetKills 3", Cmd(K::Send).name("Level").target("SetKills").argument("3", 3)},
        {"send Player SetSpeed -2.5", Cmd(K::Send).name("Player").target("SetSpeed").argument("-2.5", -2.5f)},
        {R"(send Dialog SetText "say \"hi\"")", Cmd(K::Send).name("Dialog").target("SetText").argument(R"("say \"hi\"")", std::string(R"(say "hi")"))},
        {R"(send Dialog SetText "12")", Cmd(K::Send).name("Dialog").target("SetText").argument(R"("12")", std::string("12"))},
        {R"(send Dialog SetText "")", Cmd(K::Send).name("Dialog").target("SetText").argument(R"("")", std::string())},
        {"watchad", Cmd(K::WatchAd)},
        {"closead", Cmd(K::CloseAd)},
        {"quit", Cmd(K::Quit)},
        {"  wait 1   # let the splash finish", Cmd(K::Wait).seconds(1.0f)},
        {"\twait\t1\r", Cmd(K::Wait).seconds(1.0f)},
        {"click Slot#1", Cmd(K::Click).name("Slot#1")},
        {R"(click "a\\b")", Cmd(K::Click).name(R"(a\b)")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const auto result = parseScript(c.line);
        // The message is streamed only when the assertion fails, that is when an error exists, so
        // the dereference is valid. A failed ASSERT leaves the whole test and the remaining rows
        // do not run.
        ASSERT_FALSE(result.error) << result.error->message;
        // Must precede front(), which is undefined on an empty vector.
        ASSERT_EQ(result.commands.size(), 1u);
        EXPECT_EQ(result.commands.front(), c.expected);
    }
}

TEST(ScriptParser, RejectsEachBadLineWithAClearMessage)
{
    struct Case {
        std::string script;
        int line;
        // Searched for as a substring, so a row fixes only the part of the wording it is about.
        std::string fragment;
    };
    const std::vector<Case> cases = {
        {"jump", 1, R"(unknown command "jump")"},
        {R"(expect text "Level 1")", 1, R"(unknown command "expect")"},
        {"Wait 1", 1, R"(unknown command "Wait")"},
        {"wait abc", 1, R"(line 1: "wait" needs a number of seconds, got "abc")"},
        {"wait", 1, R"("wait" needs a number of seconds)"},
        {"wait -1", 1, "must not be negative"},
        {"wait 1 2", 1, R"("wait" has an extra argument "2")"},
        {"wait nan", 1, R"(got "nan")"},
        {"wait inf", 1, R"(got "inf")"},
        {"wait 1.5 frames", 1, R"("wait" needs a whole number of frames, got "1.5")"},
        {"frames", 1, R"("frames" needs a whole number of frames)"},
        {"frames -2", 1, "must not be negative"},
        {"waitreal soon", 1, R"("waitreal" needs a number of seconds, got "soon")"},
        {"axis Horizontal", 1, R"("axis" needs a value between -1 and 1)"},
        {"axis Horizontal 1.5", 1, R"(a value between -1 and 1, got "1.5")"},
        {"axis Horizontal -1.01", 1, R"(got "-1.01")"},
        {"axis Horizontal fast", 1, R"(got "fast")"},
        {"axis Horizontal 0.5 for", 1, R"(a number of seconds after "for")"},
        {"axis Horizontal 0.5 for -1", 1, "must not be negative"},
        {"axis Horizontal 0.5 during 2", 1, R"(extra argument "during")"},
        {"look 3", 1, R"("look" needs a vertical amount between -1000 and 1000)"},
        {"look 1000.5 0", 1, R"(a horizontal amount between -1000 and 1000, got "1000.5")"},
        {"look 0 left", 1, R"(got "left")"},
        {"look 1 2 3", 1, R"(extra argument "3")"},
        {"press", 1, R"("press" needs a button name)"},
        {"press A B", 1, R"("press" has an extra argument "B")"},
        {R"(press "")", 1, "empty name"},
        {"key f1", 1, R"("key" needs a key name (escape, space, return, tab, up, down, left, right, a to z or 0 to 9; shift+ before one holds shift with it), got "f1")"},
        {"key shift+f1", 1, R"(got "shift+f1")"},
        {"key shift+", 1, R"(got "shift+")"},
        {"key Escape", 1, R"(got "Escape")"},
        {"click", 1, R"("click" needs a UI object name or path)"},
        {"drag Move1", 1, R"("drag" needs the UI object to drop it onto)"},
        {"swipe sideways", 1, R"("swipe" needs a direction (up, down, left or right), got "sideways")"},
        {"swipe up on", 1, R"(an area object after "on")"},
        {"swipe up over Panel", 1, R"(extra argument "over")"},
        {"send Level", 1, R"("send" needs a method name)"},
        {"send Level SetMode fast", 1, R"(an integer, a decimal or a quoted string, got "fast")"},
        {"send Level SetKills 99999999999", 1, R"(fits a 32-bit integer, got "99999999999")"},
        {"send Level SetKills 1 2", 1, R"(extra argument "2")"},
        {"quit now", 1, R"("quit" has an extra argument "now")"},
        {"watchad 2", 1, R"("watchad" has an extra argument "2")"},
        {R"(click "Start)", 1, "unterminated quote"},
        {R"(click "a\nb")", 1, "backslash"},
        {R"(click ab"c")", 1, "a quote may only start a token"},
        {R"(click "a"b)", 1, "closing quote must be followed by a space"},
        {"wait 1\n\n# the menu\nwait x", 4, R"(line 4: "wait" needs a number of seconds, got "x")"},
        {"quit\r\npress\r\n", 2, R"(line 2: "press" needs a button name)"},
        // A huge token is quoted cut, with its length.
        {"wait " + std::string(1 << 20, '9') + "x", 1, "99\"... (1048577 bytes)"},
        {std::string(1 << 20, 'j'), 1, "jj\"... (1048576 bytes)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const auto result = parseScript(c.script);
        // Stops here when the bad line was accepted, since the checks below dereference the error.
        ASSERT_TRUE(result.error);
        EXPECT_EQ(result.error->line, c.line);
        EXPECT_NE(result.error->message.find(c.fragment), std::string::npos) << result.error->message.substr(0, 300);
        // Holds for the rows with a token of a million bytes too, so a message cannot grow with
        // the input it quotes.
        EXPECT_LT(result.error->message.size(), 400u);
    }
}

TEST(ScriptParser, NumbersLinesAndStopsAtTheFirstError)
{
    const auto script = "# start the first level\n"
                        "click MainMenu/PlayButton\n"
                        "\n"
                        "wait 2 frames\n"
                        "   # indented comment\n"
                        "axis Vertical 1 for 0.5\n"
                        "bogus\n"
                        "quit\n";
    const auto result = parseScript(script);
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->line, 7);
    ASSERT_EQ(result.commands.size(), 3u) << "the commands before the bad line are kept";
    EXPECT_EQ(result.commands[0].kind, K::Click);
    EXPECT_EQ(result.commands[0].line, 2);
    EXPECT_EQ(result.commands[1].kind, K::WaitFrames);
    EXPECT_EQ(result.commands[1].line, 4);
    EXPECT_EQ(result.commands[2].kind, K::Axis);
    EXPECT_EQ(result.commands[2].line, 6);
}

TEST(ScriptParser, EmptyAndCommentOnlyScriptsHaveNoCommands)
{
    // The last script ends in a comment without a newline, so the end of the text has to close a
    // comment as well.
    for (const char* script : {"", "\n\n", "# nothing\n   \n\t# still nothing"}) {
        const auto result = parseScript(script);
        // EXPECT lets the loop go on, so one failing script does not hide the result of the
        // others.
        EXPECT_FALSE(result.error) << script;
        EXPECT_TRUE(result.commands.empty()) << script;
    }
}

} // namespace
} // namespace sky::app
