/*
 * Ties device context handles to their CDC wrappers through two per-thread maps: permanent for
 * objects that were attached, temporary for wrappers FromHandle makes on demand. Attach and Detach
 * keep the permanent map in step with m_hDC, and the destructor deletes the handle unless the
 * object is a temporary wrapper. The drawing methods work on m_hDC alone.
 */
#include "ui/DC.h"

#include <memory>
#include <unordered_map>

namespace {

struct DcMaps {
    std::unordered_map<HDC, CDC*> permanent;
    std::unordered_map<HDC, std::unique_ptr<CDC>> temporary;
    ~DcMaps()
    {
        // Nulling the handles first keeps ~CDC from deleting contexts it doesn't own and from
        // looking into the maps while they are being destroyed.
        for (auto& [h, dc] : temporary) dc->m_hDC = dc->m_hAttribDC = nullptr;
    }
};

DcMaps& DcWrapperMaps()
{
    thread_local DcMaps maps;
    return maps;
}

}  // namespace

// Pointers FromHandle got from the temporary map dangle after this call, so they must not be kept
// past it.
void AfxDeleteTempDcs()
{
    auto& temp = DcWrapperMaps().temporary;
    for (auto& [h, dc] : temp) dc->m_hDC = dc->m_hAttribDC = nullptr;
    temp.clear();
}

CDC::~CDC()
{
    if (m_hDC) {
        auto& temp = DcWrapperMaps().temporary;
        auto it = temp.find(m_hDC);
        // The comparison with this matters: a handle may have a temporary wrapper and later be
        // attached to another CDC, which then does own it.
        if (it == temp.end() || it->second.get() != this) DeleteDC();
    }
}

BOOL CDC::Attach(HDC dc)
{
    if (!dc) return FALSE;
    m_hDC = m_hAttribDC = dc;
    DcWrapperMaps().permanent[dc] = this;
    return TRUE;
}

HDC CDC::Detach()
{
    HDC h = m_hDC;
    if (h) {
        auto& perm = DcWrapperMaps().permanent;
        auto it = perm.find(h);
        // Another CDC may have attached the same handle since; its entry must stay.
        if (it != perm.end() && it->second == this) perm.erase(it);
    }
    m_hDC = m_hAttribDC = nullptr;
    return h;
}

BOOL CDC::CreateCompatibleDC(CDC* dc)
{
    return Attach(::CreateCompatibleDC(dc ? dc->m_hDC : nullptr));
}

BOOL CDC::DeleteDC()
{
    if (!m_hDC) return FALSE;
    // Detach runs first, so the map has no entry for the handle by the time it is destroyed and
    // its value can be reused.
    return ::DeleteDC(Detach());
}

CDC* CDC::FromHandle(HDC dc)
{
    if (!dc) return nullptr;
    auto& m = DcWrapperMaps();
    // The permanent map goes first, so an attached object is found even when an older temporary
    // wrapper exists for the handle.
    if (auto it = m.permanent.find(dc); it != m.permanent.end()) return it->second;
    auto& slot = m.temporary[dc];
    if (!slot) {
        slot = std::make_unique<CDC>();
        slot->m_hDC = slot->m_hAttribDC = dc;
    }
    return slot.get();
}

CPen* CDC::SelectObject(CPen* pen)
{
    return CPen::FromHandle(static_cast<HPEN>(::SelectObject(m_hDC, pen ? pen->m_hObject : nullptr)));
}

CBrush* CDC::SelectObject(CBrush* brush)
{
    return CBrush::FromHandle(static_cast<HBRUSH>(::SelectObject(m_hDC, brush ? brush->m_hObject : nullptr)));
}

CFont* CDC::SelectObject(CFont* font)
{
    return CFont::FromHandle(static_cast<HFONT>(::SelectObject(m_hDC, font ? font->m_hObject : nullptr)));
}

CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    return CBitmap::FromHandle(static_cast<HBITMAP>(::SelectObject(m_hDC, bitmap ? bitmap->m_hObject : nullptr)));
}

// Sets the clip region and returns its complexity code, not the previous object; null removes the
// clipping.
int CDC::SelectObject(CRgn* region)
{
    return ::SelectClipRgn(m_hDC, region ? static_cast<HRGN>(region->m_hObject) : nullptr);
}

CGdiObject* CDC::SelectObject(CGdiObject* object)
{
    return CGdiObject::FromHandle(::SelectObject(m_hDC, object ? object->m_hObject : nullptr));
}

CGdiObject* CDC::SelectStockObject(int index)
{
    return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(index)));
}

void CDC::FillSolidRect(LPCRECT r, COLORREF color)
{
    ::SetBkColor(m_hDC, color);
    ::ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, r, nullptr, 0, nullptr);
}

void CDC::FillSolidRect(int x, int y, int w, int h, COLORREF color)
{
    // Turns a size into exclusive edges: x 10 and w 5 give right 15, filling columns 10 to 14.
    const RECT r{x, y, x + w, y + h};
    FillSolidRect(&r, color);
}

void CDC::Draw3dRect(LPCRECT r, COLORREF topLeft, COLORREF bottomRight)
{
    Draw3dRect(r->left, r->top, r->right - r->left, r->bottom - r->top, topLeft, bottomRight);
}

// The top and left strips stop one pixel short, leaving the top-right and bottom-left corners to
// bottomRight. At 0,0 with w 10 and h 5, the top covers columns 0 to 8, the left rows 0 to 3, the
// right column is 9 and the bottom row 4.
void CDC::Draw3dRect(int x, int y, int w, int h, COLORREF topLeft, COLORREF bottomRight)
{
    FillSolidRect(x, y, w - 1, 1, topLeft);
    FillSolidRect(x, y, 1, h - 1, topLeft);
    FillSolidRect(x + w - 1, y, 1, h, bottomRight);
    FillSolidRect(x, y + h - 1, w, 1, bottomRight);
}
