// A text tied to its rectangle's edges by horizontal leader lines across the room its
// alignment leaves open.
#pragma once

#include "gdi/TolvaskExport.h"
#include "gdi/TolvaskOBJ_Text.h"
#include "gdi/Tolvask_Pen.h"

// The pen is a base class, so line colour, width and style are set directly on this object, and
// assignment has to copy both bases.
class TOLVASK_EXPORT TolvaskOBJ_TiedText : public TolvaskOBJ_Text, public Tolvask_Pen {
    DECLARE_DYNCREATE(TolvaskOBJ_TiedText)

public:
    explicit TolvaskOBJ_TiedText(Gdiplus::Unit unit = Gdiplus::UnitPixel, Tolvask_Page* page = nullptr);
    TolvaskOBJ_TiedText(Gdiplus::Unit unit, float x, float y, float width, float height,
                        Tolvask_Page* page = nullptr);
    ~TolvaskOBJ_TiedText() override;
    TolvaskOBJ_TiedText& operator=(const TolvaskOBJ_TiedText& other);

    // Any nonzero value shows the lines. The setting is read in OnDraw, so it takes effect, and
    // changes the tie count, at the next drawing.
    void ShowTie(int show) { m_bShowTie = show; }
    int IsShowTie() const { return m_bShowTie; }
    void SetLineVerticalAligment(TOLVASK_ALIGNMENT alignment) { m_nLineAlign = alignment; }
    TOLVASK_ALIGNMENT GetLineVerticalAligment() const { return m_nLineAlign; }
    // The leader lines of the last drawing, (x1, y, x2, y) each.
    int GetTieCount() const { return m_nTies; }
    // An index outside the recorded lines gives an empty rectangle.
    Gdiplus::RectF GetTie(int index) const { return index >= 0 && index < m_nTies ? m_Ties[index] : Gdiplus::RectF(); }

    CString GetClassNameW() const override;
    int ReadClassFromXML(VyxXml& xml, IXMLDOMNodePtr& node) override;
    int WriteClassToXML(VyxXml& xml, IXMLDOMNodePtr& node) override;
    int Copy(Tolvask_Object* source) override;

protected:
    void OnDraw(Gdiplus::Graphics* graphics, Gdiplus::RectF clip, Gdiplus::RectF objectRect, int zoom,
                int pixelsPerMM) override;

private:
    int m_bShowTie = 1;
    TOLVASK_ALIGNMENT m_nLineAlign = TOLVASK_ALIGN_CENTER;
    // Two entries suffice because centred text, the widest case, leaves one gap on each side.
    // Width holds the end x, not a length: a line from 70 to 100 at y 5 is (70, 5, 100, 5).
    Gdiplus::RectF m_Ties[2];
    // Entries of m_Ties from this index on may be left over from an earlier drawing.
    int m_nTies = 0;
};
