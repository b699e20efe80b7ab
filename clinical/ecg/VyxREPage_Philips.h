// Philips-style report pages on A4 landscape, arranged like the house pages with their footer:
// a patient header, a measurement block with eight diagnosis lines, and the leads as 12 x 1
// on one page (no measurements: every diagnosis goes to extra pages), 6 x 2 or 3 x 4 with
// rhythm strips.
#pragma once

#include "ecg/DraskenExport.h"
#include "ecg/VyxRELeadArrangement.h"
#include "ecg/VyxREPage.h"

class DRASKEN_EXPORT VyxREPage_Philips : public VyxREPage {
    DECLARE_DYNCREATE(VyxREPage_Philips)

public:
    explicit VyxREPage_Philips(unsigned id = 0, Tolvask_Document* document = nullptr);
    ~VyxREPage_Philips() override;

    // Layout types 0 to 4; a type above leaves the grid without leads.
    void InitPage(int layoutType, int extraPage) override;
    const __VYX_RE_LEAD_GEOMETRY& GetLeadGeometry() const { return m_Geometry; }
    int IsSinglePage() const { return m_bSinglePage; }

protected:
    virtual void InitPageLayout_Top();
    virtual void InitPageLayout_Middle();
    virtual void InitPageLayout_Bottom();
    virtual void InitPageLayout_GridAndWave();

private:
    __VYX_RE_LEAD_GEOMETRY m_Geometry;
    int m_bSinglePage = 0;
};
