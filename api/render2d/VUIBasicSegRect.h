// A rectangle drawn by a drag as the region a segmentation request acts in; once finished it
// is resized by its corners and sides and moved by its outline. Corners are raw slice
// coordinates, normalised to minimum and maximum when a drawing ends.
#pragma once

#include "api/framework/VPoint3D.h"
#include "api/host/CorbantExport.h"
#include "api/render2d/VBasicSegTemplate.h"
#include "api/render2d/VUIComponent.h"

#include <mutex>

class CPtrArray;
class CVUIBasicSegmentManager;

class CORBANT_EXPORT CVUIBasicSegRect : public CVBasicSegTemplate, public CVUIComponent {
public:
    enum : int { kEmpty = 0, kDrawing = 3, kEditing = 4, kFinished = 5 };

    explicit CVUIBasicSegRect(CVUIBasicSegmentManager* component);
    CVUIBasicSegRect(const CVUIBasicSegRect&) = delete;
    CVUIBasicSegRect& operator=(const CVUIBasicSegRect&) = delete;
    ~CVUIBasicSegRect() override = default;

    int IsDrawSelected() override;
    int SaveToParam(int isNew) override;
    // At least two raw points: the box of the first two, finished; 2, else 0.
    int RestoreFromPoints(CPtrArray* points);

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
    int GetHitCode() const { return m_hit; }
    int GetEraseFlag() const { return m_erase; }
    CVPoint3D<double> GetCorner(int which) const { return which == 0 ? m_base1 : m_base2; }

protected:
    // The live corners changed by the hit code for the raw point p; false when the code moves
    // nothing.
    virtual bool ApplyHit(const CVPoint3D<double>& p);
    // The shape between two view corners, and where its handles sit.
    virtual void DrawShape(CDC* dc, const POINT& a, const POINT& b);
    virtual void HandleCentres(const POINT& a, const POINT& b, POINT out[4]) const;
    CVPoint3D<double> ToRaw(const POINT* point) const;
    CVPoint3D<double> ToView(const CVPoint3D<double>& raw) const;
    // Both corners of the base box in view pixels (truncated).
    void ViewCorners(POINT& a, POINT& b) const;

    CVUIBasicSegmentManager* m_component;
    CVPoint3D<double> m_base1{0, 0, 0};
    CVPoint3D<double> m_base2{0, 0, 0};
    CVPoint3D<double> m_live1{0, 0, 0};
    CVPoint3D<double> m_live2{0, 0, 0};
    int m_lastMouse[2] = {0, 0};
    int m_hit = 0;
    int m_state = kEmpty;
    int m_erase = 0;
    int m_show = 1;
    COLORREF m_normalColour = 0xFFFFFF;
    COLORREF m_selectedColour = 0xFF50FF;
    std::mutex m_lock;

private:
    void DrawPass(CDC* dc, const CVPoint3D<double>& c1, const CVPoint3D<double>& c2, COLORREF colour, int style,
                  bool shadow);
    void Normalise();
};
