// A chooser of one DICOM information entry (tag text and name) from a list; the caller gives
// the entries and the current name and takes back the chosen name after IDOK.
#pragma once

#include "Ylvane/XDlgCommon.h"
#include "api/host/CorbantExport.h"
#include "base/CString.h"
#include "ui/ListCtrl.h"

#include <vector>

struct DcmSelectorEntry {
    CString tag;
    CString name;
    int number = 0;
};

class CORBANT_EXPORT CVDlgDCMSelector : public CXDlgCommon {
public:
    enum { kTemplate = 16002, kList = 30004 };

    explicit CVDlgDCMSelector(CWnd* parent);
    ~CVDlgDCMSelector() override;

    void SetEntries(int count, const DcmSelectorEntry* entries);
    void SetCurName(const CString& name) { m_strName = name; }
    CString GetCurName() const { return m_strName; }
    CListCtrl& List() { return m_list; }

    BOOL OnInitDialog() override;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnOK() override;

private:
    static UINT RegisteredTemplate();

    std::vector<DcmSelectorEntry> m_entries;
    CString m_strName;
    CListCtrl m_list;
};
