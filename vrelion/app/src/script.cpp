/*
 * Turns the text of a script into a list of steps, or into one error that names the file and line.
 * ParseScript cuts the text into lines, looks up the keyword and gives the rest of the line to a
 * LineParser; ParseArguments then calls that parser's methods in the order the arguments are
 * written. Words are taken from the front of the line, while a text argument takes all that is
 * left and so has to come last. Nothing is executed here, and one bad line discards the steps
 * already read.
 */
#include "script.h"

#include <charconv>
#include <optional>
#include <utility>

#include "base/text.h"
#include "win/input.h"
#include "win/keys.h"

namespace vrelion::app {

namespace {

struct Keyword {
    std::string_view name;
    StepKind kind;
};

// The match is exact and case-sensitive, so "Click" is an unknown step. A new step kind needs a
// row here as well as a case in ParseArguments.
constexpr Keyword kKeywords[] = {
    {"command", StepKind::kCommand},
    {"command-repeat", StepKind::kCommandRepeat},
    {"type", StepKind::kType},
    {"key", StepKind::kKey},
    {"answer", StepKind::kAnswer},
    {"file-dialog", StepKind::kFileDialog},
    {"message-box", StepKind::kMessageBox},
    {"menu", StepKind::kMenu},
    {"click", StepKind::kClick},
    {"double-click", StepKind::kDoubleClick},
    {"right-click", StepKind::kRightClick},
    {"drag", StepKind::kDrag},
    {"wheel", StepKind::kWheel},
    {"snapshot", StepKind::kSnapshot},
    {"expect-output", StepKind::kExpectOutput},
    {"expect-text", StepKind::kExpectText},
    {"expect-item", StepKind::kExpectItem},
    {"click-item", StepKind::kClickItem},
    {"double-click-item", StepKind::kDoubleClickItem},
    {"right-click-item", StepKind::kRightClickItem},
    {"drag-item", StepKind::kDragItem},
    {"wait-idle", StepKind::kWaitIdle},
    {"load-module", StepKind::kLoadModule},
    {"quit", StepKind::kQuit},
};

std::optional<StepKind> FindKeyword(std::string_view name) {
    for (const Keyword& keyword : kKeywords) {
        if (keyword.name == name) {
            return keyword.kind;
        }
    }
    return std::nullopt;
}

// Returns -1 for anything but a hexadecimal digit, a value DecodeEscapes also uses for a digit
// that is missing.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Works on bytes, not characters, and stops at the first bad escape, leaving in `out` what was
// decoded so far. For example, a\x41b becomes aAb.
bool DecodeEscapes(std::string_view text, std::string* out, std::string* error) {
    out->clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out->push_back(text[i]);
            continue;
        }
        if (i + 1 >= text.size()) {
            *error = "a backslash ends the line (write \\\\ for one)";
            return false;
        }
        const char c = text[++i];
        switch (c) {
            case '\\':
                out->push_back('\\');
                break;
            case 't':
                out->push_back('\t');
                break;
            case 'n':
                out->push_back('\n');
                break;
            case 'r':
                out->push_back('\r');
                break;
            case 'x': {
                // i is at the 'x', so the digits are one and two places on. The bounds checks turn
                // a line ending in \x4 into the same error as a wrong digit.
                const int high = i + 1 < text.size() ? HexDigit(text[i + 1]) : -1;
                const int low = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
                if (high < 0 || low < 0) {
                    *error = "\\x needs two hexadecimal digits";
                    return false;
                }
                // \xE9 gives 14 * 16 + 9 = 233, stored as a single byte even though that byte
                // alone is not valid UTF-8.
                out->push_back(static_cast<char>(high * 16 + low));
                // Skips the two digits; the loop's own increment then moves past the second one.
                i += 2;
                break;
            }
            default:
                *error = std::string("unknown escape \\") + c;
                return false;
        }
    }
    return true;
}

// Accepts the text only if all of it is a decimal number that fits an int. A leading minus is
// allowed, a plus or a space is not. After a false return *value may still have changed: "12px"
// stores 12 and then fails because ptr stops at the 'p'.
bool ParseInt(std::string_view text, int* value) {
    if (text.empty()) {
        return false;
    }
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, *value);
    return ec == std::errc() && ptr == end;
}

// The next word: up to a space, outside quotes.
std::string_view NextWord(std::string_view* rest) {
    std::size_t start = rest->find_first_not_of(' ');
    // Nothing but spaces is left: the empty word tells the caller that the argument is missing.
    if (start == std::string_view::npos) {
        *rest = {};
        return {};
    }
    bool quoted = false;
    std::size_t i = start;
    for (; i < rest->size(); ++i) {
        const char c = (*rest)[i];
        // Inside quotes a backslash protects the next character, so \" does not end the quoted
        // part. Outside quotes it is an ordinary character.
        if (quoted && c == '\\' && i + 1 < rest->size()) {
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ' ' && !quoted) {
            break;
        }
    }
    // The quotes stay in the word, because ParseSegment recognises a window text by them. Just one
    // space after the word is dropped, so a text argument that follows can itself begin with
    // spaces. An unclosed quote runs to the end of the line and is reported by ParseWindowSpec.
    std::string_view word = rest->substr(start, i - start);
    *rest = i < rest->size() ? rest->substr(i + 1) : std::string_view();
    return word;
}

// Reads one part of a window path, already cut at the slashes. An empty part, as left by a
// trailing slash, matches none of the forms and ends in the error at the bottom.
bool ParseSegment(std::string_view text, WindowSegment* segment, std::string* error) {
    if (text == "main") {
        segment->kind = WindowSegment::Kind::kMain;
        return true;
    }
    if (text.starts_with('#')) {
        segment->kind = WindowSegment::Kind::kId;
        if (!ParseInt(text.substr(1), &segment->id)) {
            *error = "a control id is a number after #: " + std::string(text);
            return false;
        }
        return true;
    }
    if (text.starts_with("class:")) {
        segment->kind = WindowSegment::Kind::kClass;
        segment->text = base::Utf8ToUtf16(text.substr(6));
        if (segment->text.empty()) {
            *error = "class: needs a class name";
            return false;
        }
        return true;
    }
    // The size check keeps a lone quote from serving as both the opening and the closing one,
    // which would also make size() - 2 wrap around.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        segment->kind = WindowSegment::Kind::kText;
        std::string decoded;
        std::string_view inner = text.substr(1, text.size() - 2);
        // Here a backslash just makes the next character literal: \" gives a quote, but \n gives
        // the letter n, unlike in DecodeEscapes.
        for (std::size_t i = 0; i < inner.size(); ++i) {
            if (inner[i] == '\\' && i + 1 < inner.size()) {
                ++i;
            }
            decoded.push_back(inner[i]);
        }
        segment->text = base::Utf8ToUtf16(decoded);
        return true;
    }
    *error = "a window is main, #ID, \"TEXT\" or class:NAME, not " + std::string(text);
    return false;
}

// A cursor over one line's arguments. `step` and `error` refer to variables of the caller, so
// results are written in place, and a method that returns false has left its reason in `error`.
struct LineParser {
    std::string_view rest;
    ScriptStep& step;
    std::string& error;

    // Takes the rest of the line as it is, with leading and trailing spaces. It does not advance
    // `rest`, so no other argument can be read after it.
    bool Text() {
        step.text.clear();
        return DecodeEscapes(rest, &step.text, &error);
    }
    // Emptiness is judged after decoding, and a single space counts as text.
    bool NonEmptyText(const char* what) {
        if (!Text()) {
            return false;
        }
        if (step.text.empty()) {
            error = std::string("needs ") + what;
            return false;
        }
        return true;
    }
    // Without a `spec` the result goes to the step's own window; drag-item passes its second
    // window explicitly.
    bool Window(WindowSpec* spec = nullptr, const char* what = "a window") {
        std::string_view word = NextWord(&rest);
        if (word.empty()) {
            error = std::string("needs ") + what;
            return false;
        }
        return ParseWindowSpec(word, spec ? spec : &step.window, &error);
    }
    bool Number(int* value, const char* what) {
        std::string_view word = NextWord(&rest);
        if (!ParseInt(word, value)) {
            error =
                std::string("needs ") + what + (word.empty() ? "" : ", not " + std::string(word));
            return false;
        }
        return true;
    }
    bool End() {
        if (rest.find_first_not_of(' ') != std::string_view::npos) {
            error = "unexpected " + std::string(rest.substr(rest.find_first_not_of(' ')));
            return false;
        }
        return true;
    }
};

// Fills the step for its kind, which the caller has already set. The && chains stop at the first
// failure, so the error kept is that of the leftmost bad argument.
bool ParseArguments(LineParser& p) {
    ScriptStep& step = p.step;
    switch (step.kind) {
        case StepKind::kCommand:
        case StepKind::kType:
        case StepKind::kAnswer:
            return p.Text();
        case StepKind::kExpectOutput:
            return p.NonEmptyText("the text to find");
        case StepKind::kKey:
            if (!p.NonEmptyText("a key name")) {
                return false;
            }
            // The text is not trimmed, so "Enter" followed by a space is an unknown key.
            if (!ParseKeyName(step.text, &step.vkey, &step.modifiers)) {
                p.error = "unknown key " + step.text;
                return false;
            }
            return true;
        case StepKind::kFileDialog:
            return p.NonEmptyText("a path or cancel");
        case StepKind::kMessageBox:
            if (!p.NonEmptyText("a button")) {
                return false;
            }
            if (!ParseButtonName(step.text, &step.count)) {
                p.error = "unknown button " + step.text;
                return false;
            }
            return true;
        case StepKind::kMenu: {
            if (!p.NonEmptyText("a command id or an item's text")) {
                return false;
            }
            int id = 0;
            // Text that is wholly a number is taken as a command id, anything else as the item's
            // label. Zero is refused because menu_id 0 means "choose by text". A number too large
            // for an int fails ParseInt and so is treated as a label.
            if (ParseInt(step.text, &id)) {
                if (id <= 0 || id > 0xFFFF) {
                    p.error = "a menu command id is 1 to 65535";
                    return false;
                }
                step.menu_id = static_cast<UINT>(id);
            }
            return true;
        }
        case StepKind::kLoadModule:
            return p.NonEmptyText("a module name");
        case StepKind::kCommandRepeat:
            if (!p.Number(&step.count, "a repeat count")) {
                return false;
            }
            // The runner builds the repeated text in memory as one line, so the count has a
            // ceiling: 10000000 times a three-byte text is already 30 MB.
            if (step.count < 1 || step.count > 10'000'000) {
                p.error = "the repeat count must be 1 to 10000000";
                return false;
            }
            return p.NonEmptyText("the text to repeat");
        case StepKind::kClick:
        case StepKind::kDoubleClick:
        case StepKind::kRightClick:
            if (!p.Window()) {
                return false;
            }
            // The point is optional, but only as a pair: X without Y fails with "needs Y".
            if (p.rest.find_first_not_of(' ') != std::string_view::npos) {
                step.has_point = true;
                if (!p.Number(&step.x, "X") || !p.Number(&step.y, "Y")) {
                    return false;
                }
            }
            return p.End();
        case StepKind::kDrag: {
            if (!p.Window() || !p.Number(&step.x, "DX") || !p.Number(&step.y, "DY")) {
                return false;
            }
            // With no button word, step.button keeps its initial 0, the left button.
            std::string_view button = NextWord(&p.rest);
            if (button == "middle") {
                step.button = 1;
            } else if (button == "right") {
                step.button = 2;
            } else if (!button.empty() && button != "left") {
                p.error = "a drag's button is left, middle or right, not " + std::string(button);
                return false;
            }
            return p.End();
        }
        case StepKind::kWheel:
            return p.Window() && p.Number(&step.x, "the notches") && p.End();
        case StepKind::kSnapshot:
            return p.Window() && p.NonEmptyText("a file name");
        case StepKind::kExpectText:
            return p.Window() && p.Text();
        case StepKind::kExpectItem:
        case StepKind::kClickItem:
        case StepKind::kDoubleClickItem:
        case StepKind::kRightClickItem:
            return p.Window() && p.NonEmptyText("an item's text");
        case StepKind::kDragItem:
            step.has_point = true;
            // Item window, target window and point come first; the label is last because it may
            // contain spaces.
            return p.Window() && p.Window(&step.target, "a window to drop on") &&
                   p.Number(&step.x, "X") && p.Number(&step.y, "Y") &&
                   p.NonEmptyText("an item's text");
        case StepKind::kWaitIdle:
        case StepKind::kQuit:
            return p.End();
    }
    // Reached only by a kind that has no case above. ParseScript still reports an error then,
    // since it puts the keyword in front of the empty message.
    return false;
}

struct NamedKey {
    std::string_view name;
    UINT vkey;
};

// The names must be in lower case, as ParseKeyName lowers its input before comparing.
constexpr NamedKey kKeyNames[] = {
    {"enter", VK_RETURN}, {"return", VK_RETURN},  {"escape", VK_ESCAPE}, {"esc", VK_ESCAPE},
    {"tab", VK_TAB},      {"backspace", VK_BACK}, {"delete", VK_DELETE}, {"up", VK_UP},
    {"down", VK_DOWN},    {"left", VK_LEFT},      {"right", VK_RIGHT},   {"home", VK_HOME},
    {"end", VK_END},      {"pageup", VK_PRIOR},   {"pagedown", VK_NEXT}, {"space", VK_SPACE},
};

// Changes ASCII letters only, so the result does not depend on the locale and the bytes of other
// UTF-8 characters stay intact.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

}  // namespace

bool ParseKeyName(std::string_view name, UINT* vkey, unsigned* modifiers) {
    std::string rest = Lower(name);
    *modifiers = win::input::kNoModifier;
    // Strips modifier prefixes in whatever order they come: "Shift+Ctrl+A" sets both bits and
    // leaves "a". "Ctrl+" alone leaves an empty name, which matches nothing below.
    for (;;) {
        if (rest.starts_with("ctrl+")) {
            *modifiers |= win::input::kControl;
            rest.erase(0, 5);
        } else if (rest.starts_with("shift+")) {
            *modifiers |= win::input::kShift;
            rest.erase(0, 6);
        } else if (rest.starts_with("alt+")) {
            *modifiers |= win::input::kAlt;
            rest.erase(0, 4);
        } else {
            break;
        }
    }
    for (const NamedKey& key : kKeyNames) {
        if (rest == key.name) {
            *vkey = key.vkey;
            return true;
        }
    }
    // The virtual-key codes of letters and digits equal their upper-case ASCII codes, so "a"
    // becomes 0x41 and "7" stays 0x37.
    if (rest.size() == 1 &&
        ((rest[0] >= 'a' && rest[0] <= 'z') || (rest[0] >= '0' && rest[0] <= '9'))) {
        *vkey = static_cast<UINT>(rest[0] >= 'a' ? rest[0] - 'a' + 'A' : rest[0]);
        return true;
    }
    int f = 0;
    // A plain "f" was already taken as a letter above. "f5" gives VK_F1 + 4, while "f13" is
    // refused.
    if (rest.size() >= 2 && rest[0] == 'f' && ParseInt(std::string_view(rest).substr(1), &f) &&
        f >= 1 && f <= 12) {
        *vkey = static_cast<UINT>(VK_F1 + f - 1);
        return true;
    }
    return false;
}

bool ParseButtonName(std::string_view name, int* id) {
    // The numbers are the Windows dialog ids, from IDOK = 1 to IDNO = 7.
    static constexpr std::pair<std::string_view, int> kButtons[] = {
        {"ok", 1}, {"cancel", 2}, {"abort", 3}, {"retry", 4}, {"ignore", 5}, {"yes", 6}, {"no", 7},
    };
    const std::string lower = Lower(name);
    for (const auto& [button, button_id] : kButtons) {
        if (lower == button) {
            *id = button_id;
            return true;
        }
    }
    // Any other positive number passes as a button id; "0" and negative numbers fail.
    return ParseInt(name, id) && *id > 0;
}

// Splits the path at slashes outside quotes. In #12/"A/B" the slash at index 3 ends "#12", the one
// inside the quotes is passed over, and the end of the text closes the second segment.
bool ParseWindowSpec(std::string_view text, WindowSpec* spec, std::string* error) {
    spec->segments.clear();
    spec->source = std::string(text);
    std::size_t start = 0;
    bool quoted = false;
    // Runs one step past the last character, so that the final segment goes through the same code
    // as those ended by a slash.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size()) {
            const char c = text[i];
            if (quoted && c == '\\' && i + 1 < text.size()) {
                ++i;
                continue;
            }
            if (c == '"') {
                quoted = !quoted;
            }
            if (quoted || c != '/') {
                continue;
            }
        }
        // True only at the end of the text, because inside quotes the loop continues before it
        // gets here.
        if (quoted) {
            *error = "a quote is not closed in " + std::string(text);
            return false;
        }
        WindowSegment segment;
        if (!ParseSegment(text.substr(start, i - start), &segment, error)) {
            return false;
        }
        if (segment.kind == WindowSegment::Kind::kMain && !spec->segments.empty()) {
            *error = "main can only start a window's path";
            return false;
        }
        spec->segments.push_back(std::move(segment));
        start = i + 1;
    }
    return true;
}

ParsedScript ParseScript(std::string_view text, std::string_view file) {
    ParsedScript parsed;
    int line_number = 0;
    // The second condition lets an empty script pass through the loop once; it yields no steps and
    // no error.
    while (!text.empty() || line_number == 0) {
        ++line_number;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Accepts files with CRLF line ends; otherwise the '\r' would become part of the last
        // argument.
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        const std::size_t first = line.find_first_not_of(" \t");
        // "#" starts a comment only as the first character after the indentation; further on it
        // belongs to a window id such as #1034.
        if (first == std::string_view::npos || line[first] == '#') {
            if (text.empty()) {
                break;
            }
            continue;
        }
        line.remove_prefix(first);
        // Only a space ends the keyword. A tab after it becomes part of the name and makes the
        // step unknown.
        const std::size_t space = line.find(' ');
        const std::string_view keyword = line.substr(0, space);
        ScriptStep step;
        step.line = line_number;
        std::string error;
        if (std::optional<StepKind> kind = FindKeyword(keyword)) {
            step.kind = *kind;
            LineParser parser{
                space == std::string_view::npos ? std::string_view() : line.substr(space + 1), step,
                error};
            if (ParseArguments(parser)) {
                parsed.steps.push_back(std::move(step));
            } else {
                error = std::string(keyword) + ": " + error;
            }
        } else {
            error = "unknown step \"" + std::string(keyword) + "\"";
        }
        if (!error.empty()) {
            // A bare "click" on the third line of demo.vrs gives "demo.vrs:3: click: needs a
            // window".
            parsed.error = std::string(file) + ":" + std::to_string(line_number) + ": " + error;
            // Callers get either every step or an error, not the part of the script before the
            // mistake.
            parsed.steps.clear();
            return parsed;
        }
        if (text.empty()) {
            break;
        }
    }
    return parsed;
}

}  // namespace vrelion::app
