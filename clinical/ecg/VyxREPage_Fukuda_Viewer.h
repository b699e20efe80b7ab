// The screen page of Fukuda-style reports (253 x 220 mm): a coloured header line, a
// measurement block, the diagnoses and the statements as two lists, and the twelve leads in
// two columns with one rhythm strip under a grid flush with the page bottom. Its extra page
// carries the further diagnoses and statements over an empty grid.
#pragma once

#include "ecg/DraskenExport.h"
#include "ecg/VyxRELeadArrangement.h"
#include "ecg/VyxREPage.h"

class DRASKEN_EXPORT VyxREPage_Fukuda_Viewer : public VyxREPage {
    DECLARE_DYNCREATE(VyxREPage_Fukuda_Viewer)

public:
    explicit VyxREPage_Fukuda_Viewer(unsigned id = 0, Tolvask_Document* document = nullptr);
    ~VyxREPage_Fukuda_Viewer() override;

    void InitPage(int layoutType, int extraPage) override;
    const __VYX_RE_LEAD_GEOMETRY& GetLeadGeometry() const { return m_Geometry; }

protected:
    virtual void InitPageLayout_Top();
    virtual void InitPageLayout_Middle();
    virtual void InitPageLayout_GridAndWave();

private:
    __VYX_RE_LEAD_GEOMETRY m_Geometry;
};
