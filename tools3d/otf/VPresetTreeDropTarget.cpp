/*
 * Highlights the tree item under dragged text and clears the highlight when the drag leaves, drops
 * or carries no text.
 */
#include "otf/VPresetTreeDropTarget.h"

#include "ui/TreeCtrl.h"

DROPEFFECT CVPresetTreeDropTarget::OnDragEnter(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point)
{
    return OnDragOver(wnd, data, keyState, point);
}

DROPEFFECT CVPresetTreeDropTarget::OnDragOver(CWnd*, COleDataObject* data, DWORD, CPoint point)
{
    // Either text format is enough. Any other data also removes a mark left by an earlier move.
    if (data == nullptr || (!data->IsDataAvailable(CF_UNICODETEXT) && !data->IsDataAvailable(CF_TEXT))) {
        m_tree.SelectDropTarget(nullptr);
        return DROPEFFECT_NONE;
    }
    m_tree.SelectDropTarget(m_tree.HitTest(point));
    return DROPEFFECT_COPY;
}

void CVPresetTreeDropTarget::OnDragLeave(CWnd*) { m_tree.SelectDropTarget(nullptr); }

BOOL CVPresetTreeDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint)
{
    m_tree.SelectDropTarget(nullptr);
    return FALSE;
}
