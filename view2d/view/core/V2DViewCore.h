// What the 2D view is as a view of the imaging library: it owns the view's parts (the shared
// state, the cells and pages, the hand-overs, the command dispatcher, the action table and the
// mouse) and answers the library's calls by handing each to the part that does the work.
#pragma once

#include "view2d/view/actions/V2DViewActions.h"
#include "view2d/view/commands/V2DViewCommands.h"
#include "view2d/view/geometry/V2DViewGeometry.h"
#include "view2d/view/mouse/V2DViewMouse.h"
#include "view2d/view/services/V2DViewServices.h"
#include "view2d/view/state/V2DViewState.h"

class CV2DViewCore : public CVView {
public:
    // The parts, each reached through the view that owns them.
    CV2DViewState& State() { return m_state; }
    CV2DViewGeometry& Geometry() { return m_geometry; }
    CV2DViewServices& Services() { return m_services; }
    CV2DViewCommands& Commands() { return m_commands; }
    CV2DViewActions& Actions() { return m_actions; }
    CV2DViewMouse& Mouse() { return m_mouse; }

    // What a test may stand in for and others ask the view: the system's privilege test, the
    // view's study and the dispatcher's operations.
    virtual int CheckViewPrivilege(int code);
    virtual CVDataStudyInfo* GetViewStudy();
    virtual int RunOperation(V2DOperation operation, int first, int second)
    {
        return m_commands.PerformOperation(operation, first, second);
    }

protected:
    // Only ever made as the base of the whole view.
    explicit CV2DViewCore(int kind);
    ~CV2DViewCore() override;

    // The imaging library's view calls, each answered by its part. They are reached through
    // the view's library interface.
    int ProcessCommand(UINT id) override;
    int BuildContextMenu() override { return 0; }
    bool IsMaximized() const override { return m_geometry.IsMaximized(); }
    CRect GetBitmapRect() override { return m_state.m_outerRect2D; }
    int ReDrawView(int index) override { return m_geometry.ReDrawView(index); }
    int ProcessCommandUI(CCmdUI* cmdUI) override { return m_geometry.ProcessCommandUI(cmdUI); }
    int SetDibInfo(int pane, const _DISPLAY_INFO& info) override { return m_geometry.SetDibInfo(pane, info); }
    bool IsShowingImage(int index) override { return m_geometry.IsShowingImage(index); }
    CVDib* GetDib(int index) override { return m_geometry.GetDib(index); }
    int GetAbsolutePostion(POINT* point) override { return m_geometry.GetAbsolutePostion(point); }
    int ChangePalette(const void* entries, CString name) override { return m_geometry.ChangePalette(entries, name); }
    int RemovePalette() override { return m_geometry.RemovePalette(); }
    int SelectViewStatusUpdate(std::uint64_t id, IVParameter* params, int value) override
    {
        return m_geometry.SelectViewStatusUpdate(id, params, value);
    }
    int Update(CVSubject* subject, std::uint64_t packedId) override { return m_geometry.Update(subject, packedId); }
    using CVView::SetPosition;
    int SetPosition(RECT* rect, int flag) override { return m_geometry.SetPosition(rect, flag); }
    CRect CalRealViewRect(CRect rect) override { return m_geometry.CalRealViewRect(rect); }
    int GetPageIndicatorWidth() override { return m_geometry.GetPageIndicatorWidth(); }
    int DrawPageIndicator(CDC* dc) override { return m_geometry.DrawPageIndicator(dc); }
    int DrawImageOnly(CDC* dc) override { return m_geometry.DrawImageOnly(dc); }
    int Draw(CDC* dc) override { return m_geometry.Draw(dc); }
    int GetAreaCalculationFromPseudo(int* count, int* width, int* height, double* spacingX, double* spacingY, int mode,
                                     int lower, int upper) override
    {
        return m_geometry.GetAreaCalculationFromPseudo(count, width, height, spacingX, spacingY, mode, lower, upper);
    }
    int StartDragging(unsigned int flags, POINT* point) override { return m_mouse.StartDragging(flags, point); }
    int Dragging(unsigned int flags, POINT* point) override { return m_mouse.Dragging(flags, point); }
    int EndDragging(unsigned int flags, POINT* point) override { return m_mouse.EndDragging(flags, point); }
    void CaptureLost() override { m_mouse.CaptureLost(); }
    int Wheel(unsigned int flags, short delta, CPoint point) override { return m_mouse.Wheel(flags, delta, point); }
    int DClick(unsigned int flags, CPoint point) override { return m_mouse.DClick(flags, point); }
    using CVView::KeyDown;
    int KeyDown(unsigned int key, unsigned int repeat, unsigned int flags, CPoint point) override
    {
        return m_mouse.KeyDown(key, repeat, flags, point);
    }

    // What else a test may stand in for: the capture of the cell as shown (its navigation
    // marks not hidden), the modal dialogs, the wait for a mask frame and the Alt key.
    virtual int GetUnscaledCaptureImage(WORD kind, CVDib* dib) { return m_geometry.RenderCapture(kind, false, dib); }
    virtual INT_PTR RunHideShowDialog(CVDlgHideShowImage& dialog);
    virtual INT_PTR RunSubtractDialog(CVDlg2DSubtract& dialog);
    // Until the frame of the image is decoded and its pixels are the image's, with the
    // windows running; Escape in the view stops it.
    virtual MaskWaitOutcome WaitForMaskFrame(int imageIndex, int frame);
    virtual bool IsAltDown();

private:
    friend class CV2DViewGeometry;
    friend class CV2DViewServices;
    friend class CV2DViewCommands;
    friend class CV2DViewActions;
    friend class CV2DViewMouse;

    // The whole view this is the base of.
    CV2DView& Whole();

    CV2DViewState m_state;
    CV2DViewGeometry m_geometry{*this, m_state};
    CV2DViewServices m_services{*this, m_state};
    CV2DViewCommands m_commands{*this, m_state};
    CV2DViewActions m_actions{*this, m_state};
    CV2DViewMouse m_mouse{*this, m_state};
};
