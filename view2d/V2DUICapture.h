// The capture tool of a 2D view: captures of the images or of the cell as shown into the
// study's capture set or the presentation's, and the layout areas the layout manager grabs.
#pragma once

#include "api/render2d/VUIComponent.h"

class CV2DView;

class CV2DUICapture : public CVUIComponent {
public:
    CV2DUICapture();
    ~CV2DUICapture() override;

    // A left press with the capture tool on captures in the tool's mode.
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int, POINT*) override { return 0; }
    int Reset() override;

    // mode -1: the tool's. 2 when the work ran or the layout was told, 0 otherwise.
    int Capture(int mode);
    // The cell as shown into the study's set (0) or the presentation's (1); 1 when captured.
    int CaptureAsShown(int presentation);
    // Every selected image that is not hidden, alone; the last capture's answer (0 for none).
    int CaptureSelectedImages();
    int GetCaptureMode() const { return m_nCaptureMode; }
    // The mode of the last call to Capture and how many calls it had.
    int GetLastMode() const { return m_lastMode; }
    int GetCaptureCount() const { return m_captures; }

private:
    // Whether the capture tool is the current tool with a mode a press captures in.
    bool IsCaptureToolOn();
    bool MayCaptureCell(CV2DView* view);
    void TieNewestToStudy(CV2DView* view);

    int m_nCaptureMode = 0;
    int m_lastMode = 0;
    int m_captures = 0;
};
