// Scout lines on a simple view's image: one dotted line where each plane of a source data unit
// cuts the image, the chosen plane in yellow, each over a one-pixel black shadow.
#pragma once

#include "api/framework/ScoutRecords.h"
#include "api/framework/VVect4D.h"
#include "api/render2d/VUIComponent.h"
#include "base/CString.h"
#include "viewer/module/HalvexExport.h"

#include <mutex>
#include <vector>

class CVDataFrameInfo;
class CVDataUnit;
class CVSimpleParamSet;

class HALVEX_EXPORT CVSimpleViewUIScoutLine : public CVUIComponent {
public:
    CVSimpleViewUIScoutLine();
    ~CVSimpleViewUIScoutLine() override;

    int Draw(CDC* dc) override;
    int Show(int show) override;
    int StartDragging(unsigned int, POINT*) override { return 0; }
    int Dragging(unsigned int, POINT*) override { return 0; }
    int EndDragging(unsigned int, POINT*) override { return 0; }
    int Wheel(unsigned int, short, CPoint) override { return 0; }
    int Update(CVSubject*, std::uint64_t) override { return 0; }

    int SetFrame(CVDataFrameInfo* frame);
    void SetScoutSource(CVDataUnit* unit);
    void SetCurrentIndex(int index) { m_current = index; }
    void SetAllLines(int all) { m_allLines = all; }
    int GetPlaneCount() const { return static_cast<int>(m_planes.size()); }
    int HasSource() const { return m_hasSource; }

    // 0, 1 or 2: the axis of the largest component, ties to the later axis.
    static int ClassifyNormal(const CVVect4D& normal);
    // The image's corners in patient space (C0, C1, C2, C3) and its normal; false without a set.
    bool GetImageCorners(CVVect4D* corners, CVVect4D& normal);
    // Column and row of a patient point on the image.
    bool PatientToPixel(const CVVect4D& point, double& column, double& row) const;
    // The two window points of a plane's line, false when the plane does not cut the image
    // or is of the image's own class.
    bool LineOf(const _SCOUT_INFO& plane, int imageClass, const CVVect4D* corners, POINT& from, POINT& to,
                bool trace);

private:
    CVSimpleParamSet* ParamSet();
    int ImageIndex(CVSimpleParamSet& set);
    void DrawCaption(CDC* dc);

    int m_visible = 0;
    int m_current = -1;
    std::vector<_SCOUT_INFO> m_planes;
    int m_hasSource = 0;
    CVVect4D m_origin;
    CVVect4D m_rowDirection;
    CVVect4D m_columnDirection;
    int m_width = 0;
    int m_height = 0;
    double m_spacing[2] = {0.0, 0.0};
    std::recursive_mutex m_lock;
    CString m_frameOfReference;
    int m_allLines = 1;
};
