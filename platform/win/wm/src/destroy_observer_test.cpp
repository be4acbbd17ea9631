#include "win/destroy_observer.h"

#include "test_support.h"

namespace win::testing {
namespace {

// What an observer heard: the window, and whether the handle still answered then.
struct Heard {
    HWND hwnd;
    bool was_window;
};

class DestroyObserverTest : public WmTest {
protected:
    void TearDown() override {
        for (auto [observer, context] : m_added)
            RemoveDestroyObserver(observer, context);
        WmTest::TearDown();
    }
    void Observe(DestroyObserver observer, void* context) {
        AddDestroyObserver(observer, context);
        m_added.emplace_back(observer, context);
    }

    // Records into the message log as WM_NULL, so it shows among the window's messages.
    static void LogDestroyed(HWND hwnd, void* context) {
        Recorder::Get().log.push_back(Logged{hwnd, WM_NULL});
        static_cast<std::vector<Heard>*>(context)->push_back(Heard{hwnd, IsWindow(hwnd) != FALSE});
    }

    std::vector<std::pair<DestroyObserver, void*>> m_added;
};

TEST_F(DestroyObserverTest, EveryWindowIsHeardAfterItsNcDestroyChildrenFirst) {
    HWND top = Top(0, 0, 300, 300);
    HWND child = Child(top, 1, 0, 0, 100, 100);
    HWND grandchild = Child(child, 2, 0, 0, 50, 50);
    HWND owned = Top(50, 50, 100, 100, WS_POPUP | WS_VISIBLE, 0, kRecorderClass, top);
    std::vector<Heard> heard;
    Observe(LogDestroyed, &heard);
    Keep({WM_DESTROY, WM_NCDESTROY});
    ASSERT_TRUE(DestroyWindow(top));
    ExpectSequence(R().Of(), {{owned, WM_DESTROY},
                              {owned, WM_NCDESTROY},
                              {owned, WM_NULL},
                              {top, WM_DESTROY},
                              {child, WM_DESTROY},
                              {grandchild, WM_DESTROY},
                              {grandchild, WM_NCDESTROY},
                              {grandchild, WM_NULL},
                              {child, WM_NCDESTROY},
                              {child, WM_NULL},
                              {top, WM_NCDESTROY},
                              {top, WM_NULL}});
    ASSERT_EQ(heard.size(), 4u);
    for (const Heard& h : heard)
        EXPECT_FALSE(h.was_window);
}

TEST_F(DestroyObserverTest, WindowsThatFailCreationAndTheResetAreHeardToo) {
    std::vector<Heard> heard;
    Observe(LogDestroyed, &heard);
    R().handler = [](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_NCCREATE)
            return FALSE;
        return std::nullopt;
    };
    Keep({WM_NCCREATE});
    EXPECT_EQ(Top(0, 0, 100, 100), nullptr);
    ASSERT_EQ(R().log.size(), 2u);
    EXPECT_EQ(R().log[1].hwnd, R().log[0].hwnd);
    EXPECT_EQ(R().log[1].msg, static_cast<UINT>(WM_NULL));

    R().handler = nullptr;
    HWND top = Top(0, 0, 100, 100);
    HWND child = Child(top, 1, 0, 0, 10, 10);
    heard.clear();
    ResetWindowSystemForTesting();  // the observer stays subscribed through the reset
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].hwnd, child);
    EXPECT_EQ(heard[1].hwnd, top);
}

// An observer that destroys another window and unsubscribes a second observer as it hears the
// first window go.
struct Chain {
    HWND first = nullptr;
    HWND other = nullptr;
    std::vector<HWND> chained;  // what the chaining observer heard
    std::vector<HWND> second;   // what the observer it removes heard
};

void SecondObserver(HWND hwnd, void* context) {
    static_cast<Chain*>(context)->second.push_back(hwnd);
}

void ChainObserver(HWND hwnd, void* context) {
    auto* chain = static_cast<Chain*>(context);
    chain->chained.push_back(hwnd);
    if (hwnd == chain->first) {
        RemoveDestroyObserver(SecondObserver, chain);
        DestroyWindow(chain->other);
    }
}

TEST_F(DestroyObserverTest, AnObserverMayDestroyWindowsAndRemoveObserversWhileNotified) {
    Chain chain;
    chain.first = Top(0, 0, 100, 100);
    chain.other = Top(200, 0, 100, 100);
    HWND other_child = Child(chain.other, 1, 0, 0, 10, 10);
    Observe(ChainObserver, &chain);
    Observe(SecondObserver, &chain);
    ASSERT_TRUE(DestroyWindow(chain.first));
    EXPECT_EQ(chain.chained, (std::vector<HWND>{chain.first, other_child, chain.other}));
    // Removed before its turn for the first window: it heard nothing at all.
    EXPECT_TRUE(chain.second.empty());
    EXPECT_FALSE(IsWindow(chain.other));

    // Removal ends the notifications; another context of the same function is separate.
    std::vector<Heard> kept;
    std::vector<Heard> removed;
    Observe(LogDestroyed, &kept);
    AddDestroyObserver(LogDestroyed, &removed);
    RemoveDestroyObserver(LogDestroyed, &removed);
    RemoveDestroyObserver(LogDestroyed, &removed);  // no longer there: nothing happens
    DestroyWindow(Top(0, 0, 10, 10));
    EXPECT_EQ(kept.size(), 1u);
    EXPECT_TRUE(removed.empty());
}

}  // namespace
}  // namespace win::testing
