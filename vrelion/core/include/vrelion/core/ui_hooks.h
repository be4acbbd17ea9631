// What the user interface plugs into the running host: its windows, the control bar layout,
// the dialogs the host calls for and the help viewer. Each setter applies to the running host
// (Host::Current()) and is forgotten with it; set while no host runs, it waits for the next
// host's start, so that the modules loaded at start-up find the windows. Where nothing
// is plugged in the host works without windows: dialogs become prompts on the command line.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "fs/module.h"
#include "win/types.h"

namespace vrelion {

// The main frame (also the main window), the drawing view and the docked command line.
void SetMainFrame(HWND frame);
void SetDrawingView(HWND view);
void SetDockedCommandLine(HWND command_line);

// The main frame's control bar layout (docking, floating). Without one, showing or hiding a
// control bar shows or hides its window.
class ControlBarHost {
public:
    virtual ~ControlBarHost() = default;
    virtual void ShowControlBar(HWND bar, bool show, bool delay) = 0;
    virtual void RecalcLayout() = 0;
};
void SetControlBarHost(ControlBarHost* host);

struct FileDialogRequest {
    std::u16string_view title;
    std::u16string_view default_name;
    std::u16string_view extensions;  // "dwg;dxf"
    std::u16string_view dialog_name;
    int flags = 0;
};
// The chosen file, or nothing when cancelled.
using FileDialogProvider = std::function<std::optional<std::u16string>(const FileDialogRequest&)>;
void SetFileDialogProvider(FileDialogProvider provider);

struct BrowserDialogRequest {
    std::u16string_view title;
    std::u16string_view open_button_caption;
    std::u16string_view start_url;
    std::u16string_view registry_root_key;
    bool open_button_always_enabled = false;
};
// The chosen address, or nothing when cancelled.
using BrowserDialogProvider =
    std::function<std::optional<std::u16string>(const BrowserDialogRequest&)>;
void SetBrowserDialogProvider(BrowserDialogProvider provider);

// Shows a help topic; false when it could not. Without a viewer the host prints the topic
// and the file on the command line.
using HelpViewer =
    std::function<bool(std::u16string_view file, std::u16string_view topic, int command)>;
void SetHelpViewer(HelpViewer viewer);

// Opens a web page (the online design-content search of vredTarvo). Without one the host
// prints the address on the command line.
using WebPageOpener = std::function<bool(std::u16string_view url)>;
void SetWebPageOpener(WebPageOpener opener);

// The resource module the user interface framework has made current (its resource override),
// or null for none; CVrUiStringExp::LoadString asks it first.
using ResourceSourceQuery = HINSTANCE (*)();
void SetResourceSourceQuery(ResourceSourceQuery query);

// Maps a screen point over the drawing view to drawing coordinates (world[0..2]); false
// where the point has none. The drawing view's drop target places dropped blocks with it.
using DrawingViewPointMapper = std::function<bool(POINT screen, double world[3])>;
void SetDrawingViewPointMapper(DrawingViewPointMapper mapper);

// Makes view a drop target (RegisterDragDrop) that takes blocks dragged as
// vrelion/block_drag.h describes, inserted into the current drawing at the mapped drop point,
// and CF_HDROP lists of ".dxf" files, opened as documents. It answers DROPEFFECT_COPY where
// it can take the data and DROPEFFECT_NONE for anything else: other formats, a block without
// a current drawing or over a point the mapper does not map. The registration goes with the
// window. Answers RegisterDragDrop's result.
HRESULT RegisterDrawingViewDropTarget(HWND view);

// The refresh state that the utilities module's setIsRefresh records.
void SetRefreshInProgress(bool refreshing);
bool IsRefreshInProgress();

}  // namespace vrelion
