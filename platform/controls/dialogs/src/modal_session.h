// A modal window while its loop runs: the menu tracker, the message box and the modal dialog
// loop each open one. When the loop is idle it asks the session what to do: run the next
// queued step, offer the window to the answerer, wait for the display, or take the default
// answer because no input can ever come.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "controls/modal_answer.h"
#include "win/types.h"

namespace controls {

// What a kind of modal window tells the answerer beyond what its window shows.
class ModalSource {
public:
    enum class StepResult { kDone, kMore, kMissing };
    using ItemMatcher = std::function<bool(const MenuItemView&)>;

    virtual ~ModalSource() = default;
    virtual HWND Window() const = 0;
    virtual HWND Owner() const = 0;
    virtual std::u16string Text() const { return {}; }
    virtual UINT Icon() const { return 0; }
    virtual HMENU Menu() const { return nullptr; }
    virtual std::vector<HWND> OpenPopups() const { return {}; }
    // Menus: one step towards choosing the first item that matches: kDone once it is
    // clicked, kMore when a submenu on the way was opened and another step is needed.
    virtual StepResult StepTowardsMenuItem(const ItemMatcher& matcher) {
        return StepResult::kMissing;
    }
};

class ModalSession {
public:
    enum class IdleAction { kContinue, kTakeDefault };
    // A step answers false when it cannot be done; the rest of the answer is dropped and
    // the default answer taken.
    using Step = std::function<bool()>;

    ModalSession(ModalKind kind, ModalSource& source);
    ~ModalSession();
    ModalSession(const ModalSession&) = delete;
    ModalSession& operator=(const ModalSession&) = delete;

    ModalKind kind() const { return m_kind; }
    ModalSource& source() const { return m_source; }
    int round() const { return m_round; }

    // Called by the loop when nothing is pending.
    IdleAction Idle();
    void QueueStep(Step step) { m_steps.push_back(std::move(step)); }
    void QueueStepFirst(Step step) { m_steps.push_front(std::move(step)); }
    // Records the window in the log; call once, while its window still exists.
    void Finish(INT_PTR result);

    // The innermost session whose loop is running, or null.
    static ModalSession* Current();

private:
    bool RunNextStep();

    ModalKind m_kind;
    ModalSource& m_source;
    std::deque<Step> m_steps;
    int m_round = 0;
    bool m_answered = false;
    bool m_defaulted = false;
    bool m_finished = false;
};

// Caption, buttons, default button and controls read from a dialog-like window.
std::u16string WindowTextOf(HWND hwnd);
std::vector<ControlView> ReadControls(HWND window);
std::vector<ButtonView> ReadPushButtons(HWND window);
int ReadDefaultButton(HWND window);
// The items of a menu; with_submenus reads the popups' items too.
std::vector<MenuItemView> ReadMenuItems(HMENU menu, bool with_submenus = true);
// The first descendant (depth first, z-order) with that control id.
HWND FindDescendantById(HWND window, int id);

}  // namespace controls
