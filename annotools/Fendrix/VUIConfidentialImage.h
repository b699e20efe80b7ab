// The mark over an image marked confidential: a red notice, and the cell blacked out for a
// user who may not see such images. The cover does not depend on the cell's size, so that a
// small preview never shows a confidential image bare; only the notice needs room.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "api/render2d/VUIComponent.h"

class FENDRIX_EXPORT CVUIConfidentialImage : public CVUIComponent {
public:
    // mode 1: the hidden flag comes from the view's parameter (10495 of the cell's image), the
    // notice centred in the cell; mode 0: from the instance the cell shows, the notice at the top.
    explicit CVUIConfidentialImage(int mode = 0);
    ~CVUIConfidentialImage() override;

    int Draw(CDC* dc) override;
    int StartDragging(unsigned int, POINT*) override { return 0; }
    int Dragging(unsigned int, POINT*) override { return 0; }
    int EndDragging(unsigned int, POINT*) override { return 0; }
    int KeyDown(unsigned int, unsigned int, unsigned int) override { return 0; }

    int SetFlag(int hidden, int mode);
    int GetHiddenFlag() const { return m_hidden; }
    // The notice's font height size for a cell of that width: trunc((k - 1) x height x zoom / 15)
    // with k = width / 40 + 1, at most k; below 1 the notice does not fit.
    static int NoticeSize(int cellWidth, double fontHeight, double zoom);

protected:
    // Whether the current user may see confidential images (privilege 302).
    virtual int MayShowHidden();

private:
    bool ReadHidden();
    int DrawNotice(CDC* dc, const CRect& cell, double zoom);

    int m_hidden = 0;
    int m_mode = 0;
};
