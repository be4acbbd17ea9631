// The headless script language (docs/host-app.md): one step per line, a keyword and its
// arguments; blank lines and lines starting with "#" are skipped. Text arguments are the rest
// of the line after one space, with the escapes \\, \t, \n, \r and \xNN (one byte, so that
// a script can hold bytes that are not UTF-8). Windows are named by control id ("#1034"),
// by text ("\"Blocks\""), by class ("class:SysTreeView32"), "main" for the main frame, or a
// path of those joined by "/" (each one looked for inside the window before it).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/types.h"

namespace vrelion::app {

struct WindowSegment {
    enum class Kind { kMain, kId, kText, kClass };
    Kind kind = Kind::kMain;
    int id = 0;
    std::u16string text;  // the text or the class name
};

struct WindowSpec {
    std::vector<WindowSegment> segments;
    std::string source;  // as written, for messages
};

enum class StepKind {
    kCommand,          // command TEXT: typed on the command line, then Enter
    kCommandRepeat,    // command-repeat COUNT TEXT: TEXT COUNT times as one line, then Enter
    kType,             // type TEXT: typed into the focused window
    kKey,              // key NAME: pressed in the focused window ("Enter", "Ctrl+A")
    kAnswer,           // answer TEXT: the next prompt's answer
    kFileDialog,       // file-dialog PATH|cancel: the next file dialog's answer
    kMessageBox,       // message-box BUTTON: the next message box's answer
    kMenu,             // menu ID|TEXT: the item chosen in the next popup menu
    kClick,            // click WINDOW [X Y]
    kDoubleClick,      // double-click WINDOW [X Y]
    kRightClick,       // right-click WINDOW [X Y]
    kDrag,             // drag WINDOW DX DY [middle|right]: from the window's centre
    kWheel,            // wheel WINDOW NOTCHES
    kSnapshot,         // snapshot WINDOW FILE.png
    kExpectOutput,     // expect-output TEXT
    kExpectText,       // expect-text WINDOW TEXT: the window's text equals TEXT
    kExpectItem,       // expect-item WINDOW TEXT: the list or tree view shows an item TEXT
    kClickItem,        // click-item WINDOW TEXT: at the centre of the item's label
    kDoubleClickItem,  // double-click-item WINDOW TEXT
    kRightClickItem,   // right-click-item WINDOW TEXT
    kDragItem,         // drag-item WINDOW TARGET X Y TEXT: the item onto TARGET's point
    kWaitIdle,         // wait-idle
    kLoadModule,       // load-module NAME
    kQuit,             // quit
};

struct ScriptStep {
    StepKind kind = StepKind::kWaitIdle;
    int line = 0;
    std::string text;  // the step's text, escapes decoded (bytes: may be invalid UTF-8)
    WindowSpec window;
    WindowSpec target;       // drag-item: the window the item is dropped on
    int x = 0, y = 0;        // a point in the window, a drag's offset, wheel notches in x
    bool has_point = false;  // click steps: X Y given
    int count = 0;           // command-repeat; message-box: the button's id
    int button = 0;          // drag: 0 left, 1 middle, 2 right
    UINT vkey = 0;           // key
    unsigned modifiers = 0;  // key: win::input::Modifier bits
    UINT menu_id = 0;        // menu: the command id, or 0 to choose by text
};

struct ParsedScript {
    std::vector<ScriptStep> steps;
    // "FILE:LINE: what is wrong"; empty when the script is good.
    std::string error;
};

// A key's name as a script writes it: "Enter", "Escape", "Tab", "Backspace", "Delete",
// "Up", "Down", "Left", "Right", "Home", "End", "PageUp", "PageDown", "Space", "F1"-"F12",
// a letter or a digit, after any of "Ctrl+", "Shift+", "Alt+" (letter case ignored).
bool ParseKeyName(std::string_view name, UINT* vkey, unsigned* modifiers);
// A message box button: ok, cancel, abort, retry, ignore, yes, no, or its id.
bool ParseButtonName(std::string_view name, int* id);

// `file` only names the script in messages.
ParsedScript ParseScript(std::string_view text, std::string_view file);

// One window name ("#12/\"OK\""); false with a message when it is malformed.
bool ParseWindowSpec(std::string_view text, WindowSpec* spec, std::string* error);

}  // namespace vrelion::app
