// The mark over an image marked confidential: a red notice, and the cell blacked out for a
// user who may not see such images. It marks the cell at every size, so that a small preview
// never shows a confidential image bare.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "api/render2d/VUIComponent.h"

class IVParameter;

class FENDRIX_EXPORT CVUIConfidentialImage : public CVUIComponent {
public:
    // mode 1: the hidden flag comes from the view's parameter (10495 of the cell's image);
    // mode 0: from the instance the cell shows.
    explicit CVUIConfidentialImage(int mode = 0);
    ~CVUIConfidentialImage() override;

    int Draw(CDC* dc) override;
    int StartDragging(unsigned int, POINT*) override { return 0; }
    int Dragging(unsigned int, POINT*) override { return 0; }
    int EndDragging(unsigned int, POINT*) override { return 0; }
    int KeyDown(unsigned int, unsigned int, unsigned int) override { return 0; }

    int SetFlag(int hidden, int mode);
    int GetHiddenFlag() const { return m_hidden; }
    // The font height of the notice for a cell of that width at that screen zoom; at least 1.
    static int NoticeHeight(int cellWidth, double fontHeight, double zoom, int mode);

private:
    bool ReadHidden();

    int m_hidden = 0;
    int m_mode = 0;
};
