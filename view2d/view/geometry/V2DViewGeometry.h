// The 2D view's cells: their child views and rectangles, the page indicator, the capture of a
// cell's picture and the lookups of the data, parameter and window a cell belongs to.
#pragma once

#include "view2d/view/state/V2DViewState.h"

class CV2DViewGeometry : public CV2DViewState {
public:
    using CV2DViewState::CV2DViewState;


    int ReDrawView(int index) override;
    int ProcessCommandUI(CCmdUI* cmdUI) override { return UpdateCommandState(cmdUI); }
    // Enables the host's entries 102, 103, 110 and 111; 2, or 0 without the data unit.
    int UpdateCommandState(CCmdUI* cmdUI);
    int SetDibInfo(int pane, const _DISPLAY_INFO& info) override;
    // The first cell's picture is of the image at index.
    bool IsShowingImage(int index) override;
    CVDib* GetDib(int index) override;
    int GetAbsolutePostion(POINT* point) override;
    int ChangePalette(const void* entries, CString name) override;
    int RemovePalette() override;
    int SelectViewStatusUpdate(std::uint64_t id, IVParameter* params, int value) override;
    int Update(CVSubject* subject, std::uint64_t packedId) override;
    // Tells the root view's parameter this view's cell rectangle (10115).
    int UpdateCellSize();

    // Geometry, page indicator and captures.
    using CVUIComponent::SetPosition;
    int SetPosition(RECT* rect, int flag) override;
    CRect CalRealViewRect(CRect rect) override;
    int GetPageIndicatorWidth() override;
    int DrawPageIndicator(CDC* dc) override;
    // The image alone; nothing for a hidden image without privilege 302.
    int DrawImageOnly(CDC* dc) override;
    // A cell whose picture is of another study than the image it now shows (its pane was just
    // given another patient's or exam's images) stays black, texts and all, until its own
    // picture comes: the new study's texts never stand over the former study's picture.
    int Draw(CDC* dc) override;
    // The privilege test of the system (a test may stand in for it).
    virtual int CheckViewPrivilege(int code);
    // The cell as shown for a scaled capture: its navigation marks are not hidden.
    virtual int GetUnscaledCaptureImage(WORD kind, CVDib* dib) { return RenderCapture(kind, false, dib); }
    int GetAreaCalculationFromPseudo(int* count, int* width, int* height, double* spacingX, double* spacingY, int mode,
                                     int lower, int upper) override;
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
    // The study of the view's data; null without one.
    virtual CVDataStudyInfo* GetViewStudy();
    // The pane's tool window, null without one.
    CWnd* GetRelatedToolWindow();
    // The data unit of the view's relation (the parameter set's when none answers); null without.
    CVDataUnit* GetRelatedDataUnit();
    // The index of the image this cell shows: the page start plus the cell's place.
    int GetCellImageIndex();
    // The frame record image index shows (its frame in frame mode); null without one.
    CVDataFrameInfo* GetImageFrame(int index);
    CVWnd* GetPaneWindow() { return PaneWindow(); }
    void GetCellPair(int& first, int& second) const;

protected:
    int CellImageIndex(CV2DParamSet* set);
    // The root's layout switched between one cell and the saved layout, the tool window told.
    void SwitchMaximized(CV2DView& root, int savedRows, int savedCols, int pageStart);

    void ReadMouseSettings(CVProperties* properties);
    // The view's window (the root's, relation manager), null without one.
    CVWnd* PaneWindow();
    float PaneRatio();
    IVEngine* Renderer();
    int LayoutCommon(int rows, int cols, int flag, bool traced);
    void CreateChildViews();
    void InvalidateLeaves();
    int PerPage(CV2DParamSet* set);
    int PageStart(CV2DParamSet* set);
    // The Study Instance UID of the image this cell shows now; empty without one.
    CString ShownStudyUID();
    int CellRectParam(CV2DParamSet* set, int width, int height, int rows, int cols, int index);
    void CreateComponents();
    CRect SingleCellRect(const CRect& position);
    void DrawOutlinedNumber(CDC* dc, int number, CRect text, int unit);
    int IsImageShowable();
    int RenderCapture(WORD kind, bool navigation, CVDib* out);
};
