// The DICOM export dialog; until the export work lands it is left at once, as a cancel.
#pragma once

#include "base/CString.h"
#include "api/framework/StandInJournal.h"

class CDlgExportDcm {
public:
    explicit CDlgExportDcm(const CString& text) : m_strText(text) {}
    int DoModal()
    {
        NoteStandInCall("CDlgExportDcm::DoModal");
        return 2;
    }

private:
    CString m_strText;
};
