// The house ECG report on A4 landscape in five variants (12, 6 and 3 channels, 3 channels
// with one or three rhythm strips): header with patient and study data, measurements with the
// diagnosis list, the grid with the leads, and a footer with speed, gains and filters. Its
// continuation page shows the page number, the diagnoses and an empty grid.
#pragma once

#include "ecg/DraskenExport.h"
#include "ecg/VyxRELeadArrangement.h"
#include "ecg/VyxREPage.h"

class DRASKEN_EXPORT VyxREPage_Vyx : public VyxREPage {
    DECLARE_DYNCREATE(VyxREPage_Vyx)

public:
    explicit VyxREPage_Vyx(unsigned id = 0, Tolvask_Document* document = nullptr);
    ~VyxREPage_Vyx() override;

    // Layout types 0 to 4; a type above leaves the grid without leads.
    void InitPage(int layoutType, int extraPage) override;
    const __VYX_RE_LEAD_GEOMETRY& GetLeadGeometry() const { return m_Geometry; }

    // The footer of width `width` at `bottom` (the grid's bottom); house and Philips pages share it.
    static void AddFooter(VyxREPage& page, float width, float bottom);

protected:
    virtual void InitPageLayout_Top();
    virtual void InitPageLayout_Middle();
    virtual void InitPageLayout_Bottom();
    virtual void InitPageLayout_GridAndWave();

private:
    void SetGeometry(int layoutType);
    void AddMeasurements();
    void AddDiagnosisTable();
    void AddStudyLines();

    __VYX_RE_LEAD_GEOMETRY m_Geometry;
};
