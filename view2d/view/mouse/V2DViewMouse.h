// The 2D view's mouse, wheel and keys after its components have had their turn: drags by the
// mouse-button settings, the wheel's zoom and scroll, and the double click on a cell.
#pragma once

#include "view2d/view/state/V2DViewState.h"

class CV2DViewMouse {
public:
    // A part of the view whose core this is, with the state the view's parts share.
    CV2DViewMouse(CV2DViewCore& core, CV2DViewState& state) : m_core(core), m_state(state) {}
    // The whole view of which this is a part.
    CV2DView& View() const;

    // The mouse, wheel and keys, after the view's components have had their turn.
    int StartDragging(unsigned int flags, POINT* point);
    int Dragging(unsigned int flags, POINT* point);
    int EndDragging(unsigned int flags, POINT* point);
    void CaptureLost();
    int Wheel(unsigned int flags, short delta, CPoint point);
    int DClick(unsigned int flags, CPoint point);
    int KeyDown(unsigned int key, unsigned int repeat, unsigned int flags, CPoint point);
    // The drag modes of the mouse-button settings.
    enum DragMode { kDragPan = 0, kDragZoom = 1, kDragWindowing = 2, kDragScroll = 3 };

    // Steps the view's own operations and its other parts take through this part.
    void ReleaseMonitorCineHold();

private:
    int SetCellParam(CV2DParamSet* set, UINT param, void* value, void* extra);
    int SendChangeNotice(CV2DParamSet* set, void* value, UINT target);
    int SendGeometryNotice(CV2DParamSet* set, void* value, UINT target);
    void DragCursor(unsigned int flags, DWORD tool);
    void DragLeft(CV2DParamSet* set, unsigned int flags, DWORD tool, int dx, int dy);
    void FollowCurveCursor(POINT point, DWORD tool);
    void DragByMode(CV2DParamSet* set, int mode, unsigned int flags, int dx, int dy);
    void WindowingStep(CV2DParamSet* set, unsigned int flags, int dx, int dy);
    void ScrollByRightDrag(CV2DParamSet* set, int dx, int dy);
    int RightButtonMode(DWORD tool) const;
    void CommitPan(CV2DParamSet* set);
    void CommitZoom(CV2DParamSet* set);
    void CommitWindowing(CV2DParamSet* set);
    void CommitByMode(CV2DParamSet* set, int mode, bool moved);
    void EndLeftDrag(CV2DParamSet* set, unsigned int flags, DWORD tool, CPoint point);
    void EndRightDrag(CV2DParamSet* set, DWORD tool, CPoint point);
    int WheelZoomNotice(short delta);
    int DClickCell(CV2DView& root, CV2DParamSet* set);

    CV2DViewCore& m_core;
    CV2DViewState& m_state;
};
