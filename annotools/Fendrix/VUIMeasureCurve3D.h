// The length along a curve on a volume. On the rendering ("VR") each control point sits on the
// rendered surface under the mouse, the curve is drawn as the 2D one with a box of the length
// in patient space at every point from the second on, and the reslices follow the point being
// placed or edited. On the reslices ("MPR") only small squares mark the control points lying on
// the shown plane; once placed they can be hovered and dragged there.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "Fendrix/VUIMeasureCurve2D.h"

#include <vector>

class FENDRIX_EXPORT CVUIMeasureCurve3D : public CVUIMeasureCurve2D {
public:
    using Point = CVPoint3D<double>;
    // A control point on the shown plane: its window place there and its index.
    struct PlaneMarker {
        CVPoint3D<double> place;
        int index = 0;
    };

    CVUIMeasureCurve3D(CVUIAnnotateManager* manager, int id);
    ~CVUIMeasureCurve3D() override;

    int SetAnnotateInfo(ANNOTATE_INFO* info, int fromOtherView) override;
    int IsRemovable() override;
    CVUIAnnotate* CopyThis(int id) override;
    void GetAnnotateInfo(int& type, int& graphicType, ANNOTATE_INFO* info) override;
    void UpdateAnnotateValue() override { CalcLength(); }
    int UpdateImgData(int force) override;
    int UpdateVolData() override { return 0; }

    int Draw(CDC* dc) override;
    int Show(int show) override;
    int HitTest(POINT* point) override;
    int IsSelected() override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int DClick(unsigned int flags, CPoint point) override;
    int Select(POINT* point) override;
    int KeyDown(unsigned int key, unsigned int repeat, unsigned int flags) override;
    int Reset() override;
    int Update(CVSubject*, std::uint64_t) override { return 0; }

    const std::vector<PlaneMarker>& GetPlaneMarkers() const { return m_markers; }
    int GetMPRPoint() const { return m_mprPoint; }

protected:
    int SetParamAnnotate(int flag) override;

private:
    CString Unit() const;
    bool OnSlices() const { return Unit() == L"MPR"; }
    int CalcLength();
    int AddTextBox(int index, int recalc);
    int SyncTextBoxes();
    CSize GetTextSize(const CString& text);
    int SnapToSurface(int index);
    void SyncMPRToPoint(int index);
    void SetMPRPoint(const CVPoint3D<double>& point);
    int IsCurveToolActive() const;
    void FindPlaneMarkers();
    void ClearPlaneMarkers() { m_markers.clear(); }
    void DrawPlaneMarkers(CDC* dc, int offset);
    ANNOTATE_INFO* MakeRecordInfo();
    int EndByResult(int result);

    std::vector<PlaneMarker> m_markers;
    int m_mprPoint = -1;
};
