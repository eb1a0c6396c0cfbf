/*
 * Parses a script into commands, one per line, and stops at the first bad line. parseScript() cuts
 * and counts the lines; parseLine() splits a line into tokens, finds the first one in kCommands
 * and gives the rest to that rule's parser through Arguments. The parsers don't test every read:
 * Arguments remembers the first problem and later reads return nothing, so the value_or()
 * fallbacks after a failure land in a command that parseLine() discards. args.finish() closes a
 * parser by refusing leftover tokens.
 */
#include "app/Script.h"

#include "platform/Quoted.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <system_error>
#include <utility>

namespace sky::app {
namespace {

struct Token {
    std::string text; // unescaped
    std::string raw;  // as written, quotes included
    // Keeps "12" in quotes a string, and keeps a quoted word from being taken as a number, a
    // keyword or a command.
    bool quoted = false;
};

// Either the tokens of a line or what is wrong with its quoting.
using TokenizedLine = std::variant<std::vector<Token>, std::string>;

bool isBlank(char c)
{
    // The carriage return counts as blank, so files with CRLF line ends parse the same. The line
    // feed is absent because parseScript() has already cut the text there.
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string quote(std::string_view text)
{
    return sky::quoted(text);
}

// Reads the quoted token starting at line[position] == '"'; leaves position after it.
std::variant<Token, std::string> readQuoted(std::string_view line, std::size_t& position)
{
    const std::size_t start = position++;
    Token token{.text = {}, .raw = {}, .quoted = true};
    for (; position < line.size(); ++position) {
        const char c = line[position];
        if (c == '"') {
            ++position;
            // raw runs from the opening quote through the closing one with its escapes intact,
            // while text holds the unescaped content.
            token.raw = std::string(line.substr(start, position - start));
            // Refuses "a"b, which would otherwise split into two tokens with no space between
            // them.
            if (position < line.size() && !isBlank(line[position]))
                return std::string("a closing quote must be followed by a space");
            return token;
        }
        if (c == '\\') {
            // A backslash at the very end of the line yields '\0', which fails the test below, so
            // it is reported without reading past the line.
            const char escaped = position + 1 < line.size() ? line[position + 1] : '\0';
            if (escaped != '"' && escaped != '\\')
                return std::string(R"(only \" and \\ may follow a backslash in quoted text)");
            // Steps onto the escaped character; the loop's own increment then steps past it.
            ++position;
            token.text += escaped;
            continue;
        }
        token.text += c;
    }
    return std::string("unterminated quote");
}

TokenizedLine tokenize(std::string_view line)
{
    std::vector<Token> tokens;
    std::size_t position = 0;
    for (;;) {
        while (position < line.size() && isBlank(line[position]))
            ++position;
        // '#' starts a comment only where a token could begin: in "press a#b" it is part of the
        // name, in "press a #b" the rest is skipped.
        if (position == line.size() || line[position] == '#')
            return tokens;
        if (line[position] == '"') {
            auto quoted = readQuoted(line, position);
            if (auto* problem = std::get_if<std::string>(&quoted))
                return std::move(*problem);
            tokens.push_back(std::move(std::get<Token>(quoted)));
            continue;
        }
        const std::size_t start = position;
        while (position < line.size() && !isBlank(line[position]))
            ++position;
        const std::string word(line.substr(start, position - start));
        // Catches a quote in the middle of a word, such as ab"c", which is more likely a missing
        // space than a name.
        if (word.find('"') != std::string::npos)
            return "a quote may only start a token, got " + quote(word);
        tokens.push_back(Token{.text = word, .raw = word, .quoted = false});
    }
}

// ---- numbers --------------------------------------------------------------

std::string_view withoutPlus(std::string_view text)
{
    // std::from_chars does not accept a leading plus sign, so it is taken off first. A lone "+" is
    // kept and then fails as a number.
    return text.size() > 1 && text.front() == '+' ? text.substr(1) : text;
}

// Judges the shape only, not the range: 99999999999 passes here and fails in parseInteger().
// messageArgument() relies on that difference.
bool looksLikeInteger(std::string_view text)
{
    text = withoutPlus(text);
    if (!text.empty() && text.front() == '-')
        text.remove_prefix(1);
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

std::optional<int> parseInteger(std::string_view text)
{
    text = withoutPlus(text);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end test refuses a number with something behind it, such as 12abc, where from_chars
    // would stop after 12 without an error. Overflow arrives as an error code.
    if (error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Locale-free, so scripts read the same everywhere; rejects inf and nan.
std::optional<float> parseDecimal(std::string_view text)
{
    text = withoutPlus(text);
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars reads the words inf and nan as valid numbers, so isfinite() is what turns them
    // away. A value too large for a float, such as 1e99, already fails with an error code.
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// ---- arguments ------------------------------------------------------------

constexpr float kMaxLook = 1000.0f;

// The tokens after the command word, consumed left to right. Keeps the first
// problem only; later calls after a failure return nothing.
class Arguments {
public:
    // The command word is kept as a view, so its text must outlive this object. parseLine() passes
    // the word of a kCommands entry, which lives as long as the program.
    Arguments(std::string_view command, std::vector<Token> tokens)
        : command_(command), tokens_(std::move(tokens))
    {
    }

    [[nodiscard]] const std::optional<std::string>& error() const { return error_; }

    // The next token; `what` names it in the message when it is missing.
    std::optional<Token> next(std::string_view what)
    {
        if (error_)
            return std::nullopt;
        if (position_ == tokens_.size()) {
            fail(commandName() + " needs " + std::string(what));
            return std::nullopt;
        }
        return tokens_[position_++];
    }

    std::optional<std::string> name(std::string_view what)
    {
        // A bare token has at least one character, so an empty name can come only from a written
        // "". Names may be bare or quoted.
        auto token = next(what);
        if (token && token->text.empty()) {
            fail(commandName() + " needs " + std::string(what) + ", got an empty name");
            return std::nullopt;
        }
        return token ? std::optional(std::move(token->text)) : std::nullopt;
    }

    // Non-negative decimal with an optional "s" suffix ("1.5", "2s").
    std::optional<float> seconds(const Token& token, std::string_view what)
    {
        std::string_view text = token.text;
        // "2s" is read as 2. The length test leaves a lone "s" whole, so it is rejected as not
        // being a number.
        if (text.size() > 1 && text.back() == 's')
            text.remove_suffix(1);
        const auto value = token.quoted ? std::nullopt : parseDecimal(text);
        if (!value) {
            reject(token, what);
            return std::nullopt;
        }
        if (*value < 0.0f) {
            reject(token, what, " (it must not be negative)");
            return std::nullopt;
        }
        return value;
    }

    // Fetches the token itself. parseWait() uses the other overload, because it must look at the
    // word after the number before it knows the unit.
    std::optional<float> seconds(std::string_view what)
    {
        const auto token = next(what);
        return token ? seconds(*token, what) : std::nullopt;
    }

    std::optional<int> count(const Token& token, std::string_view what)
    {
        // Whole numbers only, so "wait 1.5 frames" is rejected and not rounded.
        const auto value = token.quoted ? std::nullopt : parseInteger(token.text);
        if (!value) {
            reject(token, what);
            return std::nullopt;
        }
        if (*value < 0) {
            reject(token, what, " (it must not be negative)");
            return std::nullopt;
        }
        return value;
    }

    std::optional<float> axisValue()
    {
        constexpr std::string_view what = "a value between -1 and 1";
        const auto token = next(what);
        if (!token)
            return std::nullopt;
        const auto value = token->quoted ? std::nullopt : parseDecimal(token->text);
        // Both ends are allowed. parseDecimal() never returns nan, which would slip through these
        // comparisons.
        if (!value || *value < -1.0f || *value > 1.0f) {
            reject(*token, what);
            return std::nullopt;
        }
        return value;
    }

    // A camera drag amount: camera units, as a drag gives them (a swipe across the screen adds up to
    // about 128), so wider than an axis value but still bounded.
    std::optional<float> lookAmount(std::string_view what)
    {
        const auto token = next(what);
        if (!token)
            return std::nullopt;
        const auto value = token->quoted ? std::nullopt : parseDecimal(token->text);
        if (!value || std::abs(*value) > kMaxLook) {
            reject(*token, what);
            return std::nullopt;
        }
        return value;
    }

    std::optional<ScriptArgument> messageArgument()
    {
        // A missing argument is no error: the command simply goes out without one.
        if (error_ || atEnd())
            return std::nullopt;
        const Token& token = tokens_[position_++];
        if (token.quoted)
            return ScriptArgument{token.raw, token.text};
        // The spelling picks the type: 5 is an integer, 5.0 a float and "5" a string, while a bare
        // word is rejected. An integer beyond 32 bits, such as 3000000000, is refused here and
        // does not fall through to become a float that loses digits.
        if (looksLikeInteger(token.text)) {
            if (const auto number = parseInteger(token.text))
                return ScriptArgument{token.raw, *number};
            reject(token, "an argument that fits a 32-bit integer");
            return std::nullopt;
        }
        if (const auto number = parseDecimal(token.text))
            return ScriptArgument{token.raw, *number};
        reject(token, "an argument that is an integer, a decimal or a quoted string");
        return std::nullopt;
    }

    // Consumes the next token if it is this unquoted word.
    bool takeKeyword(std::string_view keyword)
    {
        // A token that does not match stays in place, so a misspelt keyword is reported by
        // finish() as an extra argument.
        if (error_ || atEnd() || tokens_[position_].quoted || tokens_[position_].text != keyword)
            return false;
        ++position_;
        return true;
    }

    [[nodiscard]] bool atEnd() const { return position_ == tokens_.size(); }

    void finish()
    {
        if (!error_ && !atEnd())
            fail(commandName() + " has an extra argument " + quote(tokens_[position_].raw));
    }

    // Open to the parsers because parseKey() and parseSwipe() judge tokens themselves. The message
    // shows the raw token, so quotes that caused the refusal are visible.
    void reject(const Token& token, std::string_view what, std::string_view why = {})
    {
        fail(commandName() + " needs " + std::string(what) + ", got " + quote(token.raw) + std::string(why));
    }

private:
    void fail(std::string message)
    {
        if (!error_)
            error_ = std::move(message);
    }
    [[nodiscard]] std::string commandName() const { return quote(command_); }

    std::string_view command_;
    std::vector<Token> tokens_;
    std::size_t position_ = 0;
    std::optional<std::string> error_;
};

// ---- commands -------------------------------------------------------------

using CommandParser = void (*)(Arguments&, ScriptCommand&);

void parseWait(Arguments& args, ScriptCommand& command)
{
    const auto amount = args.next("a number of seconds");
    if (!amount)
        return;
    // The kind is already Wait from the table and changes only when the word "frames" follows.
    // "wait 3 frames" gives WaitFrames with 3 frames, "wait 1.5s" stays Wait with 1.5 seconds.
    if (args.takeKeyword("frames")) {
        command.kind = ScriptCommandKind::WaitFrames;
        command.frames = args.count(*amount, "a whole number of frames").value_or(0);
    } else {
        command.seconds = args.seconds(*amount, "a number of seconds").value_or(0.0f);
    }
    args.finish();
}

// Serves the "frames 3" spelling, which yields the same kind and count as "wait 3 frames".
void parseFrames(Arguments& args, ScriptCommand& command)
{
    constexpr std::string_view what = "a whole number of frames";
    if (const auto amount = args.next(what))
        command.frames = args.count(*amount, what).value_or(0);
    args.finish();
}

void parseSeconds(Arguments& args, ScriptCommand& command)
{
    command.seconds = args.seconds("a number of seconds").value_or(0.0f);
    args.finish();
}

void parseAxis(Arguments& args, ScriptCommand& command)
{
    command.name = args.name("an axis name").value_or("");
    command.axisValue = args.axisValue().value_or(0.0f);
    // "axis Horizontal 0.5 for 2" sets holdSeconds to 2; without "for" the field is left as it
    // was.
    if (args.takeKeyword("for"))
        command.holdSeconds = args.seconds("a number of seconds after \"for\"");
    args.finish();
}

void parseLook(Arguments& args, ScriptCommand& command)
{
    // The horizontal amount travels in axisValue, the field an axis command uses for its value;
    // Recorder::line() reads it from there too.
    command.axisValue = args.lookAmount("a horizontal amount between -1000 and 1000").value_or(0.0f);
    command.lookY = args.lookAmount("a vertical amount between -1000 and 1000").value_or(0.0f);
    args.finish();
}

void parseButton(Arguments& args, ScriptCommand& command)
{
    command.name = args.name("a button name").value_or("");
    args.finish();
}

void parseKey(Arguments& args, ScriptCommand& command)
{
    constexpr std::string_view what =
        "a key name (escape, space, return, tab, up, down, left, right, a to z or 0 to 9; shift+ before one holds shift with it)";
    if (const auto token = args.next(what)) {
        // The name is checked while parsing, so a mistyped key stops the script with its line
        // number before any of it runs.
        if (isScriptKeyName(token->text) && !token->quoted)
            command.name = token->text;
        else
            args.reject(*token, what);
    }
    args.finish();
}

void parseControl(Arguments& args, ScriptCommand& command)
{
    command.name = args.name("a UI object name or path").value_or("");
    args.finish();
}

void parseDrag(Arguments& args, ScriptCommand& command)
{
    command.name = args.name("the UI object to drag").value_or("");
    command.target = args.name("the UI object to drop it onto").value_or("");
    args.finish();
}

std::optional<SwipeDirection> swipeDirection(std::string_view word)
{
    constexpr std::array<std::pair<std::string_view, SwipeDirection>, 4> kDirections = {{
        {"up", SwipeDirection::Up},
        {"down", SwipeDirection::Down},
        {"left", SwipeDirection::Left},
        {"right", SwipeDirection::Right},
    }};
    for (const auto& [name, direction] : kDirections)
        if (name == word)
            return direction;
    return std::nullopt;
}

void parseSwipe(Arguments& args, ScriptCommand& command)
{
    constexpr std::string_view what = "a direction (up, down, left or right)";
    if (const auto token = args.next(what)) {
        const auto direction = token->quoted ? std::nullopt : swipeDirection(token->text);
        if (direction)
            command.direction = *direction;
        else
            args.reject(*token, what);
    }
    // An empty name means a swipe without an area. A script cannot produce that by accident, since
    // name() refuses "" after "on".
    if (args.takeKeyword("on"))
        command.name = args.name("an area object after \"on\"").value_or("");
    args.finish();
}

void parseSend(Arguments& args, ScriptCommand& command)
{
    command.name = args.name("an object name").value_or("");
    command.target = args.name("a method name").value_or("");
    // The argument is read last and may be absent; anything after it is caught by finish().
    command.argument = args.messageArgument();
    args.finish();
}

void parseNothing(Arguments& args, ScriptCommand&)
{
    // Even a command without arguments needs this call, so that "quit now" is an error.
    args.finish();
}

// Ties a command word to its kind and parser. The word is also the command name shown in messages
// from Arguments.
struct CommandRule {
    std::string_view word;
    ScriptCommandKind kind;
    CommandParser parse;
};

// The first match wins, so each word may appear only once. Commands with the same argument form
// share a parser and differ only in kind.
constexpr std::array kCommands = {
    CommandRule{"wait", ScriptCommandKind::Wait, parseWait},
    CommandRule{"frames", ScriptCommandKind::WaitFrames, parseFrames},
    CommandRule{"waitreal", ScriptCommandKind::WaitReal, parseSeconds},
    CommandRule{"axis", ScriptCommandKind::Axis, parseAxis},
    CommandRule{"look", ScriptCommandKind::Look, parseLook},
    CommandRule{"press", ScriptCommandKind::Press, parseButton},
    CommandRule{"release", ScriptCommandKind::Release, parseButton},
    CommandRule{"tap", ScriptCommandKind::Tap, parseButton},
    CommandRule{"key", ScriptCommandKind::Key, parseKey},
    CommandRule{"click", ScriptCommandKind::Click, parseControl},
    CommandRule{"down", ScriptCommandKind::Down, parseControl},
    CommandRule{"up", ScriptCommandKind::Up, parseControl},
    CommandRule{"drag", ScriptCommandKind::Drag, parseDrag},
    CommandRule{"swipe", ScriptCommandKind::Swipe, parseSwipe},
    CommandRule{"send", ScriptCommandKind::Send, parseSend},
    CommandRule{"watchad", ScriptCommandKind::WatchAd, parseNothing},
    CommandRule{"closead", ScriptCommandKind::CloseAd, parseNothing},
    CommandRule{"quit", ScriptCommandKind::Quit, parseNothing},
};

const CommandRule* findCommand(const Token& word)
{
    // A quoted first token is never a command, so "wait" in quotes is reported as unknown.
    if (word.quoted)
        return nullptr;
    for (const auto& rule : kCommands)
        if (rule.word == word.text)
            return &rule;
    return nullptr;
}

// The command on one line, nothing for a blank or comment line, or the problem.
using ParsedLine = std::variant<std::monostate, ScriptCommand, std::string>;

ParsedLine parseLine(std::string_view line, int lineNumber)
{
    auto tokenized = tokenize(line);
    if (auto* problem = std::get_if<std::string>(&tokenized))
        return std::move(*problem);
    auto& tokens = std::get<std::vector<Token>>(tokenized);
    if (tokens.empty())
        return std::monostate{};

    const CommandRule* rule = findCommand(tokens.front());
    if (rule == nullptr)
        return "unknown command " + quote(tokens.front().raw);
    ScriptCommand command;
    // Kind and line are set before the parser runs, because parseWait() may replace the kind.
    command.kind = rule->kind;
    command.line = lineNumber;
    Arguments args(rule->word, std::vector<Token>(tokens.begin() + 1, tokens.end()));
    rule->parse(args, command);
    // A problem discards the half-filled command, fallback values included.
    if (args.error())
        return *args.error();
    return command;
}

} // namespace

bool isScriptKeyName(std::string_view name)
{
    // Shift held with the key, for Shift+Tab's backward focus.
    if (name.starts_with(kShiftPrefix)) name.remove_prefix(kShiftPrefix.size());
    for (std::string_view named : {"escape", "space", "return", "tab", "up", "down", "left", "right"})
        if (name == named)
            return true;
    return name.size() == 1 && ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= '0' && name[0] <= '9'));
}

ScriptParseResult parseScript(std::string_view text)
{
    ScriptParseResult result;
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // When no line feed is left, end is npos and substr() takes the rest, so the last line
        // needs no line break. A final line break adds no empty line, as the loop ends on empty
        // text.
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Blank and comment lines count too, so the number matches what an editor shows.
        ++lineNumber;

        auto parsed = parseLine(line, lineNumber);
        if (auto* command = std::get_if<ScriptCommand>(&parsed)) {
            result.commands.push_back(std::move(*command));
        } else if (auto* problem = std::get_if<std::string>(&parsed)) {
            // The commands read before the bad line stay in the result, so a filled list does not
            // by itself mean success; error tells.
            result.error = ScriptError{lineNumber, "line " + std::to_string(lineNumber) + ": " + *problem};
            break;
        }
    }
    return result;
}

} // namespace sky::app
