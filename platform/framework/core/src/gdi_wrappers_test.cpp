// The GDI wrappers on real surfaces, CBitmapButton's bitmaps from the resource chain, CMenu
// from the chain and tracked through the headless answerer, and CImageList from a strip.
#include <gtest/gtest.h>

#include "framework/button.h"
#include "framework/dc.h"
#include "framework/image_list.h"
#include "framework/menu.h"
#include "framework/wnd.h"
#include "test_support.h"
#include "win/sys_color.h"

namespace framework::testing {
namespace {

// Every test here looks up menus or bitmaps by number, or may do so, hence one fixture keeps the
// second module registered as a resource source for the whole test body.
class FwCoreGdiTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // Built after the base SetUp and deleted before the base TearDown, so the library object
        // exists only while the framework state around it does.
        m_resources = new CDynLinkLibrary(ModuleB(), ModuleB());
    }
    void TearDown() override {
        delete m_resources;
        FrameworkTest::TearDown();
    }
    CDynLinkLibrary* m_resources = nullptr;
};

TEST_F(FwCoreGdiTest, AMemoryDcDrawsIntoItsBitmapAndSelectionAnswersThePreviousObject) {
    CClientDC screen(nullptr);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 20, 10));
    BITMAP info;
    ASSERT_TRUE(bitmap.GetBitmap(&info));
    EXPECT_EQ(info.bmWidth, 20);
    EXPECT_EQ(info.bmHeight, 10);
    // A fresh memory DC already holds a small default bitmap, so the first selection answers a
    // real object. It is kept because it has to go back in before `bitmap` is destroyed.
    CBitmap* previous = dc.SelectObject(&bitmap);
    ASSERT_NE(previous, nullptr);
    EXPECT_NE(previous->m_hObject, bitmap.m_hObject);

    dc.SetBkColor(RGB(1, 2, 3));
    // FillSolidRect works through the background colour; the odd value set just before lets the
    // next check see that the old colour is put back.
    dc.FillSolidRect(0, 0, 20, 10, RGB(255, 255, 255));
    EXPECT_EQ(dc.GetBkColor(), RGB(1, 2, 3));  // kept
    // Right and bottom are exclusive: the rectangle (2, 2, 12, 8) has its last column at x = 11
    // and its last row at y = 7, which is where the second colour is looked for.
    dc.Draw3dRect(CRect(2, 2, 12, 8), RGB(0, 0, 255), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(2, 2), RGB(0, 0, 255));   // top-left corner
    EXPECT_EQ(dc.GetPixel(6, 2), RGB(0, 0, 255));   // top edge
    EXPECT_EQ(dc.GetPixel(11, 5), RGB(255, 0, 0));  // right edge
    EXPECT_EQ(dc.GetPixel(6, 7), RGB(255, 0, 0));   // bottom edge
    EXPECT_EQ(dc.GetPixel(6, 5), RGB(255, 255, 255));

    CPen pen(PS_SOLID, 1, RGB(0, 128, 0));
    CPen* old_pen = dc.SelectObject(&pen);
    dc.MoveTo(0, 9);
    // LineTo leaves out its end point, so this draws x = 0 to 4 on row 9, the last row of the
    // 10-pixel-high bitmap.
    dc.LineTo(5, 9);
    EXPECT_EQ(dc.GetPixel(3, 9), RGB(0, 128, 0));
    EXPECT_EQ(dc.GetCurrentPen()->m_hObject, pen.m_hObject);
    // Locals die in reverse order, pen and bitmap before the DC. Both must be deselected first, as
    // GDI objects should not be deleted while a DC holds them.
    dc.SelectObject(old_pen);
    dc.SelectObject(previous);
}

TEST_F(FwCoreGdiTest, FontsAndTextExtents) {
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(90, u"DejaVu Sans"));
    LOGFONTW logfont;
    ASSERT_TRUE(font.GetLogFont(&logfont));
    // The size is given in tenths of a point: 90 * 96 / 720 = 12. The minus sign asks for
    // character height instead of cell height.
    EXPECT_EQ(logfont.lfHeight, -12);  // 9 points at 96 dpi
    CClientDC screen(nullptr);
    CFont* old_font = screen.SelectObject(&font);
    CSize wide = screen.GetTextExtent(CString(u"WWWW"));
    CSize narrow = screen.GetTextExtent(u"iiii", 4);
    EXPECT_GT(wide.cx, narrow.cx);
    EXPECT_GT(wide.cy, 0);
    CString face;
    EXPECT_GT(screen.GetTextFace(face), 0);
    screen.SelectObject(old_font);
}

// Fills its whole client area with one colour. The CPaintDC must be a local of OnPaint, as its
// destructor ends the paint and thereby validates the update region.
class CPaintingWnd : public CWnd {
protected:
    void OnPaint() {
        CPaintDC dc(this);
        CBrush brush(RGB(0, 90, 180));
        CRect client;
        GetClientRect(&client);
        dc.FillRect(&client, &brush);
    }
    CONTORA_DECLARE_MESSAGE_MAP()
};
CONTORA_BEGIN_MESSAGE_MAP(CPaintingWnd, CWnd)
CONTORA_ON_WM_PAINT()
CONTORA_END_MESSAGE_MAP()

TEST_F(FwCoreGdiTest, CPaintDcPaintsTheUpdateRegionOfOnPaint) {
    CPaintingWnd wnd;
    ASSERT_TRUE(
        wnd.CreateEx(0, nullptr, u"p", WS_POPUP | WS_VISIBLE, 0, 0, 40, 30, nullptr, nullptr));
    // WM_PAINT arrives through the message loop, so the window has to be pumped before its pixels
    // or update region mean anything.
    win::input::PumpUntilIdle();
    RECT update;
    EXPECT_FALSE(wnd.GetUpdateRect(&update));  // validated by EndPaint
    CClientDC dc(&wnd);
    EXPECT_EQ(dc.GetPixel(20, 15), RGB(0, 90, 180));
}

TEST_F(FwCoreGdiTest, ABitmapButtonDrawsTheBitmapOfItsState) {
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, u"p", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                                200, 100, nullptr, nullptr));
    CBitmapButton button;
    // Created at 10 x 10 on purpose, so that the 24 x 16 client size seen after SizeToContent can
    // only come from the bitmap.
    ASSERT_TRUE(
        button.Create(u"", WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 20, 20), &parent, 1042));
    ASSERT_TRUE(button.LoadBitmaps(212, 213, 214, 215));
    button.SizeToContent();
    CRect rect;
    button.GetClientRect(&rect);
    EXPECT_EQ(rect.Size(), CSize(24, 16));

    // Pumps first so that a repaint caused by the last state change is done, then reads the middle
    // of the 24 x 16 button.
    auto pixel = [&] {
        win::input::PumpUntilIdle();
        CClientDC dc(&button);
        return dc.GetPixel(12, 8);
    };
    EXPECT_EQ(pixel(), RGB(0, 160, 0));  // normal
    button.SetFocus();
    EXPECT_EQ(pixel(), RGB(0, 0, 220));  // focus
    // The focus is not taken away here, so this also shows that the pressed bitmap wins over the
    // focus bitmap.
    button.SetState(TRUE);
    EXPECT_EQ(pixel(), RGB(200, 0, 0));  // pressed
    button.SetState(FALSE);
    button.EnableWindow(FALSE);
    EXPECT_EQ(pixel(), RGB(128, 128, 128));  // disabled

    CBitmapButton missing;
    EXPECT_FALSE(missing.LoadBitmaps(999));
}

TEST_F(FwCoreGdiTest, MenusLoadFromTheChainAndTrackThroughTheAnswerer) {
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(124));
    // The popup belongs to `menu`. This pointer is a wrapper that does not own the handle, and
    // must not be used after `menu` is gone.
    CMenu* popup = menu.GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetMenuItemCount(), 4);
    EXPECT_EQ(popup->GetMenuItemID(2), 40021u);
    CString text;
    // The ampersand counts as a character: one for it plus seven for the word makes 8.
    EXPECT_EQ(popup->GetMenuString(40022, text, MF_BYCOMMAND), 8);
    EXPECT_EQ(text, u"&Details");
    // Within 40019 to 40022 the check moves to 40020 and is cleared on the others.
    EXPECT_TRUE(popup->CheckMenuRadioItem(40019, 40022, 40020, MF_BYCOMMAND));
    EXPECT_EQ(popup->GetMenuState(40020, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    EXPECT_TRUE(popup->SetDefaultItem(40019));
    EXPECT_EQ(popup->GetDefaultItem(0), 40019u);
    EXPECT_TRUE(popup->RemoveMenu(40022, MF_BYCOMMAND));
    EXPECT_EQ(popup->GetMenuItemCount(), 3);

    CWnd owner;
    ASSERT_TRUE(
        owner.CreateEx(0, nullptr, u"o", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr));
    // Tracking a popup is modal, so the answerer must be in place before the call; it picks 40021,
    // which is still in the menu after 40022 was removed.
    controls::SetModalAnswerer([](controls::ModalContext& ctx) {
        ctx.ChooseMenuItem(40021);
        return true;
    });
    // TPM_RETURNCMD makes the chosen id the return value instead of a WM_COMMAND to the owner.
    EXPECT_EQ(popup->TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, 20, 20, &owner), 40021);
}

TEST_F(FwCoreGdiTest, AnImageListCutFromAStripOfTheChain) {
    CImageList list;
    // Bitmap 212 is the one that sized the button to 24 x 16, so cells 8 wide give 24 / 8 = 3
    // images, each 16 high.
    ASSERT_TRUE(list.Create(212, 8, 1, CLR_NONE));
    EXPECT_EQ(list.GetImageCount(), 3);
    int cx = 0;
    int cy = 0;
    ASSERT_TRUE(list.GetIconSize(&cx, &cy));
    EXPECT_EQ(cx, 8);
    EXPECT_EQ(cy, 16);
    CImageList other;
    EXPECT_FALSE(other.Create(999, 8, 1, CLR_NONE));
    EXPECT_EQ(CImageList::FromHandle(list.m_hImageList)->m_hImageList, list.m_hImageList);
}

}  // namespace
}  // namespace framework::testing
