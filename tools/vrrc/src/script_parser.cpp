/*
 * Compiles a resource script in one forward pass. The text is turned into tokens, each statement
 * is dispatched on its first word, and its handler consumes the tokens that follow, encodes the
 * body and adds it to the resource set. Strings are the exception: they gather in a map across the
 * whole script and are written as blocks after the last statement. The handlers share one token
 * cursor, so the order in which they call the Take functions is the grammar. An error throws
 * CompileError at the offending place, so no partial result is returned.
 */
#include "script_parser.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>

#include "base/text.h"
#include "byte_writer.h"
#include "image_probe.h"
#include "lexer.h"
#include "style_names.h"
#include "win/resource_format.h"

namespace vrrc {
namespace {

namespace fmt = win::resource_format;

// Menu item words and the MFT_* type or MFS_* state bits they set.
struct MenuFlag {
    // Compared exactly with the token's text, so the spelling here is the one a script must use.
    std::string_view word;
    std::uint32_t type;
    std::uint32_t state;
};
// Each row sets bits in either the type or the state. The words on one item add up: "checked
// grayed" gives state 0x0008 | 0x0001 = 0x0009.
constexpr MenuFlag kMenuFlags[] = {
    {"checked", 0, 0x0008},   // MFS_CHECKED
    {"grayed", 0, 0x0001},    // MF_GRAYED
    {"disabled", 0, 0x0002},  // MF_DISABLED
    {"default", 0, 0x1000},   // MFS_DEFAULT
    {"radio", 0x0200, 0},     // MFT_RADIOCHECK
    {"break", 0x0040, 0},     // MFT_MENUBREAK
    {"barbreak", 0x0020, 0},  // MFT_MENUBARBREAK
    {"right", 0x4000, 0},     // MFT_RIGHTJUSTIFY
};
// MFT_SEPARATOR, written as the type of a separator item, whose other fields stay zero.
constexpr std::uint32_t kMftSeparator = 0x0800;

// The WS_* bits used for the default styles of dialogs and controls. Names written in a script are
// looked up through StyleValue instead.
constexpr std::uint32_t kWsChild = 0x40000000;
constexpr std::uint32_t kWsVisible = 0x10000000;
constexpr std::uint32_t kWsPopup = 0x80000000;
constexpr std::uint32_t kWsBorder = 0x00800000;
constexpr std::uint32_t kWsSysmenu = 0x00080000;
// DS_SETFONT, which Dialog() sets by itself once a font has been named.
constexpr std::uint32_t kDsSetfont = 0x0040;

// A string waiting in m_strings until its block is written. The place is that of its id, which a
// duplicate's message points back to.
struct StringEntry {
    std::u16string text;
    SourcePlace place;
};

// Good for one script and one Run: the token cursor is not rewound and the result is moved out at
// the end.
class Parser {
public:
    explicit Parser(const std::filesystem::path& script) : m_script(script) {}

    CompiledScript Run() {
        const std::vector<std::uint8_t> source = ReadFileOrThrow(m_script, {m_script.string(), 0});
        // Peek needs the list to end with a kEnd token: the loop below stops on it, and handlers
        // that run off the end of the script fail on it.
        m_tokens =
            Tokenize(std::string_view(reinterpret_cast<const char*>(source.data()), source.size()),
                     m_script.string());
        m_out.inputs.push_back(m_script);
        while (Peek().kind != TokenKind::kEnd) {
            Statement();
        }
        // Several 'strings' statements may add to the same block of 16, so no block is complete
        // before the whole script has been read.
        AddStringTables();
        return std::move(m_out);
    }

private:
    // ---- tokens ----
    const Token& Peek(std::size_t ahead = 0) const {
        // Clamped to the last token: with 10 tokens, m_next 9 and ahead 1 give index 9, not 10.
        // The list must not be empty, or size() - 1 would wrap around.
        return m_tokens[std::min(m_next + ahead, m_tokens.size() - 1)];
    }
    // The reference points into m_tokens, which does not change after Run has filled it, so a
    // handler may keep it while it takes more tokens. The end token is returned but not passed, so
    // later calls see it again.
    const Token& Take() {
        const Token& t = Peek();
        if (t.kind != TokenKind::kEnd) {
            ++m_next;
        }
        return t;
    }
    SourcePlace PlaceOf(const Token& t) const { return {m_script.string(), t.line}; }
    [[noreturn]] void Fail(const Token& at, const std::string& message) const {
        throw CompileError(PlaceOf(at), message);
    }
    bool PeekSymbol(char c) const {
        return Peek().kind == TokenKind::kSymbol && Peek().text[0] == c;
    }
    // The kind counts too: a quoted string with the same letters does not match.
    bool PeekWord(std::string_view w) const {
        return Peek().kind == TokenKind::kWord && Peek().text == w;
    }
    // The 'where' text completes the message, as in "expected '{' after 'strings', found ...". On
    // success the symbol is consumed.
    void ExpectSymbol(char c, const char* where) {
        if (!PeekSymbol(c)) {
            Fail(Peek(),
                 std::string("expected '") + c + "' " + where + ", found " + Describe(Peek()));
        }
        Take();
    }
    // Both bounds are inclusive. Callers cast the result to narrower types and rely on the bounds
    // they pass for the value to fit. The work is done in 64 bits so that -1 and 0xFFFFFFFF can
    // both be told apart and checked.
    std::int64_t TakeNumber(const char* what, std::int64_t low, std::int64_t high) {
        const Token& t = Take();
        if (t.kind != TokenKind::kNumber) {
            Fail(t, std::string("expected ") + what + ", found " + Describe(t));
        }
        if (t.number < low || t.number > high) {
            Fail(t, std::string(what) + " " + t.text + " is out of range (" + std::to_string(low) +
                        " to " + std::to_string(high) + ")");
        }
        return t.number;
    }
    // An empty string passes here; a caller that needs some text checks for that itself.
    const Token& TakeString(const char* what) {
        const Token& t = Take();
        if (t.kind != TokenKind::kString) {
            Fail(t, std::string("expected ") + what + " in quotes, found " + Describe(t));
        }
        return t;
    }
    // A resource name or type: a number from 1 to 65535, or a quoted name ("#12" is 12).
    ResourceKey TakeKey(const char* what) {
        // Only peeked at, because TakeNumber consumes the token itself.
        const Token& t = Peek();
        if (t.kind == TokenKind::kNumber) {
            return {static_cast<std::uint32_t>(TakeNumber(what, 1, fmt::kMaxOrdinal)), {}};
        }
        if (t.kind != TokenKind::kString) {
            Fail(t, std::string("expected ") + what + " (a number or a quoted name), found " +
                        Describe(t));
        }
        Take();
        // ResourceKey tells a name from a number by whether the name is empty, so an empty name
        // would turn into the number 0.
        if (t.text.empty()) {
            Fail(t, std::string(what) + " is empty");
        }
        // Only a '#' followed by nothing but digits is a number: "#12" becomes 12, while "#" and
        // "#12a" stay names. "#0" is a number too and fails the range check.
        if (t.text[0] == '#' && t.text.size() > 1 &&
            t.text.find_first_not_of("0123456789", 1) == std::string::npos) {
            const long value = std::stol(t.text.substr(1));
            if (value < 1 || value > static_cast<long>(fmt::kMaxOrdinal)) {
                Fail(t, std::string(what) + " " + t.text + " is out of range");
            }
            return {static_cast<std::uint32_t>(value), {}};
        }
        return {0, base::Utf8ToUtf16(t.text)};
    }

    // ---- files ----
    std::vector<std::uint8_t> ReadFileOrThrow(const std::filesystem::path& path,
                                              const SourcePlace& place) {
        // Binary mode keeps the bytes as they are, without translating line ends on Windows.
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            // Saved at once, since the calls that build the message may change errno.
            const int error = errno;
            throw CompileError(place,
                               "cannot read '" + path.string() + "': " + std::strerror(error));
        }
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    // A file named by the script, relative to the script's folder.
    std::vector<std::uint8_t> TakeFile(std::filesystem::path* resolved = nullptr) {
        const Token& t = TakeString("a file name");
        std::filesystem::path path = t.text;
        if (path.is_relative()) {
            // Makes the result independent of the working directory: "logo.bmp" named in
            // "res/app.txt" is read from "res/logo.bmp".
            path = m_script.parent_path() / path;
        }
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            const int error = errno;
            // Quotes the name as the script gives it, not the resolved path, and points at the
            // token.
            Fail(t, "cannot read '" + t.text + "': " + std::strerror(error));
        }
        // Recorded only once the file has opened. A file named by two statements is listed twice.
        m_out.inputs.push_back(path);
        if (resolved) {
            *resolved = path;
        }
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
    }

    // For types given by number; wraps the number in a key and passes everything on.
    void Add(std::uint32_t type, ResourceKey name, std::vector<std::uint8_t> data, const Token& at,
             const char* kind) {
        Add(ResourceKey{type, {}}, std::move(name), std::move(data), at, kind);
    }
    // Every statement that makes a resource directly ends here. The set refuses a second resource
    // of the same type and name, so the handlers make no such check. The place kept with the
    // resource is that of the token passed as 'at'.
    void Add(ResourceKey type, ResourceKey name, std::vector<std::uint8_t> data, const Token& at,
             const char* kind) {
        m_out.resources.Add({std::move(type), std::move(name), std::move(data), PlaceOf(at), kind});
    }

    // ---- statements ----
    void Statement() {
        // The keyword's token is handed to the handlers that store it as the place of their
        // resource.
        const Token& t = Take();
        if (t.kind != TokenKind::kWord) {
            Fail(t, "expected a keyword, found " + Describe(t));
        }
        if (t.text == "strings") {
            Strings();
        } else if (t.text == "menu") {
            Menu(t);
        } else if (t.text == "dialog") {
            Dialog(t);
        } else if (t.text == "bitmap") {
            Bitmap(t);
        } else if (t.text == "icon") {
            Icon(t);
        } else if (t.text == "cursor") {
            Cursor(t);
        } else if (t.text == "html") {
            RawFile(t, fmt::kTypeHtml, "html page");
        } else if (t.text == "rcdata") {
            RawFile(t, fmt::kTypeRcdata, "rcdata");
        } else if (t.text == "data") {
            // Read into locals first because the arguments of a call may be evaluated in any
            // order, and each of these reads moves the cursor. TakeFile is then the only argument
            // that consumes a token.
            ResourceKey type = TakeKey("resource type");
            ResourceKey name = TakeKey("resource name");
            Add(std::move(type), std::move(name), TakeFile(), t, "data");
        } else if (t.text == "animation") {
            Animation(t);
        } else {
            Fail(t, "unknown keyword '" + t.text + "'");
        }
    }

    // Only collects: nothing reaches the resource set until AddStringTables runs.
    void Strings() {
        ExpectSymbol('{', "after 'strings'");
        while (!PeekSymbol('}')) {
            // Remembered before TakeNumber consumes it, for the entry's place and the duplicate
            // message.
            const Token& id_token = Peek();
            const auto id = static_cast<std::uint32_t>(TakeNumber("string id", 0, 0xFFFF));
            const Token& text = TakeString("the string's text");
            std::u16string value = base::Utf8ToUtf16(text.text);
            // AddStringTables writes length 0 for an id that has no string, so an empty one would
            // look the same.
            if (value.empty()) {
                Fail(text, "string " + std::to_string(id) +
                               " is empty (an empty string cannot be told from a missing one)");
            }
            // The length is stored in 16 bits. It counts UTF-16 units, so a character outside the
            // basic plane counts as two.
            if (value.size() > 0xFFFF) {
                Fail(text, "string " + std::to_string(id) + " is longer than 65535 characters");
            }
            // When the id is taken already, emplace leaves the map alone and 'it' points to the
            // first definition, whose place goes into the message. This also catches duplicates
            // across separate 'strings' statements.
            const auto [it, added] = m_strings.emplace(id, StringEntry{value, PlaceOf(id_token)});
            if (!added) {
                Fail(id_token, "duplicate string " + std::to_string(id) + " (first defined at " +
                                   it->second.place.Text() + ")");
            }
        }
        // The loop ended on '}', which is consumed here. If the script ends first, TakeNumber has
        // already failed on the end token.
        Take();
    }

    // Strings go in Win32's blocks of 16: block (id >> 4) + 1 holds ids 16 * (block - 1) on.
    void AddStringTables() {
        // Holds pointers into m_strings, which stay valid because the map is not changed while the
        // blocks are built.
        std::map<std::uint32_t, std::vector<const StringEntry*>> blocks;
        for (const auto& [id, entry] : m_strings) {
            // Id 37 goes to block (37 >> 4) + 1 = 3, slot 37 & 15 = 5. The resize fills all 16
            // slots with null for the block's first string and does nothing for later ones.
            auto& block = blocks[(id >> 4) + 1];
            block.resize(16, nullptr);
            block[id & 15] = &entry;
        }
        for (const auto& [block_id, entries] : blocks) {
            ByteWriter out;
            const StringEntry* first = nullptr;
            for (const StringEntry* e : entries) {
                if (!e) {
                    // A missing id still takes up a zero length, so that slot n is found by
                    // stepping over n counted strings.
                    out.U16(0);
                    continue;
                }
                // Ends up as the string with the lowest id in the block. It cannot stay null,
                // because a block is only created when a string falls into it.
                first = first ? first : e;
                // The length goes before the characters and no terminator follows them.
                out.U16(static_cast<std::uint16_t>(e->text.size()));
                for (char16_t c : e->text) {
                    out.U16(c);
                }
            }
            m_out.resources.Add({ResourceKey{fmt::kTypeString, {}}, ResourceKey{block_id, {}},
                                 out.Take(), first->place, "string block"});
        }
    }

    void Menu(const Token& keyword) {
        ResourceKey name = TakeKey("menu name");
        ByteWriter out;
        MenuLevel(out, "menu");
        Add(fmt::kTypeMenu, std::move(name), out.Take(), keyword, "menu");
    }

    // '{' items '}': a DWORD count, then the items.
    void MenuLevel(ByteWriter& out, const char* owner) {
        // The temporary string lives until the call returns, which is as long as the pointer is
        // needed.
        ExpectSymbol('{', (std::string("to open the ") + owner).c_str());
        // The count is known only after the items have been read, so a zero holds its place and is
        // overwritten at the end. Each level keeps its own offset, as nested popups write theirs
        // in between.
        const std::size_t count_at = out.Size();
        out.U32(0);
        std::uint32_t count = 0;
        while (!PeekSymbol('}')) {
            // A popup counts as one item here, whatever it contains: a menu with one item and a
            // popup of three has count 2, and the popup's own level has count 3.
            MenuItem(out);
            ++count;
        }
        Take();
        out.PatchU32(count_at, count);
    }

    // Writes one record: type, state, id, flags and counted text. A popup's record is followed
    // directly by its own level, so this method and MenuLevel call each other to any depth the
    // script nests.
    void MenuItem(ByteWriter& out) {
        const Token& t = Take();
        if (t.kind != TokenKind::kWord) {
            Fail(t, "expected 'item', 'popup' or 'separator' in a menu, found " + Describe(t));
        }
        // Takes no text, id or flag words, but writes the same five fields as other items so that
        // the records keep one layout.
        if (t.text == "separator") {
            out.U32(kMftSeparator);
            out.U32(0);
            out.U32(0);
            out.U32(0);
            out.Counted(u"");
            return;
        }
        const bool popup = t.text == "popup";
        if (!popup && t.text != "item") {
            Fail(t, "unknown keyword '" + t.text + "' in a menu");
        }
        const std::u16string text = base::Utf8ToUtf16(TakeString("the item's text").text);
        std::uint32_t id = 0;
        // An item must have an id. A popup may leave it out and then keeps 0.
        if (!popup || Peek().kind == TokenKind::kNumber) {
            id = static_cast<std::uint32_t>(TakeNumber("menu item id", 0, 0xFFFF));
        }
        std::uint32_t type = 0, state = 0;
        while (Peek().kind == TokenKind::kWord) {
            const auto* flag =
                std::find_if(std::begin(kMenuFlags), std::end(kMenuFlags),
                             [&](const MenuFlag& f) { return f.word == Peek().text; });
            // A word that is no flag ends the list without an error, because it may start the next
            // item. If it does not, the next MenuItem call reports it, or for a popup the check
            // for '{' does.
            if (flag == std::end(kMenuFlags)) {
                break;
            }
            type |= flag->type;
            state |= flag->state;
            Take();
        }
        out.U32(type);
        out.U32(state);
        out.U32(id);
        out.U32(popup ? fmt::kMenuItemPopup : 0);
        out.Counted(text);
        // The children come after the popup's own fields, so this must stay behind the writes
        // above.
        if (popup) {
            MenuLevel(out, "popup");
        }
    }

    // A style: numbers and style names joined by '|'.
    std::uint32_t StyleExpression() {
        // Operands are combined with OR, so their order does not matter: WS_CHILD | 0x3 gives
        // 0x40000003.
        std::uint32_t value = 0;
        while (true) {
            const Token& t = Take();
            if (t.kind == TokenKind::kNumber) {
                if (t.number < 0) {
                    Fail(t, "a style cannot be negative");
                }
                value |= static_cast<std::uint32_t>(t.number);
            } else if (t.kind == TokenKind::kWord) {
                const auto style = StyleValue(t.text);
                if (!style) {
                    Fail(t, "unknown style name '" + t.text + "'");
                }
                value |= *style;
            } else {
                Fail(t, "expected a style name or number, found " + Describe(t));
            }
            // Without a '|' the expression is over and the next token is left for the caller.
            // After a '|' the loop demands another operand.
            if (!PeekSymbol('|')) {
                return value;
            }
            Take();
        }
    }

    // Stays zero until a 'pos' or 'size' sets it.
    struct Geometry {
        std::int32_t x = 0, y = 0, cx = 0, cy = 0;
    };
    // The range of a signed 16-bit number, which is what Win32 dialog templates use for
    // coordinates.
    std::int32_t TakeCoordinate(const char* what) {
        return static_cast<std::int32_t>(TakeNumber(what, -32768, 32767));
    }

    // The attributes of one control, starting with the values that hold when the script leaves
    // them out.
    struct Control {
        std::u16string class_name;
        std::u16string text;
        // 0 means that no text resource was named, since a script can only give 1 and up.
        std::uint32_t text_id = 0;
        std::uint32_t id = 0xFFFFFFFF;  // -1, the id of controls nobody addresses
        // A 'style' attribute replaces this default as a whole, so a script that gives one must
        // list WS_CHILD and WS_VISIBLE itself to keep them.
        std::uint32_t style = kWsChild | kWsVisible;
        std::uint32_t ex_style = 0;
        std::uint32_t help_id = 0;
        Geometry geometry;
        std::uint8_t resize[4] = {0, 0, 0, 0};  // left, top, right, bottom
    };

    // Gathers the attributes first, in whatever order they come, and writes only after the closing
    // brace. A repeated attribute replaces the earlier one, while each 'control' adds to the list.
    void Dialog(const Token& keyword) {
        ResourceKey name = TakeKey("dialog name");
        ExpectSymbol('{', "to open the dialog");
        // The default for a dialog without 'style'; a given style replaces it and is not added to
        // it.
        std::uint32_t style = kWsPopup | kWsBorder | kWsSysmenu;
        std::uint32_t ex_style = 0;
        Geometry geometry;
        std::u16string title, font_name;
        std::uint32_t font_size = 0;
        std::vector<Control> controls;
        while (!PeekSymbol('}')) {
            const Token& t = Take();
            if (t.kind != TokenKind::kWord) {
                Fail(t, "expected a dialog keyword, found " + Describe(t));
            }
            if (t.text == "style") {
                style = StyleExpression();
            } else if (t.text == "exstyle") {
                ex_style = StyleExpression();
            } else if (t.text == "pos") {
                geometry.x = TakeCoordinate("x");
                geometry.y = TakeCoordinate("y");
            } else if (t.text == "size") {
                geometry.cx = TakeCoordinate("width");
                geometry.cy = TakeCoordinate("height");
            } else if (t.text == "title") {
                title = base::Utf8ToUtf16(TakeString("the title").text);
            } else if (t.text == "font") {
                font_name = base::Utf8ToUtf16(TakeString("the font name").text);
                font_size = static_cast<std::uint32_t>(TakeNumber("font size", 1, 0xFFFF));
            } else if (t.text == "control") {
                controls.push_back(DialogControl());
            } else {
                Fail(t, "unknown keyword '" + t.text + "' in a dialog");
            }
        }
        Take();
        // Done after the loop because a 'style' that follows 'font' would otherwise overwrite the
        // bit.
        if (!font_name.empty()) {
            style |= kDsSetfont;
        }

        // The fields have no tags, so their order is the format: the dialog's own fields, the
        // number of controls, then the controls in script order.
        ByteWriter out;
        out.U32(style);
        out.U32(ex_style);
        out.I32(geometry.x);
        out.I32(geometry.y);
        out.I32(geometry.cx);
        out.I32(geometry.cy);
        out.Counted(title);
        out.Counted(font_name);
        out.U32(font_size);
        out.U32(static_cast<std::uint32_t>(controls.size()));
        for (const Control& c : controls) {
            out.Counted(c.class_name);
            // The resource id and the text are both written for each control, with 0 or an empty
            // text for the one not given.
            out.U32(c.text_id);
            out.Counted(c.text);
            out.U32(c.id);
            out.U32(c.style);
            out.U32(c.ex_style);
            out.U32(c.help_id);
            out.I32(c.geometry.x);
            out.I32(c.geometry.y);
            out.I32(c.geometry.cx);
            out.I32(c.geometry.cy);
            for (std::uint8_t share : c.resize) {
                out.U8(share);
            }
        }
        Add(fmt::kTypeDialog, std::move(name), out.Take(), keyword, "dialog");
    }

    // 'control' "Class" then its attributes, up to the next 'control' or the dialog's end.
    Control DialogControl() {
        Control c;
        const Token& class_token = TakeString("the control's class name");
        c.class_name = base::Utf8ToUtf16(class_token.text);
        if (c.class_name.empty()) {
            Fail(class_token, "the control's class name is empty");
        }
        // '}' and 'control' are left in place for Dialog's loop. At the end of the script the loop
        // still runs once more, and the end token fails the check for a word.
        while (!PeekSymbol('}') && !PeekWord("control")) {
            const Token& t = Take();
            if (t.kind != TokenKind::kWord) {
                Fail(t,
                     "expected a control keyword (id, text, pos, size, style, exstyle, help, "
                     "resize), found " +
                         Describe(t));
            }
            if (t.text == "id") {
                // -1 is allowed and becomes 0xFFFFFFFF in the cast, the same as the default.
                c.id = static_cast<std::uint32_t>(TakeNumber("control id", -1, 0xFFFF));
            } else if (t.text == "text") {
                // A number refers to a resource and a quoted string is the text itself: 5 sets
                // text_id, while "5" sets the text.
                if (Peek().kind == TokenKind::kNumber) {
                    c.text_id =
                        static_cast<std::uint32_t>(TakeNumber("text resource id", 1, 0xFFFF));
                } else {
                    c.text = base::Utf8ToUtf16(TakeString("the control's text").text);
                }
            } else if (t.text == "pos") {
                c.geometry.x = TakeCoordinate("x");
                c.geometry.y = TakeCoordinate("y");
            } else if (t.text == "size") {
                c.geometry.cx = TakeCoordinate("width");
                c.geometry.cy = TakeCoordinate("height");
            } else if (t.text == "style") {
                c.style = StyleExpression();
            } else if (t.text == "exstyle") {
                c.ex_style = StyleExpression();
            } else if (t.text == "help") {
                // Covers the full unsigned 32-bit range.
                c.help_id = static_cast<std::uint32_t>(TakeNumber("help id", 0, 0xFFFFFFFF));
            } else if (t.text == "resize") {
                Resize(t, c.resize);
            } else {
                Fail(t, "unknown keyword '" + t.text + "' in a control");
            }
        }
        return c;
    }

    // 'resize' edge=share...: each named edge follows that share (0-100 %) of the dialog's
    // change in width (left, right) or height (top, bottom).
    void Resize(const Token& keyword, std::uint8_t (&shares)[4]) {
        // The order must match Control::resize, because an edge's index here is its slot there.
        static constexpr std::string_view kEdges[] = {"left", "top", "right", "bottom"};
        int named = 0;
        // Looks two tokens ahead, since only a following '=' tells an edge from the next
        // attribute. In "resize right=100 text" the loop stops at 'text', but "middle=50" is taken
        // as an edge and reported as unknown.
        while (Peek().kind == TokenKind::kWord && Peek(1).kind == TokenKind::kSymbol &&
               Peek(1).text == "=") {
            const Token& edge = Take();
            const auto* found = std::find(std::begin(kEdges), std::end(kEdges), edge.text);
            if (found == std::end(kEdges)) {
                Fail(edge, "unknown edge '" + edge.text + "' (left, top, right or bottom)");
            }
            Take();  // '='
            // For right=100 the index is 2, so shares[2] becomes 100. Edges not named keep their
            // value, 0 by default.
            shares[found - std::begin(kEdges)] =
                static_cast<std::uint8_t>(TakeNumber("resize share", 0, 100));
            ++named;
        }
        if (named == 0) {
            Fail(keyword, "'resize' needs at least one edge=share, such as right=100");
        }
    }

    void Bitmap(const Token& keyword) {
        ResourceKey name = TakeKey("bitmap name");
        // Peeked before TakeFile consumes it, so that a complaint about the contents can point at
        // the file name.
        const Token& file_token = Peek();
        std::vector<std::uint8_t> bytes = TakeFile();
        std::string problem;
        // The probe only decides whether the image is accepted; its size is not used here.
        if (!ProbeImage(bytes, &problem)) {
            Fail(file_token, "'" + file_token.text + "': " + problem);
        }
        Add(fmt::kTypeBitmap, std::move(name), std::move(bytes), keyword, "bitmap");
    }

    // An icon file becomes one RT_ICON per image, numbered from 1 across the script, and an
    // RT_GROUP_ICON directory under the icon's own name.
    void Icon(const Token& keyword) {
        ResourceKey name = TakeKey("icon name");
        const Token& file_token = Peek();
        const std::vector<std::uint8_t> bytes = TakeFile();
        std::string problem;
        auto images = ReadIconFile(bytes, IconFileKind::kIcon, &problem);
        if (!images) {
            Fail(file_token, "'" + file_token.text + "': " + problem);
        }
        ByteWriter group;
        // The directory's header: a reserved 0, type 1 for icons and the number of images.
        group.U16(0);
        group.U16(1);
        group.U16(static_cast<std::uint16_t>(images->size()));
        for (IconImage& image : *images) {
            if (m_next_icon_image > fmt::kMaxOrdinal) {
                Fail(file_token, "too many icon images");
            }
            // Ids run on from one icon to the next: if the first has three images they get 1 to 3,
            // and the second icon starts at 4.
            const auto image_id = m_next_icon_image++;
            group.U8(image.width);
            group.U8(image.height);
            group.U8(image.colour_count);
            group.U8(0);
            group.U16(image.planes);
            group.U16(image.bit_count);
            // The size must be read before the Add below moves the bytes away.
            group.U32(static_cast<std::uint32_t>(image.bytes.size()));
            // The entry ends with the id of the image's own resource, where an icon file has the
            // image's offset.
            group.U16(static_cast<std::uint16_t>(image_id));
            Add(fmt::kTypeIcon, ResourceKey{image_id, {}}, std::move(image.bytes), keyword,
                "icon image");
        }
        Add(fmt::kTypeGroupIcon, std::move(name), group.Take(), keyword, "icon");
    }

    // A cursor file, like an icon: one RT_CURSOR per image (its hot spot, then the image) and
    // an RT_GROUP_CURSOR directory whose entries give the height of colour and mask together.
    void Cursor(const Token& keyword) {
        // Works as Icon does, with its own id counter. The two cannot clash, as RT_ICON and
        // RT_CURSOR are different types.
        ResourceKey name = TakeKey("cursor name");
        const Token& file_token = Peek();
        const std::vector<std::uint8_t> bytes = TakeFile();
        std::string problem;
        auto images = ReadIconFile(bytes, IconFileKind::kCursor, &problem);
        if (!images) {
            Fail(file_token, "'" + file_token.text + "': " + problem);
        }
        ByteWriter group;
        group.U16(0);
        // Type 2 marks a directory of cursors.
        group.U16(2);
        group.U16(static_cast<std::uint16_t>(images->size()));
        for (IconImage& image : *images) {
            if (m_next_cursor_image > fmt::kMaxOrdinal) {
                Fail(file_token, "too many cursor images");
            }
            const auto image_id = m_next_cursor_image++;
            // A stored size of 0 means 256, because the file has one byte for it. The entry has 16
            // bits and gets the real number.
            group.U16(image.width ? image.width : 256);
            // A height of 32 is written as 64, and a stored 0 as 512.
            group.U16(static_cast<std::uint16_t>((image.height ? image.height : 256) * 2));
            // The planes and bit_count fields hold the hot spot in a cursor file, so the planes
            // are fixed at 1 and the bit count is read from the image data.
            group.U16(1);
            group.U16(static_cast<std::uint16_t>(IconImageBitCount(image.bytes)));
            // The extra 4 bytes are the two 16-bit hot spot values written ahead of the image.
            group.U32(static_cast<std::uint32_t>(image.bytes.size() + 4));
            group.U16(static_cast<std::uint16_t>(image_id));
            ByteWriter data;
            data.U16(image.planes);     // hot spot x
            data.U16(image.bit_count);  // hot spot y
            data.Bytes(image.bytes);
            Add(fmt::kTypeCursor, ResourceKey{image_id, {}}, data.Take(), keyword, "cursor image");
        }
        Add(fmt::kTypeGroupCursor, std::move(name), group.Take(), keyword, "cursor");
    }

    // Stores the file's bytes without looking at them.
    void RawFile(const Token& keyword, std::uint32_t type, const char* kind) {
        ResourceKey name = TakeKey("resource name");
        Add(type, std::move(name), TakeFile(), keyword, kind);
    }

    // 'animation' name "strip file" frame_width N delay N (the two in either order).
    void Animation(const Token& keyword) {
        ResourceKey name = TakeKey("animation name");
        const Token& file_token = Peek();
        std::vector<std::uint8_t> bytes = TakeFile();
        std::string problem;
        const auto size = ProbeImage(bytes, &problem);
        if (!size) {
            Fail(file_token, "'" + file_token.text + "': " + problem);
        }
        // Left empty until given, so that a missing value can be told from a set one. A repeated
        // word replaces the earlier value.
        std::optional<std::int64_t> frame_width, delay;
        while (PeekWord("frame_width") || PeekWord("delay")) {
            const Token& t = Take();
            if (t.text == "frame_width") {
                frame_width = TakeNumber("frame width", 1, 0x7FFFFFFF);
            } else {
                delay = TakeNumber("frame delay", 1, 0x7FFFFFFF);
            }
        }
        if (!frame_width || !delay) {
            Fail(keyword, "an animation needs 'frame_width' and 'delay' (milliseconds)");
        }
        // A strip 192 wide with frames of 32 passes and holds 6 frames; 200 fails, as 200 % 32 is
        // 8. The first test also stops a width of 0, for which the remainder alone would be 0.
        if (*frame_width > size->width || size->width % *frame_width != 0) {
            Fail(file_token, "the strip is " + std::to_string(size->width) +
                                 " pixels wide, not a multiple of the frame width " +
                                 std::to_string(*frame_width));
        }
        // Four 32-bit values come first (frame width, height, number of frames, delay), then the
        // whole image file from byte 16 on.
        ByteWriter out;
        out.U32(static_cast<std::uint32_t>(*frame_width));
        out.U32(static_cast<std::uint32_t>(size->height));
        out.U32(static_cast<std::uint32_t>(size->width / *frame_width));
        out.U32(static_cast<std::uint32_t>(*delay));
        out.Bytes(bytes);
        // This type is a name rather than a number, so the key's id stays 0.
        Add(ResourceKey{0, fmt::kAnimationType}, std::move(name), out.Take(), keyword, "animation");
    }

    std::filesystem::path m_script;
    std::vector<Token> m_tokens;
    // Index of the next token to take. It moves only forward, and only in Take.
    std::size_t m_next = 0;
    CompiledScript m_out;
    // Ordered by id, so the strings of a block are met in rising order. The entries stay here
    // until the parser is destroyed.
    std::map<std::uint32_t, StringEntry> m_strings;
    // The next free image ids, from 1 because 0 is not a valid resource number. They are wider
    // than 16 bits so that they can pass 65535 and be caught before use.
    std::uint32_t m_next_icon_image = 1;
    std::uint32_t m_next_cursor_image = 1;
};

}  // namespace

// Each call has a parser of its own, so strings and image numbers do not carry over between
// scripts.
CompiledScript CompileScript(const std::filesystem::path& script) {
    return Parser(script).Run();
}

}  // namespace vrrc
