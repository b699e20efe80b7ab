/*
 * Loads bitmaps out of skin modules and paints them by tiling. A load points the process's
 * resource search at the module for a moment, then puts it back. The nine-part drawing only
 * computes rectangles and hands each part to the single-image tiling, which does the blitting. The
 * cache of loaded modules is the one state shared between calls, and a lock guards it.
 */
#include "Pandrel/DrawHelper.h"

#include "Wendril/ResModule.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/ResourceModule.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace pandreldrawhelper {

// One load per skin module name, released when the library unloads.
class SkinModules {
public:
    ~SkinModules()
    {
        for (const auto& [name, module] : m_modules)
            AfxFreeResourceModule(module);
    }
    HINSTANCE Get(const CString& name)
    {
        // The key is the resolved path, so two names for the same file share one load.
        const CString path = CResModule::ResolvePath(name);
        // Held across the load as well, so two threads can't both load the same module.
        const std::lock_guard<std::mutex> lock(m_lock);
        if (auto it = m_modules.find(path); it != m_modules.end())
            return it->second;
        // A failure is not kept: the next draw tries again.
        HINSTANCE module = CResModule::Load(path);
        if (module != nullptr)
            m_modules.emplace(path, module);
        return module;
    }

private:
    std::mutex m_lock;
    std::map<CString, HINSTANCE> m_modules;
};

SkinModules& TheSkinModules()
{
    // Built at the first use, so a program that names no skin module never makes it.
    static SkinModules modules;
    return modules;
}

} // namespace pandreldrawhelper

namespace pandrel {

BOOL CDrawHelper::LoadBitmapW(const CString& moduleName, UINT id, CBitmap* bitmap) const
{
    if (bitmap == nullptr)
        return FALSE;
    bitmap->DeleteObject();
    HINSTANCE previous = AfxGetResourceHandle();
    if (!moduleName.IsEmpty()) {
        HINSTANCE module = pandreldrawhelper::TheSkinModules().Get(moduleName);
        // Returns before the resource handle is switched, so there is nothing to restore.
        if (module == nullptr)
            return FALSE;
        AfxSetResourceHandle(module);
    }
    HINSTANCE found = AfxFindResourceHandle(MAKEINTRESOURCE(id), RT_BITMAP);
    HBITMAP handle = ::LoadBitmapW(found, MAKEINTRESOURCE(id));
    // Restored before the result is checked, so a missing bitmap leaves no foreign module behind
    // for later searches.
    AfxSetResourceHandle(previous);
    if (handle == nullptr)
        return FALSE;
    return bitmap->Attach(handle);
}

// Takes the address of the caller's pointer to clear it, so a second call does nothing. The object
// must come from new.
void CDrawHelper::DeleteBitmap(CBitmap** bitmap)
{
    if (bitmap == nullptr || *bitmap == nullptr)
        return;
    (*bitmap)->DeleteObject();
    delete *bitmap;
    *bitmap = nullptr;
}

int CDrawHelper::DrawUnitImageToArea(CDC* dc, const CRect& area, CBitmap* bitmap, const CRect& source, COLORREF mask)
{
    if (dc == nullptr || bitmap == nullptr || bitmap->GetSafeHandle() == nullptr)
        return 0;
    // Also keeps the loops below finite: their steps are the source's width and height, which must
    // be above zero.
    if (area.IsRectEmpty() || source.IsRectEmpty())
        return 1;
    CDC memory;
    memory.CreateCompatibleDC(dc);
    CBitmap* old = memory.SelectObject(bitmap);
    const int w = source.Width();
    const int h = source.Height();
    for (int y = area.top; y < area.bottom; y += h) {
        // With an area 100 high and a source 40 high, the tiles start at 0, 40 and 80, and the
        // last is 20 high.
        const int tileH = std::min(h, static_cast<int>(area.bottom) - y);
        for (int x = area.left; x < area.right; x += w) {
            const int tileW = std::min(w, static_cast<int>(area.right) - x);
            dc->TransparentBlt(x, y, tileW, tileH, &memory, source.left, source.top, w, h, mask);
        }
    }
    memory.SelectObject(old);
    return 1;
}

int CDrawHelper::DrawImageToArea(CDC* dc, const CRect& area, CBitmap* bitmap, int left, int centre, int right,
                                 int top, int middle, int bottom, COLORREF mask, CPoint origin)
{
    if (dc == nullptr || bitmap == nullptr || bitmap->GetSafeHandle() == nullptr)
        return 0;
    if (area.IsRectEmpty())
        return 1;
    // Area edges: the left column, the rest, the right column; rows likewise.
    const int ax[4] = {area.left, std::min<int>(area.left + left, area.right),
                       std::max<int>(std::min<int>(area.left + left, area.right), area.right - right), area.right};
    // When the area is too small, the first row wins: height 10 with top 8 and bottom 6 gives 0,
    // 8, 8, 10, so the middle is empty and the bottom row gets 2.
    const int ay[4] = {area.top, std::min<int>(area.top + top, area.bottom),
                       std::max<int>(std::min<int>(area.top + top, area.bottom), area.bottom - bottom), area.bottom};
    // Source edges are never shortened: origin 100 with parts 8, 20 and 8 gives 100, 108, 128,
    // 136.
    const int sx[4] = {origin.x, origin.x + left, origin.x + left + centre, origin.x + left + centre + right};
    const int sy[4] = {origin.y, origin.y + top, origin.y + top + middle, origin.y + top + middle + bottom};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const CRect part(ax[col], ay[row], ax[col + 1], ay[row + 1]);
            const CRect cell(sx[col], sy[row], sx[col + 1], sy[row + 1]);
            if (!part.IsRectEmpty() && !cell.IsRectEmpty())
                DrawUnitImageToArea(dc, part, bitmap, cell, mask);
        }
    return 1;
}

} // namespace pandrel
