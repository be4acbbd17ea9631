// CObject and run-time classes: every framework class can name its class at run time, say
// whether it derives from another, and classes declared dynamically creatable can be made
// from their CRuntimeClass (the splitter and frame create their views that way).
//
// Declaring a class:
//   class CMyView : public CView {
//       CONTORA_DECLARE_DYNCREATE(CMyView)      // or CONTORA_DECLARE_DYNAMIC(CMyView)
//       ...
//   };
// and in its .cpp file:
//   CONTORA_IMPLEMENT_DYNCREATE(CMyView, CView)  // or CONTORA_IMPLEMENT_DYNAMIC(...)
// CONTORA_RUNTIME_CLASS(CMyView) names its CRuntimeClass.
//
// Left out: serialization (schemas, CArchive) and looking classes up by name.
#pragma once

#include "base/types.h"

class CObject;

struct CRuntimeClass {
    const char* m_lpszClassName;
    int m_nObjectSize;
    CObject* (*m_pfnCreateObject)();        // null: not dynamically creatable
    CRuntimeClass* (*m_pfnGetBaseClass)();  // null: CObject itself

    // A new object of the class, or null when the class is not dynamically creatable.
    CObject* CreateObject() const;
    // True for the class itself and every class it derives from.
    BOOL IsDerivedFrom(const CRuntimeClass* base) const;
    CRuntimeClass* GetBaseClass() const {
        return m_pfnGetBaseClass ? m_pfnGetBaseClass() : nullptr;
    }
    BOOL IsCreatable() const { return m_pfnCreateObject != nullptr; }
};

class CObject {
public:
    virtual ~CObject() = default;

    static CRuntimeClass* GetThisClass();
    virtual CRuntimeClass* GetRuntimeClass() const;
    BOOL IsKindOf(const CRuntimeClass* cls) const;

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

#define CONTORA_RUNTIME_CLASS(class_name) (class_name::GetThisClass())

#define CONTORA_DECLARE_DYNAMIC(class_name) \
public:                                     \
    static CRuntimeClass* GetThisClass();   \
    CRuntimeClass* GetRuntimeClass() const override;

#define CONTORA_DECLARE_DYNCREATE(class_name) \
    CONTORA_DECLARE_DYNAMIC(class_name)       \
    static CObject* CreateObject();

#define CONTORA_IMPLEMENT_RUNTIME_CLASS_(class_name, base_name, create)                     \
    CRuntimeClass* class_name::GetThisClass() {                                             \
        static CRuntimeClass cls{#class_name, static_cast<int>(sizeof(class_name)), create, \
                                 &base_name::GetThisClass};                                 \
        return &cls;                                                                        \
    }                                                                                       \
    CRuntimeClass* class_name::GetRuntimeClass() const {                                    \
        return class_name::GetThisClass();                                                  \
    }

#define CONTORA_IMPLEMENT_DYNAMIC(class_name, base_name) \
    CONTORA_IMPLEMENT_RUNTIME_CLASS_(class_name, base_name, nullptr)

#define CONTORA_IMPLEMENT_DYNCREATE(class_name, base_name) \
    CObject* class_name::CreateObject() {                  \
        return new class_name;                             \
    }                                                      \
    CONTORA_IMPLEMENT_RUNTIME_CLASS_(class_name, base_name, &class_name::CreateObject)
