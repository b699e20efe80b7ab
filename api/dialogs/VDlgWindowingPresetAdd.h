// The editor of one windowing preset: title, level, width and an optional image filter with
// its strength, checked on OK (a title that is set and unique in the page, a level and a width)
// and written into the caller's record.
#pragma once

#include "Wendril/EXButton.h"
#include "Wendril/EXComboBox.h"
#include "Wendril/EXDialog.h"
#include "Wendril/EXEdit.h"
#include "Wendril/EXStatic.h"
#include "api/host/CorbantExport.h"
#include "ui/DialogTemplate.h"

#include <vector>

struct _WINDOWING_PRESET_INFO;

class CORBANT_EXPORT CVDlgWindowingPresetAdd : public CEXDialog {
public:
    enum { kTitleEdit = 30051, kLevelEdit = 30053, kWidthEdit = 30055, kTitleLabel = 30050, kLevelLabel = 30057,
           kWidthLabel = 30059, kFilterLabel = 30058, kFilterTypeBox = 30182, kFilterStrengthBox = 30237 };

    // Mode 0 adds, 1 edits.
    CVDlgWindowingPresetAdd(_WINDOWING_PRESET_INFO* record, int mode, CWnd* parent);
    ~CVDlgWindowingPresetAdd() override;

    void SetTitleList(const std::vector<CString>& titles) { m_titles = titles; }
    void SetEditedIndex(int index) { m_nEditedIndex = index; }

    // The check of OK on trimmed texts: 0 when they pass, else the failing field's edit id; the
    // message is the text to show.
    int CheckInput(CString& title, CString& level, CString& width, CString& message) const;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    static CDialogTemplate MakeTemplate();
    void ThemeControls();
    void FillCombos();

    CDialogTemplate m_template;
    _WINDOWING_PRESET_INFO* m_pRecord;
    int m_nMode;
    std::vector<CString> m_titles;
    int m_nEditedIndex = -1;
    CEXEdit m_edits[3];
    CEXStatic m_labels[4];
    CEXComboBox m_filterType;
    CEXComboBox m_filterStrength;
    CEXButton m_ok;
    CEXButton m_cancel;
};
