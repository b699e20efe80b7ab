// A brush stroke painted into (or, started without the left button, erased from) the current
// object; the stroke is kept in view pixels while it is drawn and finished for good on release.
#pragma once

#include "api/host/CorbantExport.h"
#include "api/render2d/VBasicSegTemplate.h"
#include "api/render2d/VUIComponent.h"
#include "base/PtrArray.h"

#include <mutex>

class CVUIBasicSegmentManager;

class CORBANT_EXPORT CVUIBasicSegBrush : public CVBasicSegTemplate, public CVUIComponent {
public:
    enum : int { kEmpty = 0, kDrawing = 3, kFinished = 4 };

    // width: the brush width in view pixels.
    CVUIBasicSegBrush(CVUIBasicSegmentManager* component, int width);
    CVUIBasicSegBrush(const CVUIBasicSegBrush&) = delete;
    CVUIBasicSegBrush& operator=(const CVUIBasicSegBrush&) = delete;
    ~CVUIBasicSegBrush() override;

    int IsDrawSelected() override { return 0; }
    int SaveToParam(int isNew) override;

    int Draw(CDC* dc) override;
    int Show(int show) override;
    int HitTest(POINT*) override { return 0; }
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int IsSelected() override { return 0; }
    int UnSelectAll() override { return 0; }
    int Enable(int enable) override;
    int Reset() override;

    int GetState() const { return m_state; }
    int GetEraseFlag() const { return m_erase; }
    int GetPointCount() const { return static_cast<int>(m_points.GetSize()); }

private:
    void AddStrokePoint(const POINT& point);
    void FreeStroke();

    CVUIBasicSegmentManager* m_component;
    CPtrArray m_points;
    int m_lastMouse[2] = {-1, -1};
    int m_result = 0;
    int m_state = kEmpty;
    int m_erase = 0;
    int m_width;
    int m_show = 1;
    std::mutex m_lock;
};
