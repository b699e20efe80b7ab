// A polyline of a presentation state (record kind 19, graphic type 2): the vertices live in
// image points in the record and in window pixels while shown. It is made only from a record
// (loading or applying a state); it can be selected and removed, and hands its record back
// unchanged so a state saved again keeps it.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "api/render2d/VUIAnnotate.h"
#include "api/render2d/VUIComponent.h"

#include <mutex>
#include <vector>

class CVUIAnnotateManager;

class FENDRIX_EXPORT CVUIAnnotatePolyline : public CVUIAnnotate, public CVUIComponent {
public:
    static constexpr int kNone = 0, kLine = 4;
    static constexpr int kDone = 3;

    CVUIAnnotatePolyline(CVUIAnnotateManager* manager, int id);
    ~CVUIAnnotatePolyline() override;

    int SetAnnotateInfo(ANNOTATE_INFO* info, int fromOtherView) override;
    int IsRemovable() override;
    int IsThisInRect(CRect rect) override;
    int HitTestThis(CPoint point) override;
    void GetAnnotateInfo(int& type, int& graphicType, ANNOTATE_INFO* info) override;
    int UpdateImgData(int force) override;

    int Draw(CDC* dc) override;
    int Show(int show) override;
    int HitTest(POINT* point) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int IsSelected() override;
    int UnSelectAll() override;

    // The shown vertices in window pixels.
    std::vector<CVPoint3D<double>> ShownPoints() const;

protected:
    int SetParamAnnotate(int flag) override;

private:
    ANNOTATE_INFO* MakeInfo() const;

    CVUIAnnotateManager* m_manager;
    std::vector<CVPoint3D<double>> m_stored;  // image points, as the record holds them
    std::vector<CVPoint3D<double>> m_shown;   // window pixels
    int m_closed = 0;
    int m_filled = 0;
    int m_hitPart = kNone;
    float m_ratio = 1.0F;
    mutable std::recursive_mutex m_pointsLock;
};
