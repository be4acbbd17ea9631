// Modal sessions, the answerer, the steps it queues and the log of modal windows.

#include "modal_session.h"

#include <algorithm>
#include <utility>

#include "base/text.h"
#include "controls/button.h"
#include "controls/dialog.h"
#include "win/display.h"
#include "win/input.h"
#include "win/menu.h"
#include "win/message_queue.h"
#include "win/sys_metrics.h"
#include "win/window.h"
#include "win/window_pos.h"

namespace controls {
namespace {

// Lets code answer modal windows as well as a person. Each running loop has a session, and
// whenever that loop is idle the session picks what happens next: queued steps come first, then
// the answerer is offered the window, then the display is waited for, and last the default answer
// is taken. The answerer works through a context whose actions are queued, so input is made later,
// one step per idle call, with messages handled in between. Sessions, answerer and log share one
// process-wide state without locking. A session must be finished while its window exists, because
// the log record is read from it.
struct ModalState {
    ModalAnswerer answerer;
    // Not owned, innermost last. Each session adds itself when built and takes itself out when
    // destroyed.
    std::vector<ModalSession*> sessions;
    std::vector<ModalRecord> log;
};

// A function-local static is built on first use, so the state is ready whatever the order in which
// other files' globals are initialised.
ModalState& State() {
    static ModalState state;
    return state;
}

// Forwards everything to the real display host and notes whether its wait brought anything.
// The window manager's WaitMessage computes the wait from the pending timers; putting this in
// front of the host during that call tells the loop whether a person can still answer.
class WaitProbe : public win::DisplayHost {
public:
    explicit WaitProbe(win::DisplayHost& host) : m_host(host) {}
    bool woke() const { return m_woke; }

    void WindowShown(HWND hwnd) override { m_host.WindowShown(hwnd); }
    void WindowHidden(HWND hwnd) override { m_host.WindowHidden(hwnd); }
    void WindowMoved(HWND hwnd, const RECT& rect) override { m_host.WindowMoved(hwnd, rect); }
    void WindowDestroyed(HWND hwnd) override { m_host.WindowDestroyed(hwnd); }
    void SurfaceDamaged(HWND hwnd, const RECT& area) override { m_host.SurfaceDamaged(hwnd, area); }
    void CursorChanged(HCURSOR cursor) override { m_host.CursorChanged(cursor); }
    void CaptureChanged(HWND capture) override { m_host.CaptureChanged(capture); }
    void Beeped(UINT type) override { m_host.Beeped(type); }
    WaitResult Wait(DWORD timeout_ms) override {
        WaitResult result = m_host.Wait(timeout_ms);
        // One WaitMessage may wait more than once, so a wake is remembered and a later result
        // cannot overwrite it.
        m_woke = m_woke || result == WaitResult::kWoke;
        return result;
    }

private:
    win::DisplayHost& m_host;
    bool m_woke = false;
};

// True when the display host waited and input may have come; false when there is no display
// or it says that nothing will ever come.
bool WaitForDisplayInput() {
    win::DisplayHost* host = win::GetDisplayHost();
    if (!host) {
        return false;
    }
    WaitProbe probe(*host);
    win::SetDisplayHost(&probe);
    WaitMessage();
    // The probe lives in this stack frame, so the real host must be back in place before the
    // function returns; otherwise a dangling pointer would stay installed.
    win::SetDisplayHost(host);
    return probe.woke();
}

// Drops each ampersand that marks a mnemonic and keeps the character after it: "E&xit" gives
// "Exit" and "A && B" gives "A & B". An ampersand at the very end has nothing to mark and stays.
std::u16string StripMnemonics(std::u16string_view text) {
    std::u16string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size()) {
            ++i;
        }
        out.push_back(text[i]);
    }
    return out;
}

// A screen point outside every open popup: a corner of the screen, where no menu opens.
POINT PointOutside(const std::vector<HWND>& popups) {
    int cx = GetSystemMetrics(SM_CXSCREEN);
    int cy = GetSystemMetrics(SM_CYSCREEN);
    // Right and bottom edges are exclusive, hence the -1: a 1920 x 1080 screen gives (1919, 0),
    // (0, 0), (1919, 1079) and (0, 1079), tried in that order.
    const POINT corners[] = {{cx - 1, 0}, {0, 0}, {cx - 1, cy - 1}, {0, cy - 1}};
    for (POINT pt : corners) {
        bool inside = std::any_of(popups.begin(), popups.end(), [pt](HWND popup) {
            RECT r;
            return GetWindowRect(popup, &r) && pt.x >= r.left && pt.x < r.right && pt.y >= r.top &&
                   pt.y < r.bottom;
        });
        if (!inside) {
            return pt;
        }
    }
    return corners[0];
}

// Joins the top level only and leaves mnemonics in: "&Open", a separator and "E&xit" give
// "&Open|E&xit".
std::u16string JoinItemTexts(const std::vector<MenuItemView>& items) {
    std::u16string joined;
    for (const MenuItemView& item : items) {
        if (item.IsSeparator()) {
            continue;
        }
        if (!joined.empty()) {
            joined += u'|';
        }
        joined += item.text;
    }
    return joined;
}

}  // namespace

bool MenuItemView::IsSeparator() const {
    return (type & MFT_SEPARATOR) != 0;
}
bool MenuItemView::IsEnabled() const {
    return (state & MFS_GRAYED) == 0;
}
bool MenuItemView::IsChecked() const {
    return (state & MFS_CHECKED) != 0;
}
// A property of the item's type, not of its state: it tells the shape of the mark, while IsChecked
// tells whether the mark is there.
bool MenuItemView::IsRadio() const {
    return (type & MFT_RADIOCHECK) != 0;
}
bool MenuItemView::IsDefault() const {
    return (state & MFS_DEFAULT) != 0;
}

ModalSession::ModalSession(ModalKind kind, ModalSource& source) : m_kind(kind), m_source(source) {
    State().sessions.push_back(this);
}

ModalSession::~ModalSession() {
    auto& sessions = State().sessions;
    // Removed by value, not from the back, so the list stays right even if sessions do not end in
    // reverse order.
    sessions.erase(std::remove(sessions.begin(), sessions.end(), this), sessions.end());
}

ModalSession* ModalSession::Current() {
    auto& sessions = State().sessions;
    return sessions.empty() ? nullptr : sessions.back();
}

// Needs a non-empty queue. A failing step drops the ones behind it, since they were meant to
// follow its effect.
bool ModalSession::RunNextStep() {
    Step step = std::move(m_steps.front());
    // Popped before it runs, because a step may put its successor at the front; popping afterwards
    // would remove that successor instead.
    m_steps.pop_front();
    if (!step()) {
        m_steps.clear();
        return false;
    }
    return true;
}

ModalSession::IdleAction ModalSession::Idle() {
    // While an answer still has steps left the answerer is not asked again, so one answer is
    // finished before the next round begins.
    if (!m_steps.empty()) {
        return RunNextStep() ? IdleAction::kContinue
                             : (m_defaulted = true, IdleAction::kTakeDefault);
    }
    // Copied: the answerer may replace itself while it runs.
    ModalAnswerer answerer = State().answerer;
    // The round limit keeps an answerer that acts without ever closing the window from looping
    // forever; after it the session goes on as if there were no answerer.
    if (answerer && m_round < kMaxAnswerRounds) {
        ModalContext context(*this);
        bool acted = answerer(context);
        ++m_round;
        if (acted) {
            m_answered = true;
            // The first step runs in this same idle call. An answerer may also act without queuing
            // anything, and then the loop simply continues.
            if (!m_steps.empty() && !RunNextStep()) {
                m_defaulted = true;
                return IdleAction::kTakeDefault;
            }
            return IdleAction::kContinue;
        }
        // The answerer declined, so whatever it queued before saying so must not run.
        m_steps.clear();
    }
    if (WaitForDisplayInput()) {
        return IdleAction::kContinue;
    }
    m_defaulted = true;
    return IdleAction::kTakeDefault;
}

void ModalSession::Finish(INT_PTR result) {
    if (m_finished) {
        return;
    }
    m_finished = true;
    ModalRecord record;
    record.kind = m_kind;
    record.result = result;
    record.icon = m_source.Icon();
    // The order matters: once the default was taken it outranks an earlier answer, and plain input
    // is recorded only when neither flag was set.
    record.source = m_defaulted  ? ModalAnswerSource::kDefault
                    : m_answered ? ModalAnswerSource::kAnswerer
                                 : ModalAnswerSource::kInput;
    if (m_kind == ModalKind::kMenu) {
        record.text = JoinItemTexts(ReadMenuItems(m_source.Menu()));
    } else {
        record.caption = WindowTextOf(m_source.Window());
        record.text = m_source.Text();
    }
    State().log.push_back(std::move(record));
}

// Reserves one place for the terminator, then cuts to the count really copied: a text of 5 gets a
// buffer of 6 and ends at 5. A length or count of zero or less gives an empty string.
std::u16string WindowTextOf(HWND hwnd) {
    int length = GetWindowTextLengthW(hwnd);
    std::u16string text(static_cast<std::size_t>(std::max(length, 0)) + 1, u'\0');
    int copied = GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(std::max(copied, 0)));
    return text;
}

std::vector<ControlView> ReadControls(HWND window) {
    std::vector<ControlView> views;
    // The enumeration also visits children of children. The callback is a plain function and
    // cannot capture, so the vector travels through the LPARAM.
    EnumChildWindows(
        window,
        [](HWND child, LPARAM lp) -> BOOL {
            auto* out = reinterpret_cast<std::vector<ControlView>*>(lp);
            ControlView view;
            view.hwnd = child;
            WCHAR name[64] = {};
            GetClassNameW(child, name, 64);
            view.class_name = name;
            view.id = GetDlgCtrlID(child);
            view.text = WindowTextOf(child);
            view.style = static_cast<DWORD>(GetWindowLongW(child, GWL_STYLE));
            view.ex_style = static_cast<DWORD>(GetWindowLongW(child, GWL_EXSTYLE));
            view.visible = IsWindowVisible(child) != FALSE;
            view.enabled = IsWindowEnabled(child) != FALSE;
            // Only buttons are asked, as BM_GETCHECK is a message of the Button class; for other
            // classes `check` keeps its initial value.
            if (base::EqualsNoCase(view.class_name, u"Button")) {
                view.check = static_cast<int>(SendMessageW(child, BM_GETCHECK, 0, 0));
            }
            out->push_back(std::move(view));
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&views));
    return views;
}

std::vector<ButtonView> ReadPushButtons(HWND window) {
    std::vector<ButtonView> buttons;
    for (const ControlView& view : ReadControls(window)) {
        // The button kinds are numbers in the low style bits, not separate flags, so they are
        // masked out and compared. Check boxes, radio buttons and group boxes are of class Button
        // too and are left out here.
        DWORD type = view.style & BS_TYPEMASK;
        if (base::EqualsNoCase(view.class_name, u"Button") &&
            (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON)) {
            buttons.push_back(ButtonView{view.id, view.text});
        }
    }
    return buttons;
}

int ReadDefaultButton(HWND window) {
    auto answer = static_cast<DWORD>(SendMessageW(window, DM_GETDEFID, 0, 0));
    // The reply carries DC_HASDEFID in its high word and the id in its low word; 0 stands for no
    // default button.
    return HIWORD(answer) == DC_HASDEFID ? LOWORD(answer) : 0;
}

std::vector<MenuItemView> ReadMenuItems(HMENU menu, bool with_submenus) {
    std::vector<MenuItemView> items;
    // A failed count is -1, so the loop does not run and the list is empty.
    int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        WCHAR text[512] = {};
        MENUITEMINFOW info;
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
        info.dwTypeData = text;
        // The size includes the terminator, so at most 511 characters of an item's text are read.
        info.cch = 512;
        if (!GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info)) {
            continue;
        }
        MenuItemView view;
        std::u16string full = (info.fType & MFT_SEPARATOR) ? std::u16string() : text;
        std::size_t tab = full.find(u'\t');
        // "Copy\tCtrl+C" gives the text "Copy" and the accelerator "Ctrl+C". Without a tab, `tab`
        // is npos and substr takes the whole string.
        view.text = full.substr(0, tab);
        if (tab != std::u16string::npos) {
            view.accelerator = full.substr(tab + 1);
        }
        view.id = info.wID;
        view.type = info.fType;
        view.state = info.fState;
        view.is_popup = info.hSubMenu != nullptr;
        if (info.hSubMenu && with_submenus) {
            view.submenu = ReadMenuItems(info.hSubMenu, true);
        }
        items.push_back(std::move(view));
    }
    return items;
}

HWND FindDescendantById(HWND window, int id) {
    struct Search {
        int id;
        HWND found = nullptr;
    } search{id};
    EnumChildWindows(
        window,
        [](HWND child, LPARAM lp) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lp);
            if (GetDlgCtrlID(child) == s->id) {
                s->found = child;
                // FALSE ends the enumeration, so the first match is kept; without a match `found`
                // stays null.
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The context the answerer sees.

ModalKind ModalContext::kind() const {
    return m_session.kind();
}
HWND ModalContext::window() const {
    return m_session.source().Window();
}
HWND ModalContext::owner() const {
    return m_session.source().Owner();
}
int ModalContext::round() const {
    return m_session.round();
}
std::u16string ModalContext::caption() const {
    // A menu has no caption, buttons or controls to read, so this and the similar readers below
    // answer empty for menus without touching the window.
    return kind() == ModalKind::kMenu ? std::u16string() : WindowTextOf(window());
}
std::u16string ModalContext::text() const {
    return m_session.source().Text();
}
UINT ModalContext::icon() const {
    return m_session.source().Icon();
}
std::vector<ButtonView> ModalContext::buttons() const {
    return kind() == ModalKind::kMenu ? std::vector<ButtonView>() : ReadPushButtons(window());
}
int ModalContext::default_button() const {
    return kind() == ModalKind::kMenu ? 0 : ReadDefaultButton(window());
}
std::vector<ControlView> ModalContext::controls() const {
    return kind() == ModalKind::kMenu ? std::vector<ControlView>() : ReadControls(window());
}
HMENU ModalContext::menu() const {
    return m_session.source().Menu();
}
std::vector<MenuItemView> ModalContext::menu_items() const {
    HMENU menu = m_session.source().Menu();
    return menu ? ReadMenuItems(menu) : std::vector<MenuItemView>();
}
std::vector<HWND> ModalContext::open_popups() const {
    return m_session.source().OpenPopups();
}

// The control is looked up when the step runs, not now, so one that appears through an earlier
// step is found. A missing control fails the step.
void ModalContext::ClickButton(int id) {
    HWND window = this->window();
    m_session.QueueStep([window, id] {
        HWND control = FindDescendantById(window, id);
        RECT r;
        if (!control || !GetClientRect(control, &r)) {
            return false;
        }
        // The centre of the client area: a button of 80 x 24 is clicked at (40, 12).
        return win::input::Click(control, POINT{r.right / 2, r.bottom / 2});
    });
}

void ModalContext::TypeInto(int id, std::u16string_view text) {
    HWND window = this->window();
    // The text is copied because the caller's view may be gone by the time the step runs.
    m_session.QueueStep([window, id, typed = std::u16string(text)] {
        HWND control = FindDescendantById(window, id);
        if (!control) {
            return false;
        }
        // With TRUE as the last argument WPARAM is the handle of the control to focus; with FALSE
        // it would mean next or previous.
        SendMessageW(window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
        win::input::TypeText(typed);
        return true;
    });
}

// Names no control and moves no focus, so a step before it has to choose where the text goes.
void ModalContext::TypeText(std::u16string_view text) {
    m_session.QueueStep([typed = std::u16string(text)] {
        win::input::TypeText(typed);
        return true;
    });
}

void ModalContext::PressKey(UINT vkey, unsigned modifiers) {
    m_session.QueueStep([vkey, modifiers] {
        win::input::KeyPress(vkey, modifiers);
        return true;
    });
}

namespace {

// Queues a step that moves towards the matching item and queues itself again while
// submenus on the way open.
ModalSession::Step MenuStep(ModalSession& session, ModalSource::ItemMatcher matcher) {
    // The reference holds because the step is kept in that session's own queue.
    return [&session, matcher] {
        switch (session.source().StepTowardsMenuItem(matcher)) {
            case ModalSource::StepResult::kDone:
                return true;
            case ModalSource::StepResult::kMore:
                // Put at the front so that steps queued after the menu choice wait until the item
                // is reached. For an item one submenu deep, the first run opens the submenu and
                // the second clicks.
                session.QueueStepFirst(MenuStep(session, matcher));
                return true;
            case ModalSource::StepResult::kMissing:
                return false;
        }
        return false;
    };
}

}  // namespace

void ModalContext::ChooseMenuItem(UINT id) {
    m_session.QueueStep(MenuStep(m_session, [id](const MenuItemView& item) {
        return !item.is_popup && !item.IsSeparator() && item.id == id;
    }));
}

void ModalContext::ChooseMenuItemByText(std::u16string_view text) {
    m_session.QueueStep(
        MenuStep(m_session, [wanted = std::u16string(text)](const MenuItemView& item) {
            // Only the item's text loses its mnemonics, so the wanted text is given as it is seen:
            // "Save" matches "&Save". Unlike the choice by id, this one can match an item that
            // opens a submenu.
            return !item.IsSeparator() && base::EqualsNoCase(StripMnemonics(item.text), wanted);
        }));
}

void ModalContext::DismissMenu() {
    ModalSession& session = m_session;
    m_session.QueueStep([&session] {
        // The popups are asked for when the step runs, so submenus opened by earlier steps count
        // too.
        POINT pt = PointOutside(session.source().OpenPopups());
        win::QueueMouseMove(pt);
        win::QueueMouseButton(win::MouseButton::kLeft, true, pt);
        win::QueueMouseButton(win::MouseButton::kLeft, false, pt);
        return true;
    });
}

void ModalContext::Run(std::function<void()> step) {
    m_session.QueueStep([step = std::move(step)] {
        step();
        return true;
    });
}

ModalAnswerer SetModalAnswerer(ModalAnswerer answerer) {
    // Hands back the previous answerer so that the caller can restore it. Idle reads the state on
    // each call, so a change also reaches sessions already running.
    return std::exchange(State().answerer, std::move(answerer));
}

const std::vector<ModalRecord>& ModalLog() {
    // A reference to the live log: later windows add to it and ClearModalLog empties it, so copy
    // what must last.
    return State().log;
}

void ClearModalLog() {
    State().log.clear();
}

}  // namespace controls
