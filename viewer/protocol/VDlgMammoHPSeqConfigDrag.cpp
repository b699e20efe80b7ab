// The picture that follows the pointer while a preview step is dragged towards the trash.
#include "viewer/protocol/VDlgMammoHPSeqConfig.h"

#include "api/config/ButtonInfo.h"
#include "api/config/VGUIDataManager.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/ObjectIds.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/SelectedObject.h"
#include "ui/User.h"
#include "viewer/toolbox/ToolboxResources.h"
#include "viewer/toolbox/VToolbox.h"

namespace vdlgmammohpseqconfigdrag {

// The strip holds one picture per state flag (1, 2, 4, 8, 16) that is set.
int StripPictureCount(DWORD flags)
{
    int n = 0;
    for (DWORD bit = 1; bit <= 16; bit <<= 1)
        n += (flags & bit) != 0 ? 1 : 0;
    return n > 0 ? n : 1;
}

} // namespace vdlgmammohpseqconfigdrag

bool CVDlgMammoHPSeqConfig::MakeDragPicture(int button)
{
    m_dragImages.DeleteImageList();
    HINSTANCE module = nullptr;
    UINT toolId = 0;
    m_preview->GetButtonInfo(button, module, toolId);
    auto* registry = GetViewerObject<CVGUIDataManager>(corbant::kViewerGUIDataManager);
    _BUTTON_INFO* info = registry != nullptr && toolId != 0 ? registry->GetBtnInfo(module, toolId) : nullptr;
    if (info == nullptr)
        return false;
    const int percent = static_cast<int>(m_scale * 100.0f + 0.5f);
    const bool large = percent > 100 && percent < 160;
    // The GUI data manager keeps bitmap handles, not bitmap objects.
    auto* strip = static_cast<HBITMAP>(large && info->BitmapLarge != nullptr ? info->BitmapLarge : info->Bitmap);
    BITMAP shape{};
    if (strip == nullptr || ::GetObject(strip, sizeof(shape), &shape) == 0)
        return false;
    const int cell = shape.bmHeight / vdlgmammohpseqconfigdrag::StripPictureCount(info->ImageMask);
    const int side = toolbox::Scaled(40, percent);
    if (cell <= 0 || side <= 0)
        return false;
    CDC screen;
    screen.Attach(::GetDC(nullptr));
    CDC source;
    CDC target;
    source.CreateCompatibleDC(&screen);
    target.CreateCompatibleDC(&screen);
    CBitmap picture;
    picture.CreateCompatibleBitmap(&screen, side, side);
    {
        // The picture leaves its context before the image list takes it.
        const CSelectedObject sourceScope(source.GetSafeHdc(), strip);
        const CSelectedObject targetScope(target.GetSafeHdc(), picture.GetSafeHandle());
        target.SetStretchBltMode(HALFTONE);
        target.StretchBlt(0, 0, side, side, &source, cell * info->ImageIndex, 0, cell, cell, SRCCOPY);
    }
    ::ReleaseDC(nullptr, screen.Detach());
    m_dragImages.Create(side, side, 255, 0, 1);
    if (m_dragImages.Add(&picture, toolbox::kToolMask) < 0) {
        m_dragImages.DeleteImageList();
        return false;
    }
    return true;
}

void CVDlgMammoHPSeqConfig::OnBeginDrag()
{
    if (m_dragImages.GetSafeHandle() == nullptr || m_dragShown)
        return;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    const int hot = static_cast<int>(20.0f * m_scale);
    ImageList_BeginDrag(m_dragImages, 0, hot, hot);
    ImageList_DragEnter(::GetDesktopWindow(), cursor.x, cursor.y);
    m_dragShown = true;
}

void CVDlgMammoHPSeqConfig::EndDragPicture()
{
    if (!m_dragShown)
        return;
    ImageList_DragLeave(::GetDesktopWindow());
    ImageList_EndDrag();
    m_dragShown = false;
}

void CVDlgMammoHPSeqConfig::ClearDragState()
{
    EndDragPicture();
    m_dragIndex = -1;
    m_dragPending = 0;
    m_dragBegan = 0;
}
