// Data offered for the clipboard or for a drag and drop (the class library's COleDataSource)
// and data read from the clipboard (COleDataObject), by clipboard format.
#pragma once

#include "ui/Clipboard.h"
#include "ui/Rect.h"
#include "ui/UiExport.h"

#include <map>
#include <vector>

using DROPEFFECT = DWORD;
constexpr DROPEFFECT DROPEFFECT_NONE = 0;
constexpr DROPEFFECT DROPEFFECT_COPY = 1;
constexpr DROPEFFECT DROPEFFECT_MOVE = 2;
constexpr DROPEFFECT DROPEFFECT_LINK = 4;

struct FORMATETC;
class COleDropSource;

class PLATFORM_UI_EXPORT COleDataSource {
public:
    COleDataSource();
    virtual ~COleDataSource();
    COleDataSource(const COleDataSource&) = delete;
    COleDataSource& operator=(const COleDataSource&) = delete;

    // The source takes the block (it is freed) and offers its bytes in that format.
    void CacheGlobalData(CLIPFORMAT format, HGLOBAL block, FORMATETC* = nullptr);
    void Empty();
    BOOL IsCached(CLIPFORMAT format) const { return m_data.count(format) != 0; }
    // Puts every cached format onto the clipboard.
    void SetClipboard();
    // Drags the cached formats from the window under the mouse; the effect the target chose.
    DROPEFFECT DoDragDrop(DWORD effects = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK, LPCRECT startRect = nullptr,
                          COleDropSource* dropSource = nullptr);

private:
    std::map<CLIPFORMAT, std::vector<BYTE>> m_data;
};

class PLATFORM_UI_EXPORT COleDataObject {
public:
    COleDataObject() = default;
    // Reads from the clipboard from now on.
    BOOL AttachClipboard() { m_clipboard = true; m_drag = nullptr; return TRUE; }
    // Reads what a drag over one of our windows carries (the drop target's own toolkit data),
    // valid for that drag event only.
    void AttachDragData(const void* toolkitData) { m_drag = toolkitData; m_clipboard = false; }
    BOOL IsDataAvailable(CLIPFORMAT format) const;
    // A block the caller frees; null when the format is not there.
    HGLOBAL GetGlobalData(CLIPFORMAT format) const;

private:
    bool m_clipboard = false;
    const void* m_drag = nullptr;
};
