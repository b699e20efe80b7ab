// The image series of one study with check boxes, of which a virtual monitor shows the checked
// ones together; OK gives their UIDs in list order, or none when none or all are checked.
#pragma once

#include "Wendril/EXDialog.h"
#include "Wendril/EXListCtrl.h"
#include "base/CString.h"
#include "base/StringList.h"
#include "viewer/module/HalvexExport.h"

#include <memory>
#include <vector>

class HALVEX_EXPORT CVComboineSelectedSeries : public CEXDialog {
public:
    static constexpr UINT kTemplateId = 6491;
    static constexpr UINT kList = 7548;

    CVComboineSelectedSeries(const CString& studyUID, const CStringList& preset, CWnd* parent = nullptr);
    ~CVComboineSelectedSeries() override;

    // The chosen UID at index, empty outside the result.
    CString GetSelectedSeries(int index) const;
    int GetSelectedCount() const { return static_cast<int>(m_result.size()); }
    CEXListCtrl& GetList() { return m_list; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void FillRows();
    void ReleaseRows();
    bool Preset(const CString& uid) const;

    CString m_studyUID;
    std::vector<CString> m_preset;
    std::vector<CString> m_result;
    std::vector<std::unique_ptr<CString>> m_rowUIDs; // each row's item data
    CEXListCtrl m_list;
};
