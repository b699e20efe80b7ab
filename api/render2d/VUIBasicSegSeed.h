// The seed of region growing: a click places it; a drag of more than two view pixels turns it
// into a seed box. A finished seed can be dragged by its cross to another place.
#pragma once

#include "api/framework/VPoint3D.h"
#include "api/host/CorbantExport.h"
#include "api/render2d/VBasicSegTemplate.h"
#include "api/render2d/VUIComponent.h"

#include <mutex>

class CPtrArray;
class CVUIBasicSegmentManager;

class CORBANT_EXPORT CVUIBasicSegSeed : public CVBasicSegTemplate, public CVUIComponent {
public:
    enum : int { kEmpty = 0, kDrawing = 3, kMoving = 4, kFinished = 5 };

    // volume: the seed is handed on in volume coordinates (3D growing).
    CVUIBasicSegSeed(CVUIBasicSegmentManager* component, int volume);
    CVUIBasicSegSeed(const CVUIBasicSegSeed&) = delete;
    CVUIBasicSegSeed& operator=(const CVUIBasicSegSeed&) = delete;
    ~CVUIBasicSegSeed() override = default;

    int IsDrawSelected() override;
    int SaveToParam(int isNew) override;
    // At least one raw point: the seed is placed there, finished; 2, else 0.
    int RestoreFromPoints(CPtrArray* points);
    int SetSeedPoint(double x, double y, double z);
    void SetSeedShape(int type) { SetDrawType(type); }

    int Draw(CDC* dc) override;
    int Show(int show) override;
    int HitTest(POINT* point) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int IsSelected() override;
    int UnSelectAll() override;
    int Enable(int enable) override;
    int Reset() override;

    int GetState() const { return m_state; }
    int GetEraseFlag() const { return m_erase; }
    CVPoint3D<double> GetFirstPoint() const { return m_first; }
    CVPoint3D<double> GetSecondPoint() const { return m_second; }

private:
    CVPoint3D<double> ToRaw(const POINT* point) const;
    void DrawCross(CDC* dc, CVPoint3D<double> raw, COLORREF colour, int style);

    CVUIBasicSegmentManager* m_component;
    CVPoint3D<double> m_first{0, 0, 0};
    CVPoint3D<double> m_second{0, 0, 0};
    int m_lastMouse[2] = {0, 0};
    int m_hit = 0;
    int m_dragging = 0;
    int m_state = kEmpty;
    int m_volume = 0;
    int m_erase = 0;
    int m_show = 1;
    int m_enable = 1;
    COLORREF m_normalColour = 0xFFFFFF;
    COLORREF m_selectedColour = 0xFF50FF;
    std::mutex m_lock;
};
