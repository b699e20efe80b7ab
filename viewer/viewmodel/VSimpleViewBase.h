// What the simple view and the fusion view share: the cells (one, or child views in a grid),
// the bitmap each cell shows over black, the movie symbol, and mouse drags turned into zoom,
// pan and window steps of the view's parameter set.
#pragma once

#include "api/render2d/VView.h"
#include "viewer/module/HalvexExport.h"

#include <cstdint>

class CV2DUIDisplayImage;
class CVUIConfidentialImage;
class CVUIErrorImage;
class IVParameter;

class HALVEX_EXPORT CVSimpleViewBase : public CVView {
public:
    enum MouseMode : int { kModeNone = 0, kModeZoom = 1, kModePan = 2, kModeWindow = 3 };

    explicit CVSimpleViewBase(int index);
    ~CVSimpleViewBase() override;

    int SetViewLayout(int rows, int columns, int flag) override;
    int SetPosition(RECT* rect) override;
    int SetPosition(RECT* rect, int flag) override;
    int SetDibInfo(int cell, const _DISPLAY_INFO& info) override;
    int Draw(CDC* dc) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int Wheel(unsigned int flags, short delta, CPoint point) override;
    int ProcessCommand(UINT) override { return 2; }
    int ProcessCommandUI(CCmdUI*) override { return 2; }
    int BuildContextMenu() override { return 2; }

    int ClearImage(int cell);
    int SetViewOption(int mode);
    int GetViewOption() const { return m_mode; }
    void SetMovieFlag(int movie) { m_movie = movie; }
    int GetMovieFlag() const { return m_movie; }
    int IsBlank() const { return m_blank; }
    // The cell view at a cell, null with one cell.
    CVSimpleViewBase* GetCellView(int cell);
    CRect GetCellRectangle() const { return m_cells; }
    CV2DUIDisplayImage* GetDisplayImage() const { return m_display; }
    CVUIConfidentialImage* GetConfidentialImage() const { return m_confidential; }

    // zoom step of a vertical drag of v pixels
    static int ZoomStep(int v);
    // The view's parameter set, null outside a relation.
    IVParameter* ParamSet();
    // The set's first shown component plus this cell's index.
    int ParamIndex();
    // Sends a "2D" id for this cell's parameter.
    int SendToSet(unsigned int id, void* data, void* extra);

protected:
    virtual CVSimpleViewBase* MakeCell(int index) = 0;
    // The cursor of window mode with the left button; false to keep the cursor.
    virtual bool ShowsWindowCursor() { return true; }
    // The components in drawing order from the top; called by the derived constructor.
    void AddMarks(CVUIComponent* const* topFirst, int count);
    void SendWindowChange(int dx, int dy);
    int CellCount() const { return m_rowsShown * m_columnsShown; }

    CPoint m_last = CPoint(-1, -1);
    int m_blank = 0;
    int m_mode = kModeNone;
    CV2DUIDisplayImage* m_display = nullptr;
    CVUIErrorImage* m_error = nullptr;
    CVUIConfidentialImage* m_confidential = nullptr;
    int m_movie = 0;

private:
    int DrawCells(CDC* dc);
    void DrawMovie(CDC* dc);
    int m_rowsShown = 1;
    int m_columnsShown = 1;
    CRect m_cells;
};
