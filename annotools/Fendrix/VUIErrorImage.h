// The mark a view shows over an image that could not be rendered.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "api/render2d/VUIComponent.h"

struct _DISPLAY_INFO;

class FENDRIX_EXPORT CVUIErrorImage : public CVUIComponent {
public:
    explicit CVUIErrorImage(int kind);
    ~CVUIErrorImage() override;
    int SetDibInfo(const _DISPLAY_INFO& info);
    int HasImage() const { return m_hasImage; }

private:
    int m_hasImage = 0;
};
