// A scrolling content window: its content is drawn through the paint phases into a cached
// bitmap of the client's size and shown from there. A left drag either pans the content (drag
// mode 0) or, in any other mode, draws a line or frame from its start to the mouse over the
// cached content; a right click asks for the popup menu. Points of a drag are in scrolled
// client pixels: client pixels plus the scroll position.
#pragma once

#include "pennard/PennardExport.h"

#include "base/CString.h"
#include "ui/Bitmap.h"
#include "ui/Wnd.h"

// What a drag draws while the mouse moves.
enum VYX_DRAG_SHAPE : int {
    VYX_DRAG_SHAPE_NONE = 0,
    VYX_DRAG_SHAPE_LINE = 1,
    VYX_DRAG_SHAPE_FRAME = 2,
    VYX_DRAG_SHAPE_CORNER = 4,  // a leg along the row and one along the column of the start
};

// The cursors a derived window asks for by number.
enum VYX_CURSOR_TYPE : int {
    VYX_CURSOR_HIDDEN = -1,
    VYX_CURSOR_ARROW = 0,
    VYX_CURSOR_CROSS = 4,
    VYX_CURSOR_SIZE_WE = 8,
    VYX_CURSOR_SIZE_NS = 11,
    VYX_CURSOR_SIZE_ALL = 16,
};

class PENNARD_EXPORT VyxBaseCtrl : public CWnd {
public:
    explicit VyxBaseCtrl(const wchar_t* className = L"VyxBaseCtrl");
    ~VyxBaseCtrl() override;

    // The window with this object's class name, scroll bars and a client edge-free client; a
    // top-level window without a parent.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    const CString& GetClassName() const { return m_strClassName; }

    // The content changed: the cached bitmap is drawn again and shown.
    virtual void Refresh();
    // Lays the content out for the client's size and sets the scroll bars; 0 leaves it for a
    // later call.
    virtual void RecalcLayout(int redraw);
    virtual void SetDragMode(int mode);
    int GetDragMode() const { return m_nDragMode; }
    // The whole client as it shows now.
    virtual int CaptureAll(CBitmap& bitmap);
    // Pans to keep the content point under the mouse that was under it when the drag began.
    virtual void UpdatePan(CPoint point);
    // Moves the drag's end to the point (scrolled client pixels); `finish` ends the drag.
    virtual void UpdateDrag(CPoint point, int finish);
    virtual void OnResetCursor();
    // The scroll position changed by (dx, dy) while panning.
    virtual void OnUpdatePan(POINT position, int dx, int dy);
    // The client as if no scroll bar were shown.
    virtual CRect GetMyClientRect();

    // The client pixels from (x, y), w by h, of the content as it shows; 0 for an empty or
    // outside rectangle or without a window.
    int Capture(CBitmap& bitmap, int x, int y, int width, int height);

    // The cached content's client pixels from (srcX, srcY), w by h, copied to (x, y) of the
    // context; 0 when no content is cached.
    int DrawCapturedBitmapEx(CDC* dc, int x, int y, int width, int height, int srcX, int srcY);

    CPoint GetScrollPosEx() const { return m_ptScroll; }
    // Clamped to the scroll size less the pane; the content is drawn again.
    void SetScrollPosEx(CPoint position);
    CSize GetScrollSize() const { return m_sizeScroll; }
    int GetHScrollBarHeight() const;
    int GetVScrollBarWidth() const;
    void SuppressScrollBar(int suppress) { m_bNoScrollBar = suppress != 0; }
    int IsScrollBarSuppressed() const { return m_bNoScrollBar ? 1 : 0; }
    // The client is split into columns x rows panes; the scroll range is one pane's.
    void SetPaneGrid(int columns, int rows);
    int GetPaneColumns() const { return m_nPaneColumns; }
    int GetPaneRows() const { return m_nPaneRows; }

    COLORREF GetBackColor() const { return m_crBack; }
    void SetBackColor(COLORREF color);
    // A null cursor takes the arrow.
    void SetCurrentCursor(HCURSOR cursor);
    // One of VYX_CURSOR_TYPE; -1 hides the cursor over the window, an unknown type is the arrow.
    void SetCurrentCursorType(int type);
    HCURSOR GetCurrentCursor() const { return m_hCursor; }
    void EnablePopup(int enable) { m_bPopup = enable != 0; }
    int IsPopupEnabled() const { return m_bPopup ? 1 : 0; }
    void SetDragShape(int shape) { m_nDragShape = shape; }
    int GetDragShape() const { return m_nDragShape; }
    // Width in pixels of the drag line.
    virtual void SetDragPenWidth(int width) { m_nDragPenWidth = width < 1 ? 1 : width; }
    int GetDragPenWidth() const { return m_nDragPenWidth; }

    // The drag in progress; a derived window that starts a drag itself sets the flag.
    int IsDragging() const { return m_bDragging ? 1 : 0; }
    void SetDragging(int dragging) { m_bDragging = dragging != 0; }
    int IsPanning() const { return m_bPanning ? 1 : 0; }
    CPoint GetDragStart() const { return m_ptDragStart; }
    CPoint GetDragEnd() const { return m_ptDragEnd; }
    void SetDragStart(CPoint point) { m_ptDragStart = point; }
    void SetDragEnd(CPoint point) { m_ptDragEnd = point; }

protected:
    // The scroll size of the content laid out in a client of cx by cy pixels.
    virtual CSize OnRecalcLayout(int cx, int cy);
    // The paint phases over the cached bitmap; `rect` is the shown part in scrolled client
    // pixels and the context is moved by the scroll position. Nothing is drawn beyond the
    // background when OnDrawPrepare returns 0.
    virtual BOOL OnDrawPrepare(CDC* dc, CRect rect);
    virtual void OnDrawBackground(CDC* dc, CRect rect);
    virtual void OnDraw(CDC* dc, CRect rect);
    virtual void OnDrawNothing(CDC* dc, CRect rect);
    // Painting straight into the window when no cached bitmap could be made.
    virtual void OnDrawNoneCaptured(CDC* dc, CRect rect);
    // A left button press in a drag mode: nonzero starts the drag. `hit` is HitTest's answer.
    virtual BOOL OnDragAccept(int mode, int shape, CPoint start, CPoint point, int hit);
    virtual void OnDragStarted(CPoint start);
    // May move the end and change the shape before the drag is shown again. The base keeps a
    // drag of mode 1 straight: `finishing` 1 on the start's row, 2 on its column.
    virtual void OnDragAdjust(int mode, int finishing, CPoint start, CPoint& end, int& shape);
    // The parts to show again (scrolled client pixels): where the old drag was, where the new is.
    virtual void OnDragPrepare(CPoint oldStart, CPoint oldEnd, CPoint start, CPoint end, CRect& erase,
                               CRect& draw);
    // Puts the cached content back under the drag; `scroll` is the scroll position.
    virtual void OnDragErase(CDC* dc, CRect rect, CPoint scroll);
    virtual void OnDragDraw(int shape, CDC* dc, CRect rect, CPoint start, CPoint end);
    virtual void OnDragDrawCustom(int shape, CDC* dc, CRect rect, CPoint start, CPoint end);
    virtual void OnDragFinished(CPoint start, CPoint end);
    // A right click at the client point.
    virtual void OnPopup(UINT flags, CPoint point);
    virtual int OnCaptureScreen(CBitmap& bitmap, int x, int y, int width, int height);
    // What lies under the point (scrolled client pixels); -1 nothing.
    virtual int HitTest(CPoint point);

    // Draws the content into the cached bitmap's context (moved by the scroll position).
    virtual void RenderContent(CDC* dc, CRect rect);
    // Draws the drag over the shown frame (not moved; points in scrolled client pixels).
    virtual void RenderDrag(CDC* dc, CRect rect);

    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar);
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnRButtonUp(UINT flags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    afx_msg void OnCaptureChanged(CWnd* wnd);
    DECLARE_MESSAGE_MAP()

private:
    // The cached bitmap at the client's size, drawn when stale; false when none can be made.
    bool EnsureCache(CDC* reference, CSize size);
    void ScrollByCode(int bar, UINT code, UINT position);
    void ApplyScrollBars();
    CSize PaneSize() const;
    void InvalidateScrolled(const CRect& scrolled);

    CString m_strClassName;
    CBitmap m_bmpCache;
    CSize m_sizeCache{0, 0};
    bool m_bCacheStale = true;
    CPoint m_ptScroll{0, 0};
    CSize m_sizeScroll{0, 0};
    CSize m_sizeView{0, 0};  // the client less the shown scroll bars
    bool m_bNoScrollBar = false;
    bool m_bHorzShown = false;
    bool m_bVertShown = false;
    bool m_bInLayout = false;
    int m_nPaneColumns = 1;
    int m_nPaneRows = 1;
    COLORREF m_crBack = RGB(128, 128, 128);
    HCURSOR m_hCursor = nullptr;
    bool m_bCursorHidden = false;
    bool m_bPopup = false;
    int m_nDragMode = 0;
    int m_nDragShape = VYX_DRAG_SHAPE_LINE;
    int m_nDragPenWidth = 1;
    bool m_bDragging = false;
    bool m_bPanning = false;
    CPoint m_ptDragStart{0, 0};
    CPoint m_ptDragEnd{0, 0};
    CPoint m_ptPanStart{0, 0};
    CPoint m_ptPanScroll{0, 0};
};
