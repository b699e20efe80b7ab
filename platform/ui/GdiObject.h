// Base of the drawing-object classes: owns one GDI handle.
#pragma once

#include "ui/Gdi.h"
#include "ui/UiExport.h"

class PLATFORM_UI_EXPORT CGdiObject {
public:
    CGdiObject() = default;
    virtual ~CGdiObject();
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    operator HGDIOBJ() const { return m_hObject; }
    BOOL Attach(HGDIOBJ object);
    HGDIOBJ Detach();
    BOOL DeleteObject();
    BOOL CreateStockObject(int index);
    int GetObject(int size, void* out) const { return ::GetObjectW(m_hObject, size, out); }
    UINT GetObjectType() const { return static_cast<UINT>(::GetObjectType(m_hObject)); }
    BOOL UnrealizeObject() { return m_hObject != nullptr; }

    // A wrapper for a handle: the object that owns it, or a temporary one that lives until
    // the user-interface thread next goes idle.
    static CGdiObject* FromHandle(HGDIOBJ object);

    HGDIOBJ m_hObject = nullptr;

protected:
    template <typename T>
    static T* TempFor(HGDIOBJ object);
    static CGdiObject* LookUp(HGDIOBJ object);
    static void KeepTemp(HGDIOBJ object, CGdiObject* wrapper);
};

// Frees the temporary wrappers of drawing objects and device contexts.
PLATFORM_UI_EXPORT void AfxDeleteTempGdiObjects();

template <typename T>
T* CGdiObject::TempFor(HGDIOBJ object)
{
    if (!object) return nullptr;
    if (CGdiObject* o = LookUp(object)) return static_cast<T*>(o);
    T* t = new T;
    t->m_hObject = object;
    KeepTemp(object, t);
    return t;
}
