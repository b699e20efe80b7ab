// The free-style report pages: a grid over almost the whole A4-landscape page with a one-line
// header and footer and no measurements. The 2- and 4-page designs spread the twelve leads
// over their pages; every page after the first is a continuation page.
#pragma once

#include "ecg/DraskenExport.h"
#include "ecg/VyxRELeadArrangement.h"
#include "ecg/VyxREPage.h"

#include "base/CString.h"

class DRASKEN_EXPORT VyxREPage_FS : public VyxREPage {
    DECLARE_DYNCREATE(VyxREPage_FS)

public:
    explicit VyxREPage_FS(unsigned id = 0, Tolvask_Document* document = nullptr);
    ~VyxREPage_FS() override;

    // Layout types 0 to 10; the extra page flag is not used: these designs have none.
    void InitPage(int layoutType, int extraPage) override;
    const __VYX_RE_LEAD_GEOMETRY& GetLeadGeometry() const { return m_Geometry; }
    const CString& GetCaption() const { return m_strCaption; }
    int IsContinuation() const { return m_Geometry.nLeadOffset != 0 ? 1 : 0; }

protected:
    virtual void InitPageLayout_Top();
    virtual void InitPageLayout_Bottom();
    virtual void InitPageLayout_GridAndWave();

private:
    __VYX_RE_LEAD_GEOMETRY m_Geometry;
    CString m_strCaption;
};
