// The pick list of the attributes a demographic slot can show: the built-in dictionary, then
// "User define" (the caller's own group and element), then the caller's extra rows. The
// current tag is selected at start; OK gives the chosen tag and name (0 and empty with none).
#pragma once

#include "Wendril/EXButton.h"
#include "Wendril/EXDialog.h"
#include "Wendril/EXListCtrl.h"
#include "api/host/CorbantExport.h"
#include "ui/DialogTemplate.h"

#include <cstdint>
#include <utility>
#include <vector>

class CORBANT_EXPORT CXDlgDICOMDictionary : public CEXDialog {
public:
    enum { kTemplate = 30070, kList = 30061, kGroup = 7348 };

    explicit CXDlgDICOMDictionary(CWnd* parent);
    ~CXDlgDICOMDictionary() override;

    void SetExtraEntries(const std::vector<std::pair<std::uint32_t, CString>>& entries) { m_extra = entries; }
    CListCtrl& GetList() { return m_list; }

    std::uint32_t m_nTag = 0;
    CString m_strName;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    static CDialogTemplate MakeTemplate();
    void ThemeControls();
    void AddRow(std::uint32_t tag, const wchar_t* name);

    CDialogTemplate m_template;
    std::vector<std::pair<std::uint32_t, CString>> m_extra;
    CEXListCtrl m_list;
    CEXButton m_buttons[3];
};
