// Answering modal windows when no person can: menus, message boxes and modal dialogs call
// the answerer that a test or a script registers, once their window is shown and their loop is
// running. The answerer reads what is shown and answers through the real input path: it queues
// steps (a click on a button, keys, text typed into a field, a menu item chosen by hovering and
// clicking), which the modal loop runs one at a time, letting each step's input be processed
// before the next one starts.
//
// When nobody answers (no answerer, or it declines) and no display can bring input (no
// display host, or its wait answers that nothing will come), the modal window takes its
// default answer: a message box its default button, a menu is dismissed (0), a modal dialog is
// cancelled (IDCANCEL). Every modal window that ends is recorded in ModalLog().
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "win/types.h"

namespace controls {

enum class ModalKind { kMenu, kMessageBox, kDialog };

// One item of a menu as it is shown. The text has its accelerator part (after "\t") split off;
// mnemonic ampersands are kept.
struct MenuItemView {
    std::u16string text;
    std::u16string accelerator;
    UINT id = 0;     // the command; for a popup item, its own id (often 0)
    UINT type = 0;   // MFT_*
    UINT state = 0;  // MFS_*
    bool is_popup = false;
    std::vector<MenuItemView> submenu;

    bool IsSeparator() const;
    bool IsEnabled() const;
    bool IsChecked() const;
    bool IsRadio() const;
    bool IsDefault() const;
};

// A child window of a dialog or message box, read when the view is asked for.
struct ControlView {
    HWND hwnd = nullptr;
    std::u16string class_name;
    int id = 0;
    std::u16string text;
    DWORD style = 0;
    DWORD ex_style = 0;
    bool visible = false;
    bool enabled = false;
    int check = -1;  // BM_GETCHECK of a "Button" (BST_*), -1 for other classes
};

struct ButtonView {
    int id = 0;
    std::u16string text;
};

class ModalSession;

// What the answerer sees of the modal window it is asked about, and the steps it can queue.
// The context lives only while the answerer runs: steps must not keep a reference to it.
class ModalContext {
public:
    explicit ModalContext(ModalSession& session) : m_session(session) {}

    ModalKind kind() const;
    // The dialog or message box window; for a menu the window of the top popup.
    HWND window() const;
    HWND owner() const;
    // 0 the first time this modal window is offered to the answerer, then 1, 2... each time
    // the loop is idle again with the window still open after the queued steps ran.
    int round() const;

    // Message boxes and dialogs: the title. Message boxes: the text, the icon (MB_ICON* or
    // 0), the buttons in their order and the default one.
    std::u16string caption() const;
    std::u16string text() const;
    UINT icon() const;
    std::vector<ButtonView> buttons() const;
    int default_button() const;
    // Message boxes and dialogs: every descendant window in z-order, read now.
    std::vector<ControlView> controls() const;
    // Menus: the menu being tracked, read now; the open popups, the top one first.
    HMENU menu() const;
    std::vector<MenuItemView> menu_items() const;
    std::vector<HWND> open_popups() const;

    // Steps. Each runs when the loop is next idle.
    // A left click in the middle of the control with that id (searched among descendants).
    void ClickButton(int id);
    // Gives the control the focus as the dialog manager does (WM_NEXTDLGCTL, which selects
    // an edit's text) and types the text into it.
    void TypeInto(int id, std::u16string_view text);
    void TypeText(std::u16string_view text);
    void PressKey(UINT vkey, unsigned modifiers = 0);
    // Menus: hover through the submenus that hold the command and click it. Fails the
    // answer (the menu is dismissed) when no item has the command.
    void ChooseMenuItem(UINT id);
    // The same for the first item whose text, without ampersands and accelerator, equals the
    // given one ignoring case.
    void ChooseMenuItemByText(std::u16string_view text);
    // A click outside every popup.
    void DismissMenu();
    // Anything else (sending messages, reading state, taking snapshots).
    void Run(std::function<void()> step);

private:
    ModalSession& m_session;
};

// Answers true when it has answered (queued steps or acted directly), false to decline.
using ModalAnswerer = std::function<bool(ModalContext&)>;

// Answers the previous answerer. An empty function removes it.
ModalAnswerer SetModalAnswerer(ModalAnswerer answerer);

enum class ModalAnswerSource {
    kInput,     // ended by input or calls that did not come from the answerer
    kAnswerer,  // the answerer acted
    kDefault,   // nobody could answer: the default answer was taken
};

struct ModalRecord {
    ModalKind kind = ModalKind::kDialog;
    std::u16string caption;  // the title; for a menu, empty
    std::u16string text;     // the message; for a menu, its item texts joined with '|'
    UINT icon = 0;
    INT_PTR result = 0;  // the button, the dialog's result, the chosen command (0 dismissed)
    ModalAnswerSource source = ModalAnswerSource::kInput;
};

// Every modal window that ended, oldest first, since the last ClearModalLog().
const std::vector<ModalRecord>& ModalLog();
void ClearModalLog();

// At most this many rounds per modal window are offered to the answerer; then the default
// answer is taken, so that an answerer that never manages to close a window cannot hang.
inline constexpr int kMaxAnswerRounds = 32;

}  // namespace controls
