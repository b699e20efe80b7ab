// The thumbnails of one window: a root view with one cell view per visible cell, laid out in
// rows and columns. Each cell view carries the picture, the text and state marks and the error
// image of one thumbnail; the root view draws the cells and, over several pages, a page strip.
#pragma once

#include "api/render2d/VView.h"
#include "viewer/module/HalvexExport.h"

class CBitmap;
class CVUIDisplayImage2;
class CVThumbnailErrorImage;
class CVThumbnailUIKO;
class CVThumbnailUIOpen;

class HALVEX_EXPORT CVThumbnailView : public CVView {
public:
    static constexpr int kTopMargin = 24;
    static constexpr COLORREF kTrackColour = RGB(108, 111, 133);

    // cell: the cell number of a cell view (0 for the root). The page strip's base width is 20
    // when the toolbox's thumbnail scroll-bar option is on, which it is not before that option
    // is kept.
    explicit CVThumbnailView(int cell = 0, int pageIndicatorBase = -1);
    ~CVThumbnailView() override;

    int SetViewLayout(int rows, int columns, int flag) override;
    CSize GetViewLayout() override { return CSize(m_rows, m_columns); }
    int SetPosition(RECT* rect, int flag) override;
    int ProcessCommand(UINT) override { return 2; }
    int ProcessCommandUI(CCmdUI*) override { return 2; }
    int BuildContextMenu() override { return 2; }
    CVDib* GetDib(int index) override;
    int SetDibInfo(int cell, const _DISPLAY_INFO& info) override;
    int DrawPageIndicator(CDC* dc) override;
    int GetPageIndicatorWidth() override;
    CRect CalRealViewRect(CRect rect) override;
    int ReDrawView(int index) override;
    int DrawComponent(int index, CDC* dc) override;
    int Draw(CDC* dc) override;
    int KeyDown(unsigned int, unsigned int, unsigned int) override { return 2; }
    // The root view pages by the wheel and windows the pressed cell's thumbnail while the right
    // button drags; cell views keep the base handling.
    int Wheel(unsigned int flags, short delta, CPoint point) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    // The movie mark (movie 1) or the PDF mark on magenta as a bitmap compatible with dc.
    static bool MakeMarkBitmap(CDC* dc, int movie, CBitmap& mark);
    // The cell under a point of the root view, -1 outside its position.
    int CellAtPoint(CPoint point);

    // The cell's view, null outside the grid or on a cell view.
    CVThumbnailView* GetCellView(int cell);
    // Draws the cell as a black rectangle until its next picture.
    void SetCellBlank(int cell, int blank);
    int IsBlank() const { return m_blank; }
    int GetCellCount() const { return m_cells; }
    CRect GetThumbnailCellRect() const { return m_cellSize; }
    // The cell's rectangle in the view's coordinates.
    CRect GetCellRectInView(int cell) const;
    int GetPageIndicatorBase() const { return m_pageBase; }
    void SetPageIndicatorBase(int base) { m_pageBase = base >= 0 ? base : 0; }
    void SetTopMarginFlags(int first, int second) { m_topMarginFlag[0] = first; m_topMarginFlag[1] = second; }
    CVUIDisplayImage2* GetPicture() const { return m_picture; }
    CVThumbnailErrorImage* GetErrorImage() const { return m_errorImage; }

    // The page strip's geometry of the root view: strip, track and marker; empty without pages.
    struct PageStrip {
        CRect strip;
        CRect track;
        CRect marker;
        CRect countArea;
        int pages = 0;
    };
    PageStrip CalcPageStrip();

private:
    int DrawCell(CDC* dc);
    void DrawInstanceMark(CDC* dc, int movie);
    CVThumbnailView* RootView();
    int ThumbnailIndex();
    int FirstIndex();
    float WindowRatio();
    int WindowPressedCell(unsigned int flags, const POINT& point);

    int m_rows = 1;
    int m_columns = 1;
    int m_cells = 1;
    CRect m_cellSize;
    int m_topMarginFlag[2] = {0, 0};
    int m_topMargin = kTopMargin;
    int m_pageBase = 0;
    // Two words of the view, -1 from construction, that no operation reads.
    [[maybe_unused]] int m_slots[2] = {-1, -1};
    CVUIDisplayImage2* m_picture = nullptr;       // owned as a component
    CVThumbnailErrorImage* m_errorImage = nullptr; // owned as a component
    CVThumbnailUIKO* m_text = nullptr;             // owned as a component
    CVThumbnailUIOpen* m_state = nullptr;          // owned as a component
    int m_blank = 0;
    CPoint m_pressPoint{-1, -1};
    CPoint m_lastPoint;
};
