// "HP Copy": the current user takes over single-user protocols of another user. Users and levels
// come from the study list's answer to request 1970, the chosen user's protocols from the server;
// each selected protocol is fetched whole and created again for the current user, its name made
// unique with "_Copy".
#pragma once

#include "Wendril/EXButton.h"
#include "Wendril/EXComboBox.h"
#include "Wendril/EXDialog.h"
#include "Wendril/EXEdit.h"
#include "Wendril/EXListCtrl.h"
#include "Wendril/EXProgressCtrl.h"
#include "Wendril/EXStatic.h"
#include "Wendril/RImage.h"
#include "base/CString.h"
#include "ui/DialogTemplate.h"
#include "viewer/module/HalvexExport.h"
#include "viewer/protocol/HPCopyRecords.h"
#include "xml/XMLDOMDocument.h"

#include <memory>
#include <vector>

class HALVEX_EXPORT CVDlgHPCopy : public CEXDialog {
public:
    static constexpr UINT kTemplateId = 6537;
    static constexpr UINT kUserRequest = 1970;
    static constexpr INT_PTR kClosed = 8;
    enum : UINT {
        kUserGroup = 7599, kLevelLabel = 7602, kLevel = 7603, kIDLabel = 7612, kID = 7554, kSearch = 7604,
        kUsers = 7605, kHPGroup = 7600, kAvailableLabel = 7613, kSelectAvailable = 7606, kAvailable = 7608,
        kAdd = 7610, kRemove = 7611, kSelectedLabel = 7614, kSelectSelected = 7607, kSelected = 7609,
        kStatus = 7601, kProgress = 7559, kAutoClose = 7596, kCopy = 7597, kClose = 6165,
    };

    explicit CVDlgHPCopy(CWnd* parent = nullptr);
    ~CVDlgHPCopy() override;

    void SetCenterRect(const RECT& rect) { m_center = rect; }

    // The steps the controls run, open to the test host.
    void ReadUserAnswer(IXMLDOMDocumentPtr answer);
    void FillUserListByLevel();
    void SearchByID();
    void LoadUserProtocols(int row);
    void AddSelectedProtocols();
    void RemoveSelectedProtocols();
    void CopySelectedProtocols();
    void ToggleSelectAll(UINT list);

    const std::vector<_USER_LEVEL>& Levels() const { return m_levels; }
    const std::vector<_USER_INFO>& Users() const { return m_users; }
    const std::vector<_HP_ITEM>& Available() const { return m_available; }
    const std::vector<_HP_ITEM>& Selected() const { return m_selected; }
    CString CurrentUserKey() const { return m_userKey; }
    CString CurrentIC() const { return m_ic; }
    // The copy's name: "_Copy" appended while the manager knows the name.
    static CString UniqueName(const CString& name);
    // The group key of a user type, without regard to case; -1 for any other.
    static int GroupKeyOf(const CString& userType);

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL PreTranslateMessage(MSG* msg) override;

private:
    void BindControls();
    void ApplyThemes();
    void MakeColumns();
    void SetArrowImages();
    void AddUserRow(const _USER_INFO& user);
    void FillProtocolList(UINT list, const std::vector<_HP_ITEM>& items);
    void OnItemChanged(UINT list, int row, UINT oldState, UINT newState);
    void UpdateListButtons(UINT list);
    bool CopyOne(const _HP_ITEM& item);
    CEXListCtrl& List(UINT id);
    CString LevelText() const;

    CDialogTemplate m_template;
    CString m_userKey;
    CString m_ic;
    int m_icFilter = 0;
    std::vector<_USER_LEVEL> m_levels;
    std::vector<_USER_INFO> m_users;
    std::vector<_USER_INFO> m_found;
    std::vector<_HP_ITEM> m_available;
    std::vector<_HP_ITEM> m_selected;
    // The item data of each list's rows.
    std::vector<std::unique_ptr<CString>> m_userData;
    std::vector<std::unique_ptr<CString>> m_availableData;
    std::vector<std::unique_ptr<CString>> m_selectedData;
    RECT m_center{0, 0, 0, 0};
    float m_ratio = 1.0f;
    int m_checking = 0;

    CEXStatic m_userGroup, m_levelLabel, m_idLabel, m_hpGroup, m_availableLabel, m_selectedLabel, m_status;
    CEXComboBox m_level;
    CEXEdit m_id;
    CEXListCtrl m_users_, m_availableList, m_selectedList;
    CEXButton m_search, m_selectAvailable, m_add, m_remove, m_selectSelected, m_autoClose, m_copy, m_close;
    CEXProgressCtrl m_progress;
    std::unique_ptr<CRImage> m_downImage;
    std::unique_ptr<CRImage> m_upImage;
};
