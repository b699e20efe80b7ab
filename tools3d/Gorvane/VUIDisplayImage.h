// The least stand-in of the 3D view's rendered-image component, which the 3D function units
// fill in: it knows its function unit and draws nothing of its own.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "api/render2d/VUIComponent.h"

class GORVANE_EXPORT CVUIDisplayImage : public CVUIComponent {
public:
    explicit CVUIDisplayImage(int fuIndex) : CVUIComponent(0), m_fuIndex(fuIndex) {}
    int GetFUIndex() const { return m_fuIndex; }

private:
    int m_fuIndex;
};
