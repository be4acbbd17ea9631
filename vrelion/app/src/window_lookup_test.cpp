/*
 * Builds a small tree of windows for each test and checks which of them FindScriptWindow picks for
 * a name. Find parses the name as a script would and searches with m_main as the main frame.
 * TearDown resets the window system, as each SetUp registers the same two classes and creates the
 * windows afresh.
 */
#include "window_lookup.h"

#include <gtest/gtest.h>

#include "win/styles.h"
#include "win/testing.h"
#include "win/window.h"
#include "win/window_class.h"
#include "win/window_pos.h"

namespace vrelion::app {
namespace {

class AppWindowLookup : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = u"LookupPanel";
        ASSERT_TRUE(RegisterClassExW(&wc));
        wc.lpszClassName = u"LookupButton";
        ASSERT_TRUE(RegisterClassExW(&wc));
        // main ─ panel #10 ─ button #1 "&Open", button #2 "Close" (hidden)
        //      └ panel #20 ─ button #1 "Blocks"
        // other top-level "Search" ─ button #1 "Blocks"
        m_main = Make(0, u"LookupPanel", u"Vrelion", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr);
        m_left = Make(10, u"LookupPanel", u"", WS_CHILD | WS_VISIBLE, m_main);
        m_open = Make(1, u"LookupButton", u"&Open", WS_CHILD | WS_VISIBLE, m_left);
        // Created without WS_VISIBLE, so that the tests have a window that exists but must not be
        // found.
        m_close = Make(2, u"LookupButton", u"Close", WS_CHILD, m_left);
        m_right = Make(20, u"LookupPanel", u"", WS_CHILD | WS_VISIBLE, m_main);
        m_blocks = Make(1, u"LookupButton", u"Blocks", WS_CHILD | WS_VISIBLE, m_right);
        m_search = Make(0, u"LookupPanel", u"Search", WS_POPUP | WS_CAPTION | WS_VISIBLE, nullptr);
        m_search_blocks = Make(1, u"LookupButton", u"Blocks", WS_CHILD | WS_VISIBLE, m_search);
    }
    void TearDown() override { win::ResetWindowSystemForTesting(); }

    static HWND Make(int id, const char16_t* cls, const char16_t* text, DWORD style, HWND parent) {
        // For a child window the menu argument carries the control id; the cast through INT_PTR
        // widens the int to the size of a pointer first. The top-level windows pass 0, which means
        // no menu.
        return CreateWindowExW(0, cls, text, style, 0, 0, 100, 100, parent,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    }

    // A name that does not parse fails the test here, so *error only ever gets the lookup's
    // message, and is empty when a window was found.
    HWND Find(std::string_view name, std::string* error = nullptr) {
        WindowSpec spec;
        std::string parse_error;
        EXPECT_TRUE(ParseWindowSpec(name, &spec, &parse_error)) << parse_error;
        std::string lookup_error;
        HWND found = FindScriptWindow(spec, m_main, &lookup_error);
        if (error) {
            *error = lookup_error;
        }
        return found;
    }

public:
    // Public because the table below takes pointers to these members, which a test body, being in
    // a derived class, could not form through AppWindowLookup if they were protected.
    HWND m_main{}, m_left{}, m_open{}, m_close{}, m_right{}, m_blocks{}, m_search{},
        m_search_blocks{};
};

TEST_F(AppWindowLookup, NamesFindTheFirstVisibleMatchDepthFirst) {
    struct Case {
        std::string_view name;
        HWND AppWindowLookup::*expected;
    };
    // Id 1 is used three times. "main/#1" gives the Open button, since panel 10 is searched with
    // its children before panel 20, while "main/#20/#1" starts inside panel 20 and gives Blocks.
    // "Open" matches with the ampersand left out, "&Open" matches the text as it is.
    const Case cases[] = {
        {"main", &AppWindowLookup::m_main},
        {"main/#1", &AppWindowLookup::m_open},
        {"main/#20/#1", &AppWindowLookup::m_blocks},
        {"#20", &AppWindowLookup::m_right},
        {"\"Open\"", &AppWindowLookup::m_open},
        {"\"&Open\"", &AppWindowLookup::m_open},
        {"main/\"Blocks\"", &AppWindowLookup::m_blocks},
        {"\"Search\"/\"Blocks\"", &AppWindowLookup::m_search_blocks},
        {"main/class:LookupButton", &AppWindowLookup::m_open},
        {"#10/class:LookupButton", &AppWindowLookup::m_open},
    };
    for (const Case& c : cases) {
        // The table holds members and not handles; the handle is read from this fixture here.
        EXPECT_EQ(Find(c.name), this->*c.expected) << c.name;
    }
}

TEST_F(AppWindowLookup, HiddenWindowsAndMissingSegmentsAreNotFound) {
    std::string error;
    // The message gives the segment's number, counted from 1, only for a path of several segments.
    EXPECT_EQ(Find("main/#2", &error), nullptr);
    EXPECT_EQ(error, "no visible window matches main/#2 (segment 2)");
    EXPECT_EQ(Find("\"Close\"", &error), nullptr);
    EXPECT_EQ(error, "no visible window matches \"Close\"");
    // Once the panel is hidden, nothing inside it is visible either.
    ShowWindow(m_right, SW_HIDE);
    // The button's own style is unchanged, but its hidden parent keeps the search from reaching
    // it. The bare name then finds the button of the same text in the Search window.
    EXPECT_EQ(Find("main/\"Blocks\""), nullptr);
    EXPECT_EQ(Find("\"Blocks\""), m_search_blocks);
    ShowWindow(m_close, SW_SHOW);
    EXPECT_EQ(Find("main/#10/#2"), m_close);
}

TEST_F(AppWindowLookup, MainNeedsALiveFrame) {
    WindowSpec spec;
    std::string error;
    ASSERT_TRUE(ParseWindowSpec("main/#1", &spec, &error));
    // Fails at segment 1, before "#1" is looked for anywhere.
    EXPECT_EQ(FindScriptWindow(spec, nullptr, &error), nullptr);
    EXPECT_EQ(error, "no visible window matches main/#1 (segment 1)");
}

}  // namespace
}  // namespace vrelion::app
