// Text dragged over the preset tree marks the category under the cursor; a drop does nothing.
#pragma once

#include "ui/OleDropTarget.h"

class CTreeCtrl;

class CVPresetTreeDropTarget : public COleDropTarget {
public:
    explicit CVPresetTreeDropTarget(CTreeCtrl& tree) : m_tree(tree) {}

    DROPEFFECT OnDragEnter(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point) override;
    DROPEFFECT OnDragOver(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point) override;
    void OnDragLeave(CWnd* wnd) override;
    BOOL OnDrop(CWnd* wnd, COleDataObject* data, DROPEFFECT effect, CPoint point) override;

private:
    CTreeCtrl& m_tree;
};
