// The window of a thumbnail view: paints the view through a kept back buffer, orients the
// view's grid to its own shape on every size change, and holds the list control whose image
// list carries the thumbnails being dragged (control 2003).
#pragma once

#include "api/render2d/VWnd.h"
#include "viewer/module/HalvexExport.h"

#include <memory>

class CImageList;
class CListCtrl;

class HALVEX_EXPORT CVThumbnailWnd : public CVWnd {
public:
    static constexpr UINT kDragListId = 2003;

    CVThumbnailWnd();
    ~CVThumbnailWnd() override;

    int DrawWindow(int index, CRect rect) override;
    // The window's rectangle in its own client coordinates.
    virtual CRect GetWindowRectInClient();
    void SetOwnerBar(CWnd* bar) { m_bar = bar; }
    CWnd* GetOwnerBar() const { return m_bar; }
    CListCtrl* GetDragList() const { return m_dragList.get(); }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<CImageList> m_dragImages;
    std::unique_ptr<CListCtrl> m_dragList;
    CWnd* m_bar = nullptr;
};
