// The monitor cine bar of a viewer frame: a strip at the bottom (position 0) or the top (1)
// of the monitor area, 30 pixels high below 160 % zoom and 48 from 160 %.
#pragma once

#include "viewer/module/VStripWnd.h"

class HALVEX_EXPORT CVWndCineControlSCR : public CVStripWnd {
public:
    CVWndCineControlSCR(int frameIndex, float ratio);

    // Strip height for a zoom percentage.
    static int StripHeight(int zoomPercent) { return zoomPercent < 160 ? 30 : 48; }
    // 0 bottom, 1 top.
    int GetBarPosition() const { return m_barPosition; }
    void SetBarPosition(int position) { m_barPosition = position; }
    int GetFrameIndex() const { return m_frameIndex; }
    float GetRatio() const { return m_ratio; }

    int StopCine();
    int ToggleCine();
    int SetCineDirection(int direction);
    int SetCineMode(int mode);
    bool IsCinePlaying() const { return m_playing != 0; }

private:
    int m_frameIndex;
    float m_ratio;
    int m_barPosition = 0;
    int m_playing = 0;
    int m_direction = 1;
    int m_mode = 0;
};
