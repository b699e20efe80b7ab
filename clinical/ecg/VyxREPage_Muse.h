// The MUSE variant of the GE-style pages: the age in parentheses with its unit, height,
// weight and race in the patient block, and the technician, location and institution added
// to the information block.
#pragma once

#include "ecg/DraskenExport.h"
#include "ecg/VyxREPage_GE.h"

class DRASKEN_EXPORT VyxREPage_Muse : public VyxREPage_GE {
    DECLARE_DYNCREATE(VyxREPage_Muse)

public:
    explicit VyxREPage_Muse(unsigned id = 0, Tolvask_Document* document = nullptr);
    ~VyxREPage_Muse() override;

protected:
    void InitPageLayout_Patient() override;
    void InitPageLayout_Information() override;
};
