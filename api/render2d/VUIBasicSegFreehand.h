// A freehand line as a segmentation drawing: closed, the outline of a region; open, a fence
// that growing does not cross. The drawn line is in view pixels; a copy in raw slice
// coordinates follows it through zoom, pan and slice changes.
#pragma once

#include "api/framework/VFreehandLine.h"
#include "api/host/CorbantExport.h"
#include "api/render2d/VBasicSegTemplate.h"
#include "api/render2d/VUIFreehand.h"

#include <cstdint>
#include <mutex>

class CPtrArray;
class CVUIBasicSegmentManager;

class CORBANT_EXPORT CVUIBasicSegFreehand : public CVBasicSegTemplate, public CVUIFreehand {
public:
    // closed: the line ends on its first point; discardShort: a line of two points or fewer
    // is dropped.
    CVUIBasicSegFreehand(CVUIBasicSegmentManager* component, int closed, int discardShort);
    CVUIBasicSegFreehand(const CVUIBasicSegFreehand&) = delete;
    CVUIBasicSegFreehand& operator=(const CVUIBasicSegFreehand&) = delete;
    ~CVUIBasicSegFreehand() override = default;

    int IsDrawSelected() override { return m_hit; }
    int SaveToParam(int isNew) override;
    // At least two raw points: the finished line through them; 2, else 0.
    int RestoreFromPoints(CPtrArray* points);
    void RefreshFromRaw();

    int Draw(CDC* dc) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int IsSelected() override;
    int Select(POINT* point) override;
    int Reset() override;
    int Update(CVSubject* subject, std::uint64_t packedId) override;

    int GetEraseFlag() const { return m_erase; }
    int GetMode() const { return m_mode; }
    int GetPointCount() const { return m_line.GetNumPoint(); }
    const CVFreehandLine& GetRawLine() const { return m_raw; }

private:
    CVUIBasicSegmentManager* m_component;
    std::mutex m_lock;
    CVFreehandLine m_raw;
    POINT m_press{0, 0};
    int m_erase = 0;
};
