// The class descriptions of the host API's classes.
#include "vrelion/api.h"

// The description is a function-local static, built on the first call, so descriptions that need
// it as their parent do not depend on the initialisation order of source files. The null parent
// makes it the root.
VrRxClass* VrRxObject::desc() {
    static VrRxClass description(u"VrRxObject", nullptr);
    return &description;
}

// The second argument is the parent class. Only VrEditorReactor has one other than VrRxObject.
VRRX_DEFINE_MEMBERS(VrRxDictionary, VrRxObject)
VRRX_DEFINE_MEMBERS(VrRxDLinkerReactor, VrRxObject)
VRRX_DEFINE_MEMBERS(VrRxDynamicLinker, VrRxObject)
VRRX_DEFINE_MEMBERS(VrRxService, VrRxObject)
VRRX_DEFINE_MEMBERS(VrEdCommand, VrRxObject)
VRRX_DEFINE_MEMBERS(VrEdCommandStack, VrRxObject)
VRRX_DEFINE_MEMBERS(VrRxEventReactor, VrRxObject)
VRRX_DEFINE_MEMBERS(VrEditorReactor, VrRxEventReactor)
VRRX_DEFINE_MEMBERS(VrEditor, VrRxObject)
VRRX_DEFINE_MEMBERS(VrDbDatabaseReactor, VrRxObject)
VRRX_DEFINE_MEMBERS(VrDbUndoController, VrRxObject)
VRRX_DEFINE_MEMBERS(VrDbDatabase, VrRxObject)
VRRX_DEFINE_MEMBERS(VrApDocument, VrRxObject)
VRRX_DEFINE_MEMBERS(VrApDocManagerReactor, VrRxObject)
VRRX_DEFINE_MEMBERS(VrApDocManager, VrRxObject)
VRRX_DEFINE_MEMBERS(VrDbHostApplicationServices, VrRxObject)
