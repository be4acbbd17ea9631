/*
 * Answers run-time type questions and creates objects by class record, following links from each
 * class to its base.
 */
#include "framework/object.h"

CObject* CRuntimeClass::CreateObject() const {
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

// A class counts as derived from itself, since the walk starts at this; a null base gives FALSE.
BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
    for (const CRuntimeClass* cls = this; cls; cls = cls->GetBaseClass()) {
        if (cls == base) {
            return TRUE;
        }
    }
    return FALSE;
}

CRuntimeClass* CObject::GetThisClass() {
    static CRuntimeClass cls{"CObject", static_cast<int>(sizeof(CObject)), nullptr, nullptr};
    return &cls;
}

CRuntimeClass* CObject::GetRuntimeClass() const {
    return GetThisClass();
}

BOOL CObject::IsKindOf(const CRuntimeClass* cls) const {
    return GetRuntimeClass()->IsDerivedFrom(cls);
}
