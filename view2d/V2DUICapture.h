// The capture tool of a 2D view: saves what the view shows in the capture modes.
#pragma once

#include "api/render2d/VUIComponent.h"

class CV2DUICapture : public CVUIComponent {
public:
    CV2DUICapture();
    ~CV2DUICapture() override;
    int Capture(int mode);
    int GetLastMode() const { return m_lastMode; }
    int GetCaptureCount() const { return m_captures; }

private:
    int m_lastMode = 0;
    int m_captures = 0;
};
