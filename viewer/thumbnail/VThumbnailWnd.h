// The window of a thumbnail view: paints the view through a kept back buffer, orients the
// view's grid to its own shape on every size change, and holds the list control whose image
// list carries the thumbnails being dragged (control 2003).
#pragma once

#include "api/render2d/VWnd.h"
#include "viewer/module/HalvexExport.h"

#include <memory>

class CBitmap;
class CVDataInstanceInfo;
class CVDataSeriesInfo;
class CImageList;
class CListCtrl;

class HALVEX_EXPORT CVThumbnailWnd : public CVWnd {
public:
    static constexpr UINT kDragListId = 2003;
    // Sent to the dialog that embeds the bar when a press on a thumbnail is let go: the pressed
    // cell in wParam, the release point on the screen in lParam (x low, y high).
    static constexpr UINT kEmbeddedRelease = WM_APP + 3024;

    CVThumbnailWnd();
    ~CVThumbnailWnd() override;

    int DrawWindow(int index, CRect rect) override;
    // The window's rectangle in its own client coordinates.
    virtual CRect GetWindowRectInClient();
    void SetOwnerBar(CWnd* bar) { m_bar = bar; }
    CWnd* GetOwnerBar() const { return m_bar; }
    CListCtrl* GetDragList() const { return m_dragList.get(); }

    // What the thumbnail bar asks: the thumbnails it opened (a negative count is 0; setting it
    // starts at the first), the set's first index, paging by one thumbnail and the series
    // scrolled to the front.
    void SetThumbnailCount(int count);
    int GetThumbnailCount() const { return m_count; }
    int GetFirstIndex();
    // forward 1: whether PageForward would move; 0: PageBack.
    int CanPage(int forward);
    void PageBack();
    void PageForward();
    void SelectSeries(CString seriesUID);
    // Opens the instance of thumbnail number + first index on the monitor under the window.
    int OpenThumbnailInstance(int number);
    // Frees the drawing buffers and the drag list, blanks every cell, forgets the count.
    void Reset();
    // The cell under a point of the window, -1 outside the cells.
    int CellAt(CPoint point);
    // The thumbnail under the last right-click: its index, -1 outside the thumbnails; the
    // study's series of that index and the data unit's image record (null without them).
    int GetIndexAtClickPoint();
    CVDataSeriesInfo* GetSeriesAtClickPoint();
    CVDataInstanceInfo* GetInstanceAtClickPoint();
    int IsDragging() const { return m_dragging; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnDestroy();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnMouseLeave();
    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<CImageList> m_dragImages;
    std::unique_ptr<CListCtrl> m_dragList;
    CWnd* m_bar = nullptr;

private:
    void ScrollBy(int delta);
    int PageCells();
    void OpenAtPressedCell();
    // The monitor whose frame holds the bar (the one under the window's centre).
    int OwnMonitor();
    // Left drags out of the bar: the drag picture follows the cursor 30 pixels to its left.
    void DragPressedCell();
    bool BeginDragImage(CPoint screen);
    // The drag picture of the pressed cell: its thumbnail as a 32-bit bitmap; false without one.
    bool MakeDragBitmap(CBitmap& bitmap);
    // Ends a running drag; the key the drop places (the dimension or the series), empty without.
    CString EndDragItem();
    void DropAt(CPoint screen, const CString& key);
    // The page strip: the page under a point shown; false when the point is on no page.
    bool ShowPageAt(CPoint point);
    bool OnPageStrip(CPoint point);

    int m_pageDrag = 0;
    int m_pressed = 0;
    int m_dragging = 0;
    int m_pressedCell = -1;
    int m_count = 0;
    int m_currentIndex = 0;
    CPoint m_rightClick;
};
