#include "Fendrix/VUIErrorImage.h"
#include "api/render2d/VView.h"

CVUIErrorImage::CVUIErrorImage(int) : CVUIComponent(0) {}

CVUIErrorImage::~CVUIErrorImage() = default;

int CVUIErrorImage::SetDibInfo(const _DISPLAY_INFO& info)
{
    m_hasImage = info.dib != nullptr ? 1 : 0;
    return 2;
}
