// The 2D view's cells: their child views and rectangles, the page indicator, the capture of a
// cell's picture and the lookups of the data, parameter and window a cell belongs to.
#pragma once

#include "view2d/view/state/V2DViewState.h"

class CV2DViewGeometry {
public:
    // A part of the view whose core this is, with the state the view's parts share.
    CV2DViewGeometry(CV2DViewCore& core, CV2DViewState& state) : m_core(core), m_state(state) {}
    // The whole view of which this is a part.
    CV2DView& View() const;

    int ReDrawView(int index);
    int ProcessCommandUI(CCmdUI* cmdUI) { return UpdateCommandState(cmdUI); }
    // Enables the host's entries 102, 103, 110 and 111; 2, or 0 without the data unit.
    int UpdateCommandState(CCmdUI* cmdUI);
    int SetDibInfo(int pane, const _DISPLAY_INFO& info);
    // The first cell's picture is of the image at index.
    bool IsShowingImage(int index);
    CVDib* GetDib(int index);
    int GetAbsolutePostion(POINT* point);
    int ChangePalette(const void* entries, CString name);
    int RemovePalette();
    int SelectViewStatusUpdate(std::uint64_t id, IVParameter* params, int value);
    int Update(CVSubject* subject, std::uint64_t packedId);
    // Tells the root view's parameter this view's cell rectangle (10115).
    int UpdateCellSize();

    // Geometry, page indicator and captures.
    int SetPosition(RECT* rect, int flag);
    CRect CalRealViewRect(CRect rect);
    int GetPageIndicatorWidth();
    int DrawPageIndicator(CDC* dc);
    // The image alone; nothing for a hidden image without privilege 302.
    int DrawImageOnly(CDC* dc);
    // A cell whose picture is of another study than the image it now shows (its pane was just
    // given another patient's or exam's images) stays black, texts and all, until its own
    // picture comes: the new study's texts never stand over the former study's picture.
    int Draw(CDC* dc);
    int GetAreaCalculationFromPseudo(int* count, int* width, int* height, double* spacingX, double* spacingY, int mode,
                                     int lower, int upper);
    void GetSavedLayout(int& rows, int& cols) const;
    void SetLayoutFactors(int rows, int cols);
    // Tells the related parameter the view's rectangle (parameter 10115).
    void ReportPosition();
    void GetDragOrigin(int& rows, int& cols) const;
    void SetCellPair(int first, int second);

    void ResetView();
    // The toolbox's "Play Cine" (on: the pane's cine bar shown and played forward) and "Stop
    // Cine"; 0 when the pane has no bar to play.
    int PlayCine(int on);

    // The parameter set of the view's relation (the unit's when no relation manager answers).
    CV2DParamSet* GetRelatedParamSet();
    // The pane's tool window, null without one.
    CWnd* GetRelatedToolWindow();
    // The data unit of the view's relation (the parameter set's when none answers); null without.
    CVDataUnit* GetRelatedDataUnit();
    // The index of the image this cell shows: the page start plus the cell's place.
    int GetCellImageIndex();
    // The frame record image index shows (its frame in frame mode); null without one.
    CVDataFrameInfo* GetImageFrame(int index);
    CVWnd* GetPaneWindow() { return PaneWindow(); }
    // The notice that carries a change of the image's zoom or pan: to every image of the series
    // while "Apply All" is on (or the cine control shows), so that a zoom holds while the series
    // is paged; to the selected images alone with "Apply All" off.
    UINT GeometryNotice() const;
    void HideView();
    void StopCineControl();
    // The tool window's cine button shows or hides the control.
    void ShowCineControl(int show, int mode);
    void RefreshCine();
    bool IsMaximized() const { return m_state.m_bMaximized != 0; }
    void GetCellPair(int& first, int& second) const;

    // Steps the view's own operations and its other parts take through this part.
    int CellImageIndex(CV2DParamSet* set);
    // The root's layout switched between one cell and the saved layout, the tool window told.
    void SwitchMaximized(CV2DView& root, int savedRows, int savedCols, int pageStart);
    void ReadMouseSettings(CVProperties* properties);
    // The view's window (the root's, relation manager), null without one.
    CVWnd* PaneWindow();
    IVEngine* Renderer();
    int LayoutCommon(int rows, int cols, int flag, bool traced);
    void CreateChildViews();
    void InvalidateLeaves();
    int PerPage(CV2DParamSet* set);
    int PageStart(CV2DParamSet* set);
    int CellRectParam(CV2DParamSet* set, int width, int height, int rows, int cols, int index);
    void CreateComponents();
    int IsImageShowable();
    int RenderCapture(WORD kind, bool navigation, CVDib* out);

private:
    float PaneRatio();
    // The Study Instance UID of the image this cell shows now; empty without one.
    CString ShownStudyUID();
    CRect SingleCellRect(const CRect& position);
    void DrawOutlinedNumber(CDC* dc, int number, CRect text, int unit);

    CV2DViewCore& m_core;
    CV2DViewState& m_state;
};
