// Host objects with run-time class descriptions.
//
// Every object the host hands to a module through a name (the command stack, the dynamic
// linker, the editor, services) derives from VrRxObject and answers its class through isA().
// A class description (VrRxClass) knows its parent, so a module can test what it was given:
//
//     VrRxObject* found = vrrxSysRegistry()->at(VRED_COMMAND_STACK);
//     VrEdCommandStack* stack = VrEdCommandStack::cast(found);  // null when it is another class
//
// A class declares its description with VRRX_DECLARE_MEMBERS and defines it, once, with
// VRRX_DEFINE_MEMBERS(Class, Parent). Descriptions are compared by identity: each class has
// exactly one, made on first use.
#pragma once

#include "base/types.h"

class VrRxClass {
public:
    VrRxClass(const WCHAR* name, const VrRxClass* parent) : m_name(name), m_parent(parent) {}
    VrRxClass(const VrRxClass&) = delete;
    VrRxClass& operator=(const VrRxClass&) = delete;

    const WCHAR* name() const { return m_name; }
    const VrRxClass* myParent() const { return m_parent; }
    // True for this class and every class derived from it; false for null.
    bool isDerivedFrom(const VrRxClass* other) const {
        for (const VrRxClass* c = this; c; c = c->m_parent) {
            if (c == other)
                return true;
        }
        return false;
    }

private:
    const WCHAR* m_name;
    const VrRxClass* m_parent;
};

class VrRxObject {
public:
    virtual ~VrRxObject() = default;
    static VrRxClass* desc();
    virtual VrRxClass* isA() const { return desc(); }
    bool isKindOf(const VrRxClass* cls) const { return isA()->isDerivedFrom(cls); }

protected:
    VrRxObject() = default;
    VrRxObject(const VrRxObject&) = default;
    VrRxObject& operator=(const VrRxObject&) = default;
};

// cast() goes through dynamic_cast, so that a class with two host bases (an editor reactor
// that is also a linker reactor) can be reached from either of its VrRxObject parts.
#define VRRX_DECLARE_MEMBERS(CLASS)                                                                \
    static VrRxClass* desc();                                                                      \
    VrRxClass* isA() const override {                                                              \
        return CLASS::desc();                                                                      \
    }                                                                                              \
    static CLASS* cast(VrRxObject* object) {                                                       \
        return object && object->isKindOf(CLASS::desc()) ? dynamic_cast<CLASS*>(object) : nullptr; \
    }                                                                                              \
    static const CLASS* cast(const VrRxObject* object) {                                           \
        return object && object->isKindOf(CLASS::desc()) ? dynamic_cast<const CLASS*>(object)      \
                                                         : nullptr;                                \
    }

#define VRRX_DEFINE_MEMBERS(CLASS, PARENT)                        \
    VrRxClass* CLASS::desc() {                                    \
        static VrRxClass description(u"" #CLASS, PARENT::desc()); \
        return &description;                                      \
    }
