// The hot-key page of the viewer's options: the key of every action, category by category. It
// works on the key map's live entries, so a new key acts at once; OK stores the key map in the
// configuration, Cancel rebuilds it from the configuration.
#pragma once

#include "Wendril/EXButton.h"
#include "Wendril/EXComboBox.h"
#include "Wendril/EXListCtrl.h"
#include "Ylvane/XPropertyPage.h"
#include "base/CString.h"
#include "viewer/module/HalvexExport.h"
#include "viewer/toolbox/VEditShortcut.h"

class CVUIMapManager;
struct _KEYIDMAP;

class HALVEX_EXPORT CVPageHotkey : public CXPropertyPage {
    DECLARE_DYNCREATE(CVPageHotkey)
public:
    static constexpr UINT kTemplateId = 1099;
    static constexpr UINT kCategory = 6094, kCommands = 6095, kCurrentKey = 6096, kShortcut = 6097;
    static constexpr UINT kAssignedTo = 7295, kAssign = 6098, kRemove = 6099, kSetDefault = 6100;
    // The labels.
    static constexpr UINT kCategoryLabel = 7105, kCommandLabel = 7106, kCurrentKeyLabel = 7107,
                          kNewShortcutLabel = 7108;

    CVPageHotkey();
    explicit CVPageHotkey(int);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    void FillCommandList();
    void ShowCurrentKey();
    void OnChangeShortcut();
    void OnAssign();
    void OnRemove();
    void OnSetDefault();
    _KEYIDMAP* FindKeyInModule(UINT keyCode);
    _KEYIDMAP* FindKeyInAllModules(UINT keyCode);

    CVEditShortcut& Shortcut() { return m_shortcut; }
    const CString& GetCategory() const { return m_strCategory; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    static CVUIMapManager* KeyMap();
    void BindControls();
    void ApplyThemes();
    void FillCategories();
    void EnableEditing(bool on);
    void ShowKeyRow(UINT keyCode);
    void OnItemchangedCommandList(int item, UINT oldState, UINT newState);
    void OnItemchangedCurrentKeyList(UINT oldState, UINT newState);
    _KEYIDMAP* SelectedAction();
    void RebuildFromDefaults();
    void Paint();

    CString m_strCategory;
    CEXComboBox m_categories;
    CEXListCtrl m_commands;
    CEXListCtrl m_currentKey;
    CVEditShortcut m_shortcut;
    CEXButton m_buttons[3];
    // "Set as default" answered Yes: the user's key map goes on OK, unless keys were set after.
    bool m_bResetPending = false;
    bool m_bEditedAfterReset = false;
};
