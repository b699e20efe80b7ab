// One colon centre-line path on a 3D or MPR view: its points in view pixels for drawing and
// hit testing, control points moved (snapping onto the lumen centre), inserted and cut, each
// edit sent at once to the colon unit. The path set creates, fills and deletes it.
#pragma once

#include "colon/VUIColonPathBase.h"

#include "Gorvane/GorvaneExport.h"
#include "api/render2d/VUICurve.h"
#include "base/CriticalSection.h"

#include <vector>

class CPen;
class CVMatrix4D;
class CVUIColonMultiPath3D;
class CVWnd;
class IVParameter;

class GORVANE_EXPORT CVUIColonCurvePath3D : public CVUICurve, public CVUIColonPathBase {
public:
    static constexpr double kSampleSpacing = 10.0;

    explicit CVUIColonCurvePath3D(CVView* view);
    ~CVUIColonCurvePath3D() override;
    CVUIColonCurvePath3D(const CVUIColonCurvePath3D&) = delete;
    CVUIColonCurvePath3D& operator=(const CVUIColonCurvePath3D&) = delete;

    int Draw(CDC* dc) override;
    int Show(int show) override;
    int HitTest(POINT* point) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int Wheel(unsigned int, short, CPoint) override { return 0; }
    int KeyDown(unsigned int, unsigned int, unsigned int) override { return 0; }
    int DClick(unsigned int flags, CPoint point) override;
    int IsSelected() override;
    int Select(POINT* point) override;
    int UnSelectAll() override;
    int Enable(int enable) override;
    int Reset() override { return 2; }
    int SetPosition(RECT* rect) override;
    int Update(CVSubject* subject, std::uint64_t packedId) override;

    void SetPathInfo(_COLON_PATH_INFO* info) override;
    CPoint GetStartPoint() override;
    CPoint GetEndPoint() override;
    int CutPath(int side, int pointIndex) override;

    int GetShow() const { return m_visible; }
    int GetCachedAction() const { return m_action; }
    void DrawBackWhiteLine(CDC* dc);

private:
    IVParameter* Params();
    CVUIColonMultiPath3D* PathSet();
    int IsValidToolAttribute();
    bool IsActive();
    void UpdateMouseCursor();
    // The root view's window; null without one.
    CVWnd* RelatedWnd();
    int ShowPointMenu(CVUIColonMultiPath3D& set, IVParameter& params, CVWnd& window, int s);
    int ShowLineMenu(CVUIColonMultiPath3D& set, CVWnd& window);
    int SetParamCurve(int index);
    int UpdateData(unsigned int triggerId);
    // The displayed curve := the record's points mapped by M, under the lock.
    void RebuildFrom(_COLON_PATH_INFO& info, const CVMatrix4D& toView);
    int CutAtSelected();
    void SendPoint(unsigned int id, const CVPoint3D<double>& volumePoint, int index);
    void DrawCurvePoints(CDC* dc, CPen& main, CPen& dotted);
    void DrawMarks(CDC* dc);
    std::vector<POINT> CurvePoints();

    CCriticalSection m_lock;
    int m_action = 12918;
};
