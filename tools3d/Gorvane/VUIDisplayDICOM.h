// The patient, study and image texts of a 3D view: the function unit's overlay layout written
// into the top-left, top-right and bottom-left corners, in the "OPTION" set's text style.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "api/config/DemographicFontInfo.h"
#include "api/render2d/VUIComponent.h"
#include "base/CString.h"

#include <vector>

class CFont;
class CVProperties;
class CVView;
struct SDcmFieldInfo;

class GORVANE_EXPORT CVUIDisplayDICOM : public CVUIComponent {
public:
    CVUIDisplayDICOM();

    int Draw(CDC* dc) override;
    int Show(int shown) override;
    // Keeps the rectangle; the component has no children to pass it on to.
    int SetPosition(RECT* rect) override;
    // 1 for a property set's notice, 0 for any other.
    int Update(CVSubject* subject, std::uint64_t packedId) override;

    // The text of one attribute of the view's first frame; the default text when it has none.
    CString GetDisplayInfo(unsigned int tag, int selector, const CString& lookup, const CString& fallback);
    // Three cells joined by "|", empty cells left out.
    static CString JoinRow(const CString& first, const CString& second, const CString& third);
    // The font height for a view of that width: trunc((n - 1) * size * zoom / 15), at most n.
    static int FontHeight(int width, int size, float zoom);
    // The function unit's name as the property sets know it: numbered MPR units share "MPR".
    static CString PropertySetName(const CString& fuName);
    // Pixels the top corners' rows take below the top of a view of that width, and the
    // bottom-left rows above its foot, down to (up to) the last row with text, so other texts
    // can keep clear of them; 0 while they are hidden.
    int TopBandHeight(int width);
    int BottomBandHeight(int width);

private:
    CVView* RootView();
    CString RowText(const std::vector<SDcmFieldInfo>& list, int row, int demographic);
    void DrawCorners(CDC* dc, CVProperties* set, int lineHeight, int demographic, int annotation);
    // The set of the root view's function unit, null without one.
    CVProperties* LayoutSet();
    void MakeFont(CFont& font, int width) const;
    // Rows a corner's texts take from its edge: the top rows down to the last with text, or
    // the bottom rows up to the first with text.
    int RowsWithText(const std::vector<SDcmFieldInfo>& list, bool fromTop, int demographic);
    int BandHeight(int width, bool top);

    int m_shown = 1;
    _DEMOGRAPHIC_FONTINFO m_style;
};
