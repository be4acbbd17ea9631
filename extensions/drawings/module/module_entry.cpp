// VrCtDrawings.vrx: a host plug-in that serves the drawing extension's content classes. The
// host loads it for COM (a ".vrx" server goes through its dynamic linker), so it answers the
// plug-in entry points as well as DllGetClassObject and DllCanUnloadNow.
#include "com/server.h"
#include "content_view_object.h"
#include "drawing_source.h"
#include "drawings/content_classes.h"
#include "module_icons.h"
#include "vrelion/api.h"

namespace {

using drawings::ContentKind;
using drawings::DrawingContentView;

constexpr com::ClassEntry kClasses[] = {
    {CLSID_VrCtDrawingBlocks, DrawingContentView::Create<ContentKind::kBlocks>},
    {CLSID_VrCtDrawingLayers, DrawingContentView::Create<ContentKind::kLayers>},
    {CLSID_VrCtDrawingLinetypes, DrawingContentView::Create<ContentKind::kLinetypes>},
    {CLSID_VrCtDrawingTextStyles, DrawingContentView::Create<ContentKind::kTextStyles>},
    {CLSID_VrCtDrawingDimensionStyles, DrawingContentView::Create<ContentKind::kDimensionStyles>},
    {CLSID_VrCtDrawingLayouts, DrawingContentView::Create<ContentKind::kLayouts>},
    {CLSID_VrCtDrawingTableStyles, DrawingContentView::Create<ContentKind::kTableStyles>},
};

}  // namespace

COM_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
    return com::GetClassObject(kClasses, clsid, iid, object);
}

COM_EXPORT HRESULT DllCanUnloadNow() {
    return com::CanUnloadNow();
}

VRRX_EXPORT unsigned vrrxGetApiVersion() {
    return VRRX_API_VERSION;
}

// The module has no commands: it may be unloaded whenever COM lets it go, and it works with
// any number of open documents.
VRRX_EXPORT VrRx::AppRetCode vrrxEntryPoint(VrRx::AppMsgCode message, void* parameter) {
    switch (message) {
        case VrRx::kInitAppMsg:
            drawings::SetModuleInstance(static_cast<HINSTANCE>(parameter));
            if (VrRxDynamicLinker* linker = vrrxDynamicLinker())
                linker->unlockApplication(parameter);
            vrrxRegisterAppMDIAware(parameter);
            break;
        case VrRx::kUnloadAppMsg:
            if (com::CanUnloadNow() != S_OK)
                return VrRx::kRetError;
            drawings::DrawingSource::Instance().Clear();
            drawings::SetModuleInstance(nullptr);
            break;
        default:
            break;
    }
    return VrRx::kRetOK;
}
