// The framework sample. Headless there is no one to look at it, so it runs as a check of
// itself: `framework_sample --snapshot FILE` builds the frame, selects a folder in the tree
// the way a click would, checks what the panes and the status bar show, writes a PNG of the
// frame and answers 0 when everything was as expected.

#include <cstdio>
#include <string>
#include <string_view>

#include "folder_view.h"
#include "framework/app.h"
#include "item_view.h"
#include "sample_content.h"
#include "sample_frame.h"
#include "sample_ids.h"
#include "win/message_queue.h"
#include "win/snapshot.h"
#include "win/window_pos.h"

namespace {

// Takes every pending message through the framework's pump (PreTranslateMessage included).
void PumpUntilIdle() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE) && msg.message != WM_QUIT) {
        AfxPumpMessage();
    }
}

int g_failures = 0;

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "framework_sample: %s\n", what);
        ++g_failures;
    }
}

class CSampleApp : public CWinApp {
public:
    CSampleApp() : CWinApp(u"Framework sample") {}
};

}  // namespace

int main(int argc, char** argv) {
    std::string snapshot;
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--snapshot" && i + 1 < argc) {
            snapshot = argv[++i];
        }
    }
    if (snapshot.empty()) {
        std::fprintf(stderr, "usage: framework_sample --snapshot FILE.png\n");
        return 2;
    }

    CSampleApp app;
    auto* frame = new CSampleFrame;
    CCreateContext context;
    if (!frame->LoadFrame(sample::kTitleString, WS_OVERLAPPEDWINDOW, nullptr, &context)) {
        std::fprintf(stderr, "framework_sample: the frame could not be created\n");
        return 1;
    }
    app.m_pMainWnd = frame;
    frame->SetWindowPos(nullptr, 40, 40, 720, 420, SWP_NOZORDER);
    frame->InitialUpdateFrame(nullptr, TRUE);
    PumpUntilIdle();

    CFolderView* folders = frame->FolderView();
    CItemView* items = frame->ItemView();
    Check(folders && items, "the splitter has no folder or item pane");
    if (folders && items) {
        Check(frame->GetActiveView() == folders, "the folder pane is not the active view");
        Check(folders->m_tree.GetCount() == static_cast<UINT>(sample::Folders().size()),
              "the tree does not hold every folder");
        Check(folders->SelectFolder(2), "the folder \"Blocks\" is not in the tree");
        folders->m_tree.SetFocus();
        PumpUntilIdle();
        Check(items->m_list.GetItemCount() == 5, "the list does not show the five blocks");
        Check(items->m_list.GetItemText(0, 0).str() == u"Door 900", "the first block is wrong");
        Check(frame->StatusBar().GetText().str() == u"5 items in Blocks",
              "the status bar does not count the items");
        CRect tree, pane;
        folders->m_tree.GetWindowRect(tree);
        folders->GetWindowRect(pane);
        Check(tree.EqualRect(pane), "the tree does not fill its pane");
    }
    Check(win::SnapshotWindow(frame->m_hWnd, snapshot), "the snapshot could not be written");
    frame->DestroyWindow();
    return g_failures == 0 ? 0 : 1;
}
