// One modality's page of the windowing-preset sheet: the presets of the modality in a list,
// added, edited and deleted in the preset object at once (stored only by the sheet's OK or
// Apply), and the selected one applied to the view.
#pragma once

#include "Wendril/EXButton.h"
#include "Wendril/EXListCtrl.h"
#include "Wendril/EXPropertyPage.h"
#include "api/host/CorbantExport.h"

#include <vector>

struct _WINDOWING_PRESET_INFO;

class CORBANT_EXPORT CVPageWindowingPreset : public CEXPropertyPage {
public:
    enum { kTemplate = 30031, kPresetList = 9020, kAddButton = 30043, kDeleteButton = 30045, kEditButton = 30046 };
    static constexpr int kMaxPresets = 12;

    CVPageWindowingPreset(const CString& modality, unsigned int relation, int width, int level, int filterType,
                          int filterStrength);
    ~CVPageWindowingPreset() override;

    CString GetModality() const { return m_strModality; }
    // The rows from the preset object; Add only while there are fewer than 12.
    void Initialize();
    void AddPreset(const _WINDOWING_PRESET_INFO& preset);
    // Sets the selected preset's window (and filter, where the view's unit takes one).
    void ApplyCurrentPreset();
    BOOL OnApply() override;

    void OnBtnPageWindowingPresetAdd();
    void OnBtnPageWindowingPresetDelete();
    void OnBtnPageWindowingPresetEdit();
    void OnClickBtnPageWindowingPresetList();

    // The list's texts of a filter and a strength, and back (case-insensitive; 0 otherwise).
    static CString GetFilterTypeStr(int type);
    static CString GetFilterStrenthStr(int strength);
    static int GetFIlterTypeInt(const CString& text);
    static int GetFilterStrengthInt(const CString& text);

    CListCtrl& GetList() { return m_list; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    static void RegisterTemplate();
    void SetRow(int row, const _WINDOWING_PRESET_INFO& preset);
    _WINDOWING_PRESET_INFO RecordOfRow(int row) const;
    std::vector<CString> Titles() const;
    void EnableAdd();
    void Changed();

    CString m_strModality;
    unsigned int m_relation;
    int m_width;
    int m_level;
    int m_filterType;
    int m_filterStrength;
    CEXListCtrl m_list;
    CEXButton m_add;
    CEXButton m_delete;
    CEXButton m_edit;
};
