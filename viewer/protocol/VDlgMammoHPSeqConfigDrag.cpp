// The picture that follows the pointer while a preview step is dragged towards the trash.
#include "viewer/protocol/VDlgMammoHPSeqConfig.h"

#include "api/config/ButtonInfo.h"
#include "api/config/VGUIDataManager.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/SelectedObject.h"
#include "ui/User.h"
#include "viewer/toolbox/ToolboxResources.h"
#include "viewer/toolbox/VToolbox.h"

// The image list from an earlier press goes first, so when this press finds no registry, no tool
// id or no button entry, OnBeginDrag meets an empty list and shows nothing.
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
    // Adding 0.5 rounds to the nearest per cent, so a scale of 1.25 gives 125.
    const int percent = static_cast<int>(m_scale * 100.0f + 0.5f);
    return toolbox::MakeToolDragImage(m_dragImages, *info, percent, toolbox::Scaled(40, percent));
}

void CVDlgMammoHPSeqConfig::OnBeginDrag()
{
    if (m_dragImages.GetSafeHandle() == nullptr || m_dragShown)
        return;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    // The hot spot is half of the 40 units asked for in MakeDragPicture; at a scale of 1.5 it is
    // 30.
    const int hot = static_cast<int>(20.0f * m_scale);
    ImageList_BeginDrag(m_dragImages, 0, hot, hot);
    // Entering on the desktop window makes the drag coordinates screen coordinates, as
    // GetCursorPos delivers them.
    ImageList_DragEnter(::GetDesktopWindow(), cursor.x, cursor.y);
    m_dragShown = true;
}

void CVDlgMammoHPSeqConfig::EndDragPicture()
{
    // Without this test a second call would end a drag that was never begun.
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
