// The torsiometer of a 2D view: segments, a marked point and a hit box drawn green, or pink
// while the pointer is over the box. It is filled by whoever completes the tool, reacts only
// once active and is never stored.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "api/render2d/VUIAnnotate.h"
#include "api/render2d/VUIComponent.h"

#include <mutex>
#include <vector>

class CVUIAnnotateManager;

class FENDRIX_EXPORT CVUIMeasureTorsiometer : public CVUIAnnotate, public CVUIComponent {
public:
    using Point = CVPoint3D<double>;
    static constexpr int kActive = 2;
    static constexpr COLORREF kColour = 65280;
    static constexpr COLORREF kHotColour = 0xff50ff;

    CVUIMeasureTorsiometer(CVUIAnnotateManager* manager, int id);
    ~CVUIMeasureTorsiometer() override;

    // Segment ends taken in pairs, the marked point and the hit box; active: reacts and draws.
    void SetFigure(const std::vector<Point>& points, const Point& marked, const Point& boxMin, const Point& boxMax);
    void SetActive(int active) { m_state = active != 0 ? kActive : 0; }
    int GetState() const { return m_state; }
    int GetHit() const { return m_hit; }

    // Annotation side: nothing is loaded, stored, copied or moved.
    int SetAnnotateInfo(ANNOTATE_INFO*, int) override { return 0; }
    int IsRemovable() override { return 0; }
    int SetMultiSelected(int flag) override;
    void GetAnnotateInfo(int&, int&, ANNOTATE_INFO*) override {}
    int SetParamAnnotate(int) override { return -1; }

    // Component side.
    int Draw(CDC* dc) override;
    int HitTest(POINT* point) override;
    int StartDragging(unsigned int, POINT*) override { return 0; }
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int IsSelected() override { return 0; }
    int Select(POINT*) override { return m_hit != 0 ? 2 : 0; }
    int UnSelectAll() override { return 0; }
    int Reset() override;
    int Update(CVSubject* subject, std::uint64_t packedId) override;

private:
    CVUIAnnotateManager* m_manager;
    int m_hit = 0;
    int m_state = 0;
    std::vector<Point> m_points;
    Point m_marked{0, 0, 0};
    Point m_boxMin{0, 0, 0};
    Point m_boxMax{0, 0, 0};
    std::mutex m_lock;
};
