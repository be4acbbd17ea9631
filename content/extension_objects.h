// The palette's side of an extension object's life: creating the object of a class (once per
// palette, through the component cache of the frame's registry object), starting it (once per
// class), reporting its failures, and shutting the objects down with the frame.
//
// The objects are shared by all tabs and owned by the content frame's list of extension
// objects; the component cache only points at them. Everything runs on the UI thread.
#pragma once

#include <vector>

#include "base/guid.h"
#include "content/contract/vrct_contract.h"
#include "framework/cstring.h"

class CVrCtContentFrame;
class VrCtContentView;

namespace content {

// String ids: the file extension of host plug-in modules (".vrx"); the class is not
// registered.
inline constexpr UINT kHostPlugInExtensionText = 61219;
inline constexpr UINT kExtensionNotRegisteredText = 61254;

// The extension object of clsid for frame's tabs. A cached object is answered at once;
// otherwise the class's server is looked up in HKEY_CLASSES_ROOT (a host plug-in, ".vrx", is
// loaded by the host's dynamic linker first, refused while the current drawing is locked for
// writing), the object created in
// process, initialised with the published browser object and kept in the cache and the
// frame's list. With `started`, the first request that asks for it calls Start (once per
// class). With `report`, failures are shown (see ReportExtensionFailure and the system-error
// box). The object answered is borrowed: the frame's list keeps it alive until the frame goes.
// E_FAIL without a frame, a registry object or a published browser, or for a class that is
// not registered; otherwise the failing code of creation, Initialize or Start.
// loaded_modules (the asking view's list, may be null) receives the path of a host plug-in
// that was loaded for the object.
HRESULT GetExtension(CVrCtContentFrame* frame, REFCLSID clsid, bool started, bool report,
                     IVrCtContentView** extension, std::vector<CString>* loaded_modules = nullptr);

// Shows an extension's failure hr (nothing for success and E_NOTIMPL). With an error object
// from the extension (it answers ISupportErrorInfo) whose description is not empty, the
// description goes by the error object's help context: 2 the host's command line
// ("\n%s\n"), 4 the frame's status area when view's item list sits in its palette pane, 1 a
// message box with the exclamation icon owned by the frame; the message box also when
// neither 2 nor 4 showed it. Without such an object, the system-error box for hr.
void ReportExtensionFailure(CVrCtContentFrame* frame, VrCtContentView* view, HRESULT hr,
                            IUnknown* extension);

// The system-error box: the system's text for code, then "[context]" when there is a context,
// in an information box owned by the frame (or the application's main window).
void ShowSystemError(CVrCtContentFrame* frame, HRESULT code, const std::u16string& context);

// The frame is going: Uninitialize on every listed object, once each, and the browser
// references taken on their behalf are given back. The list itself releases the objects
// right after (one reference each).
void UninitializeExtensionObjects(const std::vector<IUnknown*>& objects);

}  // namespace content
