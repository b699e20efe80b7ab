// The small dialog that names a demographic overlay layout: its modality and its name. OK takes
// two names that do not begin with a digit and refuses a layout the modality already has.
#pragma once

#include "Wendril/EXDialog.h"
#include "view2d/V2DSettingsPageKit.h"

class CVProperties;

class CV2DDlgDemographicLayoutInformation : public CEXDialog {
public:
    enum { kTemplate = 30193, kGroup = 4022, kModalityEdit = 30263, kLayoutEdit = 30264 };

    explicit CV2DDlgDemographicLayoutInformation(CWnd* parent);

    // The overlay model the names are checked against; without one, the parent sheet's.
    void SetModel(const CVProperties* model) { m_model = model; }
    // Runs with the plug-in's own resources in front.
    INT_PTR DoModal() override;

    // Not empty after trimming and not beginning with a digit.
    static bool IsValidName(const CString& text);

    CString m_strModality;
    CString m_strLayoutName;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDataExchange* dx) override;

private:
    const CVProperties* Model() const;
    void UpdateOkButton();
    void FocusEdit(int id);

    const CVProperties* m_model = nullptr;
    v2dsettings::CThemedControls m_controls;
};
