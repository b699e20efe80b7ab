// The root UI component of one view cell. Its children are its own components (lower
// priorities, first in the list) and, while it is split into rows x columns, one sub-view per
// cell (the view's own priority, appended). Events go to the own components or to the
// sub-view under the point, translated into that cell. Subclasses draw the image.
#pragma once

#include "api/framework/IVObserver.h"
#include "api/framework/IVRelationEntity.h"
#include "api/host/CorbantExport.h"
#include "api/render2d/VUIComponent.h"
#include "base/CString.h"
#include "base/CriticalSection.h"

#include <cstdint>
#include <memory>

class CCmdUI;
class CPtrArray;
class CVDib;
class CVFunctionUnit;
class CVPresetInfoOfSorvith;
class CVUIBatch;
class CVViewingPreset;
class CWnd;
class IVParameter;

// A rendered bitmap and its placement in the pane.
struct CORBANT_EXPORT _DISPLAY_INFO {
    CVDib* dib = nullptr;
    int width = 0;
    int height = 0;
    int panX = 0;
    int panY = 0;
    double zoom = 0.0;
    double spacingX = 0.0;
    double spacingY = 0.0;
    // Where the whole image's top-left lands in the view, by the view parameter's mapping (the
    // one the mouse is mapped back by); without it the picture is centred in its cell and panned.
    bool placed = false;
    int originX = 0;
    int originY = 0;
    // The origin is the bitmap's own top-left, exact to the mapping: it is drawn there, cut at
    // the cell's edges, rather than held inside the cell.
    bool bitmapCorner = false;
    // The index of the image the picture (or its error) is of; -1 when the sender does not say.
    int image = -1;
    // The Study Instance UID of that image; empty when the sender does not say.
    CString study;
    // The owner of dib when the sender gives the bitmap away: a receiver keeps it instead of a
    // copy. Empty when dib stays the sender's.
    std::shared_ptr<CVDib> owner;
};

class CORBANT_EXPORT CVView : public IVRelationEntity, public CVUIComponent, public IVObserver {
public:
    static constexpr unsigned int kPointerTool = 10101;

    // componentId is the cell index of a sub-view.
    explicit CVView(int componentId = 0);
    ~CVView() override;
    CVView(const CVView&) = delete;
    CVView& operator=(const CVView&) = delete;

    using CVUIComponent::KeyDown;
    using CVUIComponent::SetPosition;

    // Primary table.
    virtual int SetPosition(RECT* rect, int flag);
    virtual int KeyDown(unsigned int key, unsigned int repeat, unsigned int flags, CPoint point);
    virtual int DrawComponent(int index, CDC* dc);
    // Asks the root's view windows to redraw a cell (-1: everything); 0 for a cell index of
    // rows x columns or more.
    virtual int ReDrawView(int index);
    // -1 when rows and columns are the current ones (the sub-views stay).
    virtual int SetViewLayout(int rows, int columns, int reserved);
    virtual CSize GetViewLayout() { return CSize(m_rows, m_columns); }
    virtual int RemoveAllView();
    virtual int EnableSiblingUI(int flag);
    virtual int ProcessCommand(UINT id) = 0;
    virtual int ProcessCommandUI(CCmdUI* cmdUI) = 0;
    virtual int BuildContextMenu() = 0;
    virtual CRect GetBitmapRect() { return m_position; }
    // The current tool (info word of state 1 of the root's state-variable group), 0 without a
    // group; the value word goes to group when given.
    virtual DWORD GetToolAttribute(DWORD* group = nullptr);
    virtual int StartBatchMode() { return 0; }
    virtual CVViewingPreset* CreateViewingPreset() { return nullptr; }
    virtual int ApplyViewingPreset(CVViewingPreset* preset) { (void)preset; return 2; }
    virtual int SaveViewingPreset(CVViewingPreset* preset) { (void)preset; return 2; }
    virtual int DeleteViewingPreset(CVViewingPreset* preset) { (void)preset; return 2; }
    virtual int ListViewingPreset(CPtrArray* presets) { (void)presets; return -1; }
    virtual CVViewingPreset* ConvertViewingPreset(CVPresetInfoOfSorvith* info, CVDib* dib)
    {
        (void)info;
        (void)dib;
        return nullptr;
    }
    virtual int ChangePalette(const void* entries, CString name) { (void)entries; (void)name; return 0; }
    virtual int GetAreaCalculationFromPseudo(int* a, int* b, int* c, double* d, double* e, int f, int g, int h)
    {
        (void)a; (void)b; (void)c; (void)d; (void)e; (void)f; (void)g; (void)h;
        return 0;
    }
    virtual int RemovePalette() { return 0; }
    virtual int SendPrintObject(void* first, void* second) { (void)first; (void)second; return 0; }
    virtual int GetAbsolutePostion(POINT* point) { (void)point; return 0; }
    virtual CVDib* GetDib(int index) { (void)index; return nullptr; }
    virtual int GetCaptureImage(WORD kind, CVDib* dib) { (void)kind; (void)dib; return 0; }
    virtual int SetSyncAllFlag(int flag) { (void)flag; return 2; }
    // The renderer's bitmap for a pane (the view copies what it keeps); UI thread.
    virtual int SetDibInfo(int pane, const _DISPLAY_INFO& info) { (void)pane; (void)info; return 2; }
    // Whether what the view draws (and so captures) is the picture of the image at index: a
    // renderer hands it over some time after a step. A view that draws its state at once says yes.
    virtual bool IsShowingImage(int index) { (void)index; return true; }
    // (row, column) of a cell index.
    virtual CSize GetLayoutPos(int index);
    virtual int GetComponentIDFromLayout(int column, int row);
    virtual int GetComponentIDFromLayout(CSize rowColumn) { return GetComponentIDFromLayout(rowColumn.cy, rowColumn.cx); }
    virtual int GetComponentIDFromPoint(POINT* point);
    virtual int GetComponentIDFromPoint(CPoint point) { return GetComponentIDFromPoint(static_cast<POINT*>(&point)); }
    // Writes the negation of value to the parameter; 1.
    virtual int SelectViewStatusUpdate(std::uint64_t id, IVParameter* params, int value);
    virtual int DrawPageIndicator(CDC* dc) { (void)dc; return 0; }
    virtual int GetPageIndicatorWidth() { return 0; }
    virtual CRect CalRealViewRect(CRect rect) { (void)rect; return m_position; }
    virtual bool IsMaximized() const { return false; }
    virtual CString GetStateName() { return m_stateName; }
    virtual void SetParentFU(CVFunctionUnit* unit) { m_parentFU = unit; }
    // The name of the function unit that owns the view, empty without one.
    virtual void GetFUName(CString& name);

    // IVUI side.
    int Draw(CDC* dc) override;
    int HitTest(POINT* point) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int Wheel(unsigned int flags, short delta, CPoint point) override;
    int DClick(unsigned int flags, CPoint point) override;
    int Select(POINT* point) override;
    int Leave() override;
    // Its window lost the mouse to another window during a drag, so no release follows.
    virtual void CaptureLost() {}
    int Reset() override;
    int Refresh() override { return 0; }
    int WheelDown(unsigned int flags, CPoint point) override;
    int Hide() override;
    // Also the observer's update: under the view's lock.
    int Update(CVSubject* subject, std::uint64_t packedId) override;

    // The cursor of a tool (group, tool) on the root view's window; 1 after a change.
    int ChangeCursor(UINT group, UINT tool);
    // The cine bar in a strip at the top of the view: shown or hidden (the view shortened or
    // lengthened by the strip), made anew, resynchronised, and its MPR save; 2, or 0 without a
    // view window.
    virtual int PrepareCineControl(int show, int mode);
    virtual int ShowCineControl(int mode);
    virtual int RefreshCineControl(int mode = 1);
    // Stops the in-view cine of every cell below this view (the pane's own play takes over or
    // stops); the number stopped.
    int StopCellCines();
    virtual int SaveCineImage();
    // The batch bar of the batch component: the commands 45009 to 45020 show (odd) or hide it.
    virtual int PrepareBatchControl(CVUIBatch* batch, UINT command);
    virtual int UpdateBatchValue();
    // Types 1 image only, 2 image set, 3 as shown, 4 monitor, 5 all screens.
    virtual int Copy2ClipBoard(int type);
    virtual int DrawImageOnly(CDC* dc);
    virtual int DrawAsShown(CDC* dc);
    virtual int CopyRegion2ClipBoard(CRect rect);
    int ActionCopyToClipboardImageOnly(UINT action, int argument);
    int ActionCopyToClipboardImageSet(UINT action, int argument);
    int ActionCopyToClipboardAsShown(UINT action, int argument);
    int ActionCopyToClipboardMonitor(UINT action, int argument);
    int ActionCopyToClipboardAllScreen(UINT action, int argument);
    // Selects the region-copy tool (state 10200 becomes 10237); 2.
    int ActionCopyToClipboardRegion(UINT action, int argument);
    CWnd* GetWndCineControl() const { return m_cineBar.get(); }

    // The cursor flag lives in the root view.
    void SetCursorFlag(int flag);
    int GetCursorFlag();
    CVFunctionUnit* GetParentFU() const { return m_parentFU; }
    void SetStateName(const CString& name) { m_stateName = name; }
    int GetColumnCount() const { return m_columns; }
    int GetChildViewCount() const { return m_cellCount; }
    CRect GetCellRect() const { return m_cellRect; }
    CRect GetOuterRect() const { return m_outerRect; }
    int GetFUIndex() const { return m_fuIndex; }
    void SetFUIndex(int index) { m_fuIndex = index; }
    int IsShowBatchControl() const { return m_batchShown; }
    int IsShowCineControl() const { return m_cineShown; }
    int GetCineFlag() const { return m_cineShown; }
    int GetCinePlayStatus() const { return m_cinePlayStatus; }
    void SetCinePlayStatus(int status) { m_cinePlayStatus = status; }
    int GetCaptureFlag() const { return m_captureFlag; }
    void SetCaptureFlag(int flag) { m_captureFlag = flag; }
    int GetSyncAllFlag() const { return m_syncAllFlag; }
    int GetBatchMode() const { return m_batchMode; }
    void SetBatchMode(int mode) { m_batchMode = mode; }
    int GetCineFrameIndex() const { return m_cineFrameIndex; }
    int GetPopupComponentID() const { return m_popupComponentId; }
    void SetPopupComponentID(int id) { m_popupComponentId = id; }
    int GetCineSpace() const { return m_cineSpace; }
    int GetBatchSpace() const { return m_batchSpace; }
    int GetMonitorCount() const { return m_monitorCount; }
    void SetMonitorCount(int count) { m_monitorCount = count; }
    CWnd* GetWndBatchControl() const { return m_batchBar.get(); }
    CVUIBatch* GetUIBatch() const { return m_uiBatch; }
    CPoint GetDragStartPoint() const { return m_dragStart; }
    // A view that handles its own drags keeps the point each drag step starts from.
    void SetDragStartPoint(CPoint point) { m_dragStart = point; }
    int GetCapturedCell() const { return m_capturedCell; }

protected:
    // The sub-view of a cell, null when there is none.
    CVView* GetSubView(int cell);
    int GetSubViewStart();
    bool IsRoot() { return GetParent() == nullptr; }
    bool IsBarShown() const { return m_cineShown != 0 || m_batchShown != 0; }
    // The view's parameter set (relation manager, index 0).
    IVParameter* GetParameterSet();
    // Reads an int parameter; -1 on a failed read or without a parameter set.
    int ReadParam(unsigned int id, int index, int* value);
    int WriteParam(unsigned int id, int index, int value);
    // A view whose one cell lies inside a border keeps that cell, not its whole position.
    void SetCellRect(const CRect& cell) { m_cellRect = cell; }

    int m_suppressDraw = 0;
    int m_cineShown = 0;
    int m_batchShown = 0;
    int m_cineFrameIndex = 0;
    int m_syncAllFlag = 0;
    CString m_fuName;
    CString m_stateName;
    std::unique_ptr<CWnd> m_cineBar;
    std::unique_ptr<CWnd> m_batchBar;
    CVUIBatch* m_uiBatch = nullptr;

private:
    // Moves point into its cell; the cell index (or -1 outside the grid).
    int TranslateIntoCell(POINT& point);
    // Where a cell is drawn in the view; the one placement of drawing and of the mouse.
    POINT CellOrigin(int cell);
    bool GridSlotAt(POINT point, int& column, int& row) const;
    using ComponentOp = int (*)(CVUIComponent&, POINT*, void*);
    // Offers an event to the view's own components in order until one takes it (2 or more);
    // handled is set when any of them asks for a redraw.
    int OfferToComponents(POINT* local, ComponentOp op, void* context, bool& handled);
    // The same, redrawing the root view when a component asked for it.
    int RouteOwnAt(POINT* local, ComponentOp op, void* context);
    // The same at a point of the view, moved below the cine bar.
    int RouteOwn(POINT* point, ComponentOp op, void* context);
    bool RedrawsAfter(int result) const { return result == 1 || result == 2 || result > 3; }
    int MultiStartDragging(unsigned int flags, POINT* point);
    int MultiDragging(unsigned int flags, POINT* point);

    int m_rows = 1;
    int m_columns = 1;
    int m_cellCount = 1;
    CRect m_cellRect;
    CRect m_outerRect;
    int m_capturedCell = -1;
    int m_hoverCell = -1;
    int m_fuIndex = 0;
    int m_cinePlayStatus = 0;
    int m_captureFlag = 0;
    int m_batchMode = 0;
    int m_cursorFlag = 0;
    CPoint m_dragStart;
    int m_popupComponentId = 0;
    CVFunctionUnit* m_parentFU = nullptr;
    CCriticalSection m_lock;
    int m_cineSpace = 24;
    int m_batchSpace = 24;
    int m_monitorCount = 1;
};
