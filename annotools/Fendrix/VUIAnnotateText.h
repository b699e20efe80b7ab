// A text object of a presentation state (record kind 20): its text in its bounding box with the
// box's justification, and an arrow from the box to the anchor point when the state shows one.
// Made only from a record; it can be selected and removed, and hands its record back unchanged.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "api/annotation/AnnotateRecords.h"
#include "api/render2d/VUIAnnotate.h"
#include "api/render2d/VUIComponent.h"

#include <mutex>

class CVUIAnnotateManager;

class FENDRIX_EXPORT CVUIAnnotateText : public CVUIAnnotate, public CVUIComponent {
public:
    static constexpr int kNone = 0, kBox = 2;
    static constexpr int kDone = 3;

    CVUIAnnotateText(CVUIAnnotateManager* manager, int id);
    ~CVUIAnnotateText() override;

    int SetAnnotateInfo(ANNOTATE_INFO* info, int fromOtherView) override;
    int IsRemovable() override;
    int HitTestThis(CPoint point) override;
    void GetAnnotateInfo(int& type, int& graphicType, ANNOTATE_INFO* info) override;
    int UpdateImgData(int force) override;

    int Draw(CDC* dc) override;
    int Show(int show) override;
    int HitTest(POINT* point) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int IsSelected() override;
    int UnSelectAll() override;

    // Where the text is drawn, in window pixels (empty before the first draw).
    CRect ShownBox() const;

protected:
    int SetParamAnnotate(int flag) override;

private:
    ANNOTATE_INFO* MakeInfo() const;

    CVUIAnnotateManager* m_manager;
    ANNOTATE_TEXT_OBJECT m_record;  // image points
    CVPoint3D<double> m_boxTopLeft;  // window pixels
    CVPoint3D<double> m_boxBottomRight;
    CVPoint3D<double> m_anchor;
    CRect m_drawn;
    int m_hitPart = kNone;
    float m_ratio = 1.0F;
    mutable std::recursive_mutex m_lock;
};
