#include "view2d/V2DUICapture.h"

CV2DUICapture::CV2DUICapture() : CVUIComponent(0) {}

CV2DUICapture::~CV2DUICapture() = default;

int CV2DUICapture::Capture(int mode)
{
    m_lastMode = mode;
    ++m_captures;
    return 2;
}
