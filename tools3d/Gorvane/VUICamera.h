// The endoscope's camera marker on a 3D view: a dot at the camera, two rings around it and a
// thick arrow along its direction, blue while the direction points into the screen and pink
// while it points out. A left click on the outer ring flips the direction through the screen; a
// right drag from inside the ring points the camera at the place under the mouse on a sphere
// around it. Each change is written as the camera direction into the view's parameter.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "api/framework/VMatrix4D.h"
#include "api/framework/VPoint3D.h"
#include "api/framework/VVect4D.h"
#include "api/render2d/VUIComponent.h"
#include "base/CString.h"

class CVCoordinateConverter;
class CVParameter;
class CVView;

namespace gorvane {
constexpr COLORREF kCameraBlue = 0xFFB111;   // RGB(17, 177, 255)
constexpr COLORREF kCameraPink = 0xA048F9;   // RGB(249, 72, 160)
constexpr COLORREF kCameraRing = 0x00F9F9;   // RGB(249, 249, 0)
constexpr unsigned int kParamCameraDirection = 34001;
} // namespace gorvane

class GORVANE_EXPORT CVUICamera : public CVUIComponent {
public:
    CVUICamera(CString name, CVView* view, int fuIndex);
    explicit CVUICamera(CString name);
    CVUICamera(const CVUICamera& other);
    CVUICamera& operator=(const CVUICamera& other);
    ~CVUICamera() override;

    int Draw(CDC* dc) override;
    // Sets the visible and enabled flags; 2.
    int Show(int show) override;
    // 1 when the marker takes input and the point is on the outer ring.
    int HitTest(POINT* point) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int Reset() override;
    // 1 for the perspective camera's own changes, else 0: never a redraw.
    int Update(CVSubject* subject, std::uint64_t packedId) override;

    virtual void FlipCameraDirByScreen(CPoint point);
    virtual int IsPointWithinCameraCircle(CPoint point);
    virtual int EditCamDirToCrossPtWithSphere(CPoint point);
    virtual int IsPointOnCameraCircle(CPoint point);
    // The hooks of a unit's own camera.
    virtual int IsCamera_on_VisiblePlane() { return 1; }
    virtual void EditCameraPositionWoPath(CPoint point) { (void)point; }
    virtual void EditCamDirToPtImg(CPoint point) { (void)point; }

    // Reads the active tool of the root view's unit; 1 when it is one that moves the marker.
    int IsValidToolAttribute();
    // 1 and the nearer crossing of the ray with the sphere; a ray of no length meets nothing.
    static int FindCrossPtOfRaySphere(CVVect4D origin, CVVect4D direction, CVVect4D centre, int radius,
                                      CVVect4D& result);
    static void DrawCircle(CPoint centre, int radius, COLORREF colour, CDC* dc);
    // The arrow head's three corners for a line from (x0, y0) to the tip; false when the line is
    // shorter than a tenth of a pixel.
    static bool ArrowHead(CPoint from, CPoint tip, POINT corners[3]);

    // What the hosting unit sets: where the camera stands and looks (volume GCS), and whether
    // the marker is drawn.
    void SetCameraPosition(const CVPoint3D<double>& position) { m_position = position; }
    void SetCameraDirection(const CVVect4D& direction) { m_direction = direction; }
    void SetPositionSet(int set) { m_positionSet = set; }
    CVPoint3D<double> GetCameraPosition() const { return m_position; }
    CVVect4D GetCameraDirection() const { return m_direction; }
    int GetColorFlag() const { return m_colorFlag; }
    int GetRingHover() const { return m_ringHover; }
    int GetToolID() const { return m_toolId; }
    int GetSecondaryTool() const { return m_secondaryTool; }

private:
    // The parameter, the volume's converter and M = V x G2N; false when any is missing or the
    // viewing matrix puts nothing at a finite place.
    bool ScreenTransform(CVMatrix4D& m, CVParameter** parameter = nullptr, CVCoordinateConverter** converter = nullptr);
    // The camera on the screen and the outer ring's radius there.
    bool ScreenCentre(CVVect4D& centre, double& ring);
    void WriteDirection(CVParameter* parameter, CVVect4D direction);
    void AskRedraw();

    CVView* m_view = nullptr;
    int m_fuIndex = 0;
    int m_ringHover = 0;
    int m_toolId = 0;
    int m_colorFlag = 0;
    int m_inside = 0;
    CVPoint3D<double> m_position{0, 0, 0};
    CVVect4D m_direction{0, 0, 0, 0};
    int m_positionSet = 0;
    int m_secondaryTool = 0;
    CString m_name;
};
