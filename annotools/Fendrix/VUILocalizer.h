// The localizer cursor (tool 11220): one point in the patient that every view of the study
// shows. A pick in one view stores it, in patient coordinates, with the scout manager; each
// localizer then shows it in its own view: a 2D view scrolls to the slice nearest to the point
// and draws a cross-hair, an MPR view moves its oblique centre to it, a rendering draws three
// short axes and a fly-through view a small marker.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "api/framework/VMatrix4D.h"
#include "api/framework/VPoint3D.h"
#include "api/render2d/VUIComponent.h"
#include "base/CString.h"

class CVDataUnit;

class FENDRIX_EXPORT CVUILocalizer : public CVUIComponent {
public:
    CVUILocalizer();
    ~CVUILocalizer() override;

    int Draw(CDC* dc) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int DClick(unsigned int /*flags*/, CPoint /*point*/) override { return 0; }
    int Update(CVSubject* subject, std::uint64_t packedId) override;

    int IsValidToolAttribute();
    int IsShowToolAttribute();
    void Update3DCursorProperty();
    CString GetStudyUID();
    // The point shared for this view's study and frame of reference; false without one.
    bool SharedPoint(CVPoint3D<double>* point);
    int SyncCurrentPos(POINT point);
    int SetParamCenter(CVPoint3D<double> point);
    POINT GetCurrentPos();
    CVPoint3D<double> GetVolumePoint_2D(POINT point);
    int GetViewPoint_2D(POINT* out);
    // 1 when the nearest slice is the view's first, else 0 after scrolling to it.
    int Change2DSlice(CVPoint3D<double> point);
    int Update2DCursorPos(CVPoint3D<double> point);
    int ChangeOblCenter(CVPoint3D<double> point);
    // The 3D units' picks: a view point to a point of the volume (NVS).
    CVPoint3D<double> GetVolumePoint_MPR(POINT point);
    CVPoint3D<double> GetVolumePoint_MIP(POINT point);
    // The middle of the first opaque run along the click's ray; the view-plane point when the
    // found point does not lie under the click. 0 without a volume object.
    int FindLumenCenter(POINT point, CVPoint3D<double>* out);
    CVPoint3D<double> ConvertNVS2PCS(CVPoint3D<double> point);
    CVPoint3D<double> ConvertPCS2NVS(CVPoint3D<double> point);
    void Draw3DCursor(CDC* dc, POINT at);
    static void DrawSimpleMarker(CDC* dc, POINT at);
    // The nearest slice of the data unit's volume to the point (ties keep the lower index) and
    // the point's pixel on it; -1 when there is none.
    static int NearestSlice(CVDataUnit* unit, const CVPoint3D<double>& point, int* column, int* row);

    int IsCursorVisible() const { return m_cursorVisible; }
    int GetNearestSlice() const { return m_nearestSlice; }
    int GetPixelColumn() const { return m_pixelColumn; }
    int GetPixelRow() const { return m_pixelRow; }
    int GetGrab() const { return m_grab; }
    float GetCursorSize() const { return m_cursorSize; }
    int GetCursorStyle() const { return m_cursorStyle; }
    int GetMarkerMode() const { return m_markerMode; }
    const double* GetMarkerPoint() const { return m_markerPoint; }

private:
    CString FrameOfReference();
    CString UnitName();
    void Draw2DCursor(CDC* dc, POINT at);
    // The view's matrix from NVS to its pixels (10051); false when the view gives none.
    bool ViewMatrix(CVMatrix4D* matrix);
    int PickFlyThrough(POINT point, CVPoint3D<double>* patient);
    // Whether the active monitor's unit of this view's name holds this view.
    bool OnActiveMonitor();

    int m_cursorVisible = 0;
    int m_grab = 0;
    int m_nearestSlice = -1;
    int m_pixelColumn = 0;
    int m_pixelRow = 0;
    COLORREF m_penColour = 0xC8FA;
    int m_penWidth = 2;
    int m_penStyle = 0;
    int m_markerMode = 0;
    double m_markerPoint[4] = {-1, -1, -1, -1};
    float m_cursorSize = 20.0F;
    int m_cursorStyle = 0;
};
