// A closed curve laid point by point as the outline of a segmentation region. The drawn curve
// is in view pixels; a copy in raw slice coordinates follows it through zoom, pan and slice
// changes.
#pragma once

#include "api/framework/VCurve.h"
#include "api/host/CorbantExport.h"
#include "api/render2d/VBasicSegTemplate.h"
#include "api/render2d/VUICurve.h"

#include <cstdint>
#include <mutex>

class CPtrArray;
class CVUIBasicSegmentManager;

class CORBANT_EXPORT CVUIBasicSegCurve : public CVBasicSegTemplate, public CVUICurve {
public:
    CVUIBasicSegCurve(CVUIBasicSegmentManager* component, int closed);
    CVUIBasicSegCurve(const CVUIBasicSegCurve&) = delete;
    CVUIBasicSegCurve& operator=(const CVUIBasicSegCurve&) = delete;
    ~CVUIBasicSegCurve() override = default;

    int IsDrawSelected() override { return m_hitPart; }
    int SaveToParam(int isNew) override;
    // The control points in raw coordinates: the finished curve through them; 2.
    int RestoreFromPoints(CPtrArray* points);
    void RefreshFromRaw();

    int Draw(CDC* dc) override;
    int Show(int show) override;
    int HitTest(POINT* point) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int Wheel(unsigned int, short, CPoint) override { return 0; }
    int KeyDown(unsigned int key, unsigned int repeat, unsigned int flags) override;
    int DClick(unsigned int flags, CPoint point) override;
    int IsSelected() override;
    int Select(POINT* point) override;
    int Reset() override;
    int Update(CVSubject* subject, std::uint64_t packedId) override;

    int GetEraseFlag() const { return m_erase; }
    CVCurve& GetRawCurve() { return m_raw; }

private:
    CVCurve m_raw;
    CVUIBasicSegmentManager* m_component;
    POINT m_press{0, 0};
    int m_erase = 0;
    std::mutex m_lock;
};
