#include "viewer/module/VWndCineControlSCR.h"

CVWndCineControlSCR::CVWndCineControlSCR(int frameIndex, float ratio)
    : CVStripWnd(30, 3, RGB(108, 111, 133)), m_frameIndex(frameIndex), m_ratio(ratio)
{
}

int CVWndCineControlSCR::StopCine()
{
    m_playing = 0;
    return 1;
}

int CVWndCineControlSCR::ToggleCine()
{
    m_playing = m_playing != 0 ? 0 : 1;
    return 1;
}

int CVWndCineControlSCR::SetCineDirection(int direction)
{
    m_direction = direction;
    return 1;
}

int CVWndCineControlSCR::SetCineMode(int mode)
{
    m_mode = mode;
    return 1;
}
