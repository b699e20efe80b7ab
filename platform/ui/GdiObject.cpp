#include "ui/GdiObject.h"

#include "ui/Bitmap.h"
#include "ui/Brush.h"
#include "ui/Font.h"
#include "ui/Pen.h"
#include "ui/Rgn.h"

#include <memory>
#include <unordered_map>

namespace {

// Wrappers of one thread; the permanent map knows objects that own their handle.
struct WrapperMaps {
    std::unordered_map<HGDIOBJ, CGdiObject*> permanent;
    std::unordered_map<HGDIOBJ, std::unique_ptr<CGdiObject>> temporary;
    // Temporary wrappers own no handle: they go without touching the maps being destroyed.
    ~WrapperMaps()
    {
        for (auto& [h, w] : temporary) w->m_hObject = nullptr;
    }
};

WrapperMaps& GdiWrapperMaps()
{
    thread_local WrapperMaps maps;
    return maps;
}

}  // namespace

CGdiObject::~CGdiObject()
{
    DeleteObject();
}

BOOL CGdiObject::Attach(HGDIOBJ object)
{
    if (!object) return FALSE;
    m_hObject = object;
    GdiWrapperMaps().permanent[object] = this;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ h = m_hObject;
    if (h) {
        auto& perm = GdiWrapperMaps().permanent;
        auto it = perm.find(h);
        if (it != perm.end() && it->second == this) perm.erase(it);
    }
    m_hObject = nullptr;
    return h;
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject) return FALSE;
    // A temporary wrapper never owns its handle.
    auto& temp = GdiWrapperMaps().temporary;
    auto it = temp.find(m_hObject);
    if (it != temp.end() && it->second.get() == this) {
        m_hObject = nullptr;
        return FALSE;
    }
    return ::DeleteObject(Detach());
}

BOOL CGdiObject::CreateStockObject(int index)
{
    HGDIOBJ h = ::GetStockObject(index);
    return h ? Attach(h) : FALSE;
}

// The wrapper is of the class the handle's kind calls for: a typed lookup of the same handle later
// (the brush a selection put back, say) must find an object of its own type.
CGdiObject* CGdiObject::FromHandle(HGDIOBJ object)
{
    switch (::GetObjectType(object)) {
    case OBJ_PEN: return TempFor<CPen>(object);
    case OBJ_BRUSH: return TempFor<CBrush>(object);
    case OBJ_FONT: return TempFor<CFont>(object);
    case OBJ_BITMAP: return TempFor<CBitmap>(object);
    case OBJ_REGION: return TempFor<CRgn>(object);
    default: return TempFor<CGdiObject>(object);
    }
}

CGdiObject* CGdiObject::LookUp(HGDIOBJ object)
{
    auto& m = GdiWrapperMaps();
    if (auto it = m.permanent.find(object); it != m.permanent.end()) return it->second;
    if (auto it = m.temporary.find(object); it != m.temporary.end()) return it->second.get();
    return nullptr;
}

void CGdiObject::KeepTemp(HGDIOBJ object, CGdiObject* wrapper)
{
    GdiWrapperMaps().temporary[object].reset(wrapper);
}

void AfxDeleteTempGdiObjects()
{
    auto& temp = GdiWrapperMaps().temporary;
    for (auto& [h, w] : temp) w->m_hObject = nullptr;
    temp.clear();
}
