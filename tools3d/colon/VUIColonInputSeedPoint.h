// The seed point of the colon fly-through (37118, normalised volume coordinates), placed with
// the seed-point action on an MPR view (in the view's plane) or on a volume-rendering view (the
// lumen centre under the pixel), shown as a small cross and dragged on MPR views. Placing the
// seed also moves the MPR plane of the view's unit index to it.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "api/render2d/VUIComponent.h"

#include <cstdint>

class CVView;
class IVParameter;

class GORVANE_EXPORT CVUIColonInputSeedPoint : public CVUIComponent {
public:
    CVUIColonInputSeedPoint();
    ~CVUIColonInputSeedPoint() override = default;

    int Draw(CDC* dc) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int Reset() override;
    int Update(CVSubject* subject, std::uint64_t packedId) override;

    CPoint GetSeedPosition() const { return m_position; }
    int IsSeedSet() const { return m_seedSet; }
    int IsInPlane() const { return m_inPlane; }
    int IsHot() const { return m_hot; }

private:
    unsigned long GetToolAttribute();
    int UpdateData();
    int SetParamSeedPoint();
    CVView* RootView();
    IVParameter* Params();

    CPoint m_position{0, 0};
    CPoint m_press{0, 0};
    int m_seedSet = 0;
    int m_inPlane = 1;
    unsigned long m_action = 0;
    int m_hot = 0;
};
