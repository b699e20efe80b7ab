// The base of the controls that a cell shows over one kind of instance (a document symbol, a
// movie player): by default they take no part in hit tests, drags, double clicks, placing,
// resets and hiding, and showing them again with their cell does nothing.
#pragma once

#include "api/host/CorbantExport.h"
#include "api/render2d/VUIComponent.h"

class CORBANT_EXPORT CVUICellControl : public CVUIComponent {
public:
    explicit CVUICellControl(int componentId) : CVUIComponent(componentId) {}
    ~CVUICellControl() override = default;

    int HitTest(POINT* point) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int DClick(unsigned int flags, CPoint point) override;
    int Reset() override;
    int SetPosition(RECT* rect) override;
    int Hide() override;
    using CVUIComponent::Show;
    // The control shown again with its cell; 2 when it showed anything.
    virtual int Show();
};
