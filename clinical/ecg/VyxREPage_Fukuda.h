// The wide strip page of Fukuda-style reports (345 x 140 mm): the twelve leads in two columns
// of half recordings, a header line, a patient and measurement panel at the right and a
// footer. The grid and leads come first, so the texts lie over the ECG.
#pragma once

#include "ecg/DraskenExport.h"
#include "ecg/VyxRELeadArrangement.h"
#include "ecg/VyxREPage.h"

class DRASKEN_EXPORT VyxREPage_Fukuda : public VyxREPage {
    DECLARE_DYNCREATE(VyxREPage_Fukuda)

public:
    explicit VyxREPage_Fukuda(unsigned id = 0, Tolvask_Document* document = nullptr);
    ~VyxREPage_Fukuda() override;

    // One layout whatever the type; no extra page.
    void InitPage(int layoutType, int extraPage) override;
    const __VYX_RE_LEAD_GEOMETRY& GetLeadGeometry() const { return m_Geometry; }

private:
    void InitPageLayout_GridAndWave();
    void InitPageLayout_Top();
    void InitPageLayout_Right();
    void InitPageLayout_Bottom();

    __VYX_RE_LEAD_GEOMETRY m_Geometry;
};
