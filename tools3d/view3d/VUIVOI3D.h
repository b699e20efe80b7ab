// The volume of interest over a 3D view: a slab between two planes, or one cut plane, clipped to
// the crop box and drawn as its outline with a rotation centre. Drags move, turn, thicken or
// centre it, the wheel and Ctrl+arrows step it; every change goes to the view's crop parameter,
// which the renderer reads. As a batch tool it steps the VOI through a parallel or rotating
// series and prepares one compass scout per rotating image.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "api/framework/VVect4D.h"
#include "api/render2d/VUIBatch.h"
#include "api/render2d/VUIComponent.h"
#include "base/Types.h"

#include <cstdint>

class CVCoordinateConverter;
class CVMatrix4D;
class CVParameter;
class CVPlane;
class CVView;
class CWnd;

class GORVANE_EXPORT CVUIVOI3D : public CVUIComponent, public CVUIBatch {
public:
    static const double S_VOI_SENSITIVITY;
    static constexpr int kMaxOutline = 20;
    static constexpr int kMaxFront = 12;

    CVUIVOI3D();
    ~CVUIVOI3D() override;
    CVUIVOI3D(const CVUIVOI3D&) = delete;
    CVUIVOI3D& operator=(const CVUIVOI3D&) = delete;

    int Draw(CDC* dc) override;
    int Show(int show) override;
    int HitTest(POINT* point) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int Wheel(unsigned int flags, short delta, CPoint point) override;
    int KeyDown(unsigned int key, unsigned int repeat, unsigned int flags) override;
    int DClick(unsigned int flags, CPoint point) override;
    int IsSelected() override { return 0; }
    int Select(POINT*) override { return 0; }
    int UnSelectAll() override { return 0; }
    int Reset() override { return 2; }
    int Update(CVSubject* subject, std::uint64_t packedId) override;
    virtual int KeyUp(unsigned int, unsigned int, unsigned int) { return 0; }

    // The batch side.
    int SetBatchVOIInfo(int count, double value, int type) override;
    int GetBatchVOIInfo(int& count, double& value, int& type) override;
    int ProcessMake() override;
    int StopBatch() override;
    int MakeScoutImage();
    void DisplayScout(CDC* dc);
    void DrawBatchLines(CDC* dc, int index, CPoint origin);
    CPoint DrawOneOritenationLine(CDC* dc, double dx, double dy, CPoint origin);

    // What hit tests and tests read of the last drawing.
    struct Segment {
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    };
    int GetOutlineCount(int list) const { return list == 0 ? m_outlineCount[0] : m_outlineCount[1]; }
    Segment GetOutline(int list, int index) const { return m_outline[list == 0 ? 0 : 1][index]; }
    int GetFrontCount() const { return m_frontCount; }
    int GetFrontShare() const { return m_frontShare; }
    int GetCurrentOperation() const { return m_operation; }
    int GetCompassRadius() const { return m_compassRadius; }
    int GetScoutState() const { return m_nBatchState; }
    void SetScoutState(int state) { m_nBatchState = state; }
    int GetAxisFlag() const { return m_axisFlag; }
    // Operations in the component's own right, for its buttons and tests.
    int IsOnLine3(POINT point) const;
    int IsOnPlane(POINT point) const;
    int IsInside(POINT point) const;
    int MovePlane(double mm);
    int ChangeThickness(double mm);
    double CalcThickness(const CVPlane* planes);
    // The screen point of a volume point, divided by w under a perspective matrix.
    static CVVect4D Project(const CVMatrix4D& m, const CVVect4D& p);

private:
    CVView* RootView();
    CVParameter* ViewParameter();
    CWnd* ViewWindow();
    CVCoordinateConverter* GetCoordinateConverter();
    bool ReadMatrix(CVMatrix4D& m);
    // The matrix the operations work with: the viewing matrix, made affine about the centre
    // under a perspective camera.
    bool ReadOperatingMatrix(CVMatrix4D& m);
    bool ReadPlanes(CVPlane* planes);
    bool ReadCentre(CVVect4D& centre);
    // The view's active state (group, id); false without the state group.
    bool ReadState(unsigned int& group, unsigned int& id);
    static bool IsCtrl(unsigned int flags);
    int CheckVOIOnOff();
    int GetVOIType();
    int GetLineColor(COLORREF& colour);
    int DrawInterLine(CDC* dc, const CVPlane& plane, const CVVect4D* corners, const CVMatrix4D& m);
    void DrawRotateCenter(CDC* dc, const CVVect4D& centre, const CVMatrix4D& m);
    int GetCursorMode(unsigned int flags, POINT point);
    void UpdateMouseCursor(int operation);
    void SetBatchCursor(unsigned short cursor);
    int DoAction(int operation, int x, int y);
    int DoMove(int x, int y);
    int DoRotate(int x, int y);
    int DoThickness(int x, int y);
    int DoCenter(int x, int y);
    // The per-plane screen steps of a Move or Thickness drag, the view's facing rule applied.
    bool PlaneSteps(int x, int y, double scale, CVMatrix4D& m, CVPlane* planes, double* steps);
    int ScoutStart(POINT point);
    int ScoutDrag(unsigned int flags, POINT point);
    int ScoutEnd();
    int SwitchScout();
    int EnableBatchTool(int on);
    int MakeBatch();
    int MovePlaneBatch(CVPlane* planes, double mm);
    int RotatePlaneBatch(CVPlane* planes, double degrees, int flag);
    // The compass and its letters, centred at origin + (w/2, h/2) of a w x h scout.
    void DrawCompass(CDC* dc, CPoint origin, const CVMatrix4D& rotation);

    int m_dragFlag = 0;
    int m_shown = 1;
    int m_centreHit = 0;
    int m_operation = 0;
    CPoint m_last;
    COLORREF m_lineColour = RGB(100, 100, 255);
    Segment m_front[kMaxFront];
    int m_frontCount = 0;
    int m_frontShare = 0;
    int m_outlineTarget = 0;
    Segment m_outline[2][kMaxOutline];
    int m_outlineCount[2] = {0, 0};
    int m_showCentre = 0;
    int m_centreDrag = 0;
    int m_compassRadius = 0;
};
