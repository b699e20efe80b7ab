// The windowing-preset sheet of a view: one page per modality that the preset object knows,
// opened on the view's modality, and a "Modality Config" button that edits the modality list.
// OK and Apply store the presets and apply the selected one; Cancel reloads the stored ones.
#pragma once

#include "Wendril/EXButton.h"
#include "Wendril/EXPropertySheet.h"
#include "api/host/CorbantExport.h"

#include <memory>
#include <vector>

class CVPageWindowingPreset;

class CORBANT_EXPORT CVProSheetWindowingPresets : public CEXPropertySheet {
public:
    enum { kModalityConfigButton = 1000 };

    CVProSheetWindowingPresets(LPCWSTR caption, const CString& modality, unsigned int relation, int width, int level,
                               CWnd* parent, UINT selectPage);
    // An empty sheet without pages.
    CVProSheetWindowingPresets(UINT captionId, CWnd* parent, UINT selectPage);
    ~CVProSheetWindowingPresets() override;

    INT_PTR DoModal() override;
    void InitializePages();
    void RefreshDlg();
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    CVPageWindowingPreset* GetPresetPage(int index) const;
    const std::vector<CString>& GetModalities() const { return m_modalities; }

private:
    void ThemeAndTexts();
    void PlaceModalityButton(int extraWidth);
    void NameTabsAndSelect();
    void OnModalityConfig();
    void RemovePages();

    CString m_strModality;
    unsigned int m_relation = 0;
    int m_width = 0;
    int m_level = 0;
    // The names are the preset object's; kept as copies, which it may renew meanwhile.
    std::vector<CString> m_modalities;
    std::vector<std::unique_ptr<CVPageWindowingPreset>> m_pages;
    std::unique_ptr<CEXButton> m_modalityButton;
};
