// GE-style report pages on A4 landscape: a patient block, an information block with the
// intervals, axes and up to seven diagnoses, a footer line, and the leads as whole ten-second
// rows over two or four pages, or as 2 x 6 and 4 x 3 matrices with rhythm strips. The extra
// page is a continuation page with the patient line, the page number and no waves.
#pragma once

#include "ecg/DraskenExport.h"
#include "ecg/VyxRELeadArrangement.h"
#include "ecg/VyxREPage.h"

#include "base/CString.h"

class TolvaskOBJ_Text;

class DRASKEN_EXPORT VyxREPage_GE : public VyxREPage {
    DECLARE_DYNCREATE(VyxREPage_GE)

public:
    explicit VyxREPage_GE(unsigned id = 0, Tolvask_Document* document = nullptr);
    ~VyxREPage_GE() override;

    // Layout types 0 to 9; a type above leaves the grid without leads.
    void InitPage(int layoutType, int extraPage) override;
    const __VYX_RE_LEAD_GEOMETRY& GetLeadGeometry() const { return m_Geometry; }
    const CString& GetCaption() const { return m_strCaption; }

protected:
    virtual void InitPageLayout_Patient();
    virtual void InitPageLayout_Information();
    virtual void InitPageLayout_Bottom();
    virtual void InitPageLayout_GridAndWave();

    // The name, ID, date and time line of every page.
    void AddPatientLine();
    // "Continuation" and "Page" with the page number.
    void AddContinuation();
    int IsExtraPage() const { return m_Geometry.bExtraPage; }

private:
    // The QT value followed by "/QTc ms".
    void AddIntervals();
    void AddAxes();

    __VYX_RE_LEAD_GEOMETRY m_Geometry;
    CString m_strCaption;
};
