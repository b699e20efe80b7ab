// The sequence boxes of a view: a row of numbered boxes across the view's top, one per sequence
// of its data unit and "A" for all images. A click on a box shows that sequence; on the current
// one it switches the unit's sequence mode and keeps the image on screen. Shown only for data
// units of two or more sequences whose modality has sequences on.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "api/render2d/VUIComponent.h"
#include "base/CString.h"

#include <mutex>
#include <vector>

class CDC;
class CFont;


class FENDRIX_EXPORT CVUISequenceCtrl : public CVUIComponent {
public:
    CVUISequenceCtrl();
    ~CVUISequenceCtrl() override;

    int Draw(CDC* dc) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int Reset() override;
    int Update(CVSubject* subject, std::uint64_t packedId) override;

    // The sequence delta steps from the current one, wrapping at both ends; 0 below two sequences.
    virtual int ChangeSequence(int delta);
    // The other division of the same images, keeping the current box; 0 below two sequences.
    virtual int ChangeSequenceMode();

    unsigned int GetSequenceCount() const { return m_count; }
    void SetSequenceCount(unsigned int count) { m_count = count; }
    int GetCurrent() const { return m_current; }
    int GetVisibleCount() const { return m_visibleCount; }

protected:
    void ChangeDataSequence(int index);
    // 1 when the boxes do not fit the view's width (the visible count then says how many do).
    int IsOverCount(CDC* dc);
    void DrawSeqText(CDC* dc, int index, const CString& label, const CRect& rect, bool current);

private:
    // The first and one-past-last box drawn while the boxes overflow.
    void OverflowRange(int& start, int& end) const;
    // The font of the boxes for n of them on a view w wide; false when it would be under a pixel.
    bool MakeFont(CFont& font, int w, unsigned int n);
    int PositionInSequence(const CString& uid, int position, int cellsPerPage);

    int m_visibleCount = 2;
    int m_firstShown = -1;
    int m_current = -1;
    unsigned int m_count = 0;
    POINT m_press{0, 0};
    std::vector<CRect> m_boxes;
    std::recursive_mutex m_lock;
};
