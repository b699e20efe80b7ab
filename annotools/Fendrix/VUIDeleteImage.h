// The mark over an image marked as deleted: the cell black with "Deleted Image".
#pragma once

#include "Fendrix/FendrixExport.h"
#include "api/render2d/VUIComponent.h"

class FENDRIX_EXPORT CVUIDeleteImage : public CVUIComponent {
public:
    CVUIDeleteImage();
    ~CVUIDeleteImage() override;

    int Draw(CDC* dc) override;
    int StartDragging(unsigned int, POINT*) override { return 0; }
    int Dragging(unsigned int, POINT*) override { return 0; }
    int EndDragging(unsigned int, POINT*) override { return 0; }
    int KeyDown(unsigned int, unsigned int, unsigned int) override { return 0; }

private:
    int m_flag = 0;
};
