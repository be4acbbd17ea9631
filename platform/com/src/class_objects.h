// The table behind CoRegisterClassObject, for activation.
#pragma once

#include "com/unknown.h"

namespace com::internal {

// The registered class object of clsid asked for iid: its QueryInterface answer, or
// REGDB_E_CLASSNOTREG when the class has no registration.
HRESULT GetRegisteredClassObject(REFCLSID clsid, REFIID iid, void** object);

}  // namespace com::internal
