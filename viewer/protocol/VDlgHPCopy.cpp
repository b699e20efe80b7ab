/*
 * Sets up a dialog from a template built in memory and fills its user list from the server's
 * answer. OnInitDialog fixes the order: controls are bound before they are themed, columns exist
 * before rows, and the answer is read before the list is filled. ReadUserAnswer stores levels and
 * users in members, which FillUserListByLevel and SearchByID then filter without a new request.
 * The item data of a user row points into m_userData, so the rows and that vector have to be
 * cleared together.
 */
#include "viewer/protocol/VDlgHPCopy.h"

#include "Wendril/EXResMngr.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/host/IXCommonModule.h"
#include "api/host/IXInfoFromServer.h"
#include "api/host/XmlHelpers.h"
#include "ui/CommonControls.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"
#include "ui/WinUserConst.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/toolbox/ToolboxResources.h"
#include "viewer/module/ViewerTextIds.h"

#include <algorithm>

namespace vdlghpcopy {

constexpr UINT kDialogTheme = 903000022;
constexpr UINT kStaticTheme = 912000022;
constexpr UINT kComboTheme = 902000022;
constexpr UINT kEditTheme = 904000022;
constexpr UINT kButtonTheme = 901000022;
constexpr UINT kListTheme = 907000022;
constexpr UINT kProgressTheme = 908000022;

// The captions are fallbacks: OnInitDialog replaces those in its text table, and SetArrowImages
// blanks "v" and "^" once the arrow pictures are set. A new control needs an entry here and in
// BindControls, and one in ApplyThemes if it is to be themed.
CDialogTemplate MakeTemplate()
{
    using D = CVDlgHPCopy;
    // Shared by the three lists; the user list adds single selection, while the two protocol lists
    // allow several rows to be selected.
    const DWORD list = LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP;
    CDialogTemplate t(L"HP Copy", DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 400, 372, L"Tahoma", 9);
    t.GroupBox(L"User", D::kUserGroup, 6, 4, 388, 128)
        .LText(L"User level", D::kLevelLabel, 14, 18, 44, 10)
        .ComboBox(D::kLevel, 60, 16, 110, 100, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP)
        .LText(L"User ID", D::kIDLabel, 182, 18, 34, 10)
        .EditText(D::kID, 218, 16, 110, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP)
        .PushButton(L"Search", D::kSearch, 334, 15, 52, 14)
        .Control(L"", D::kUsers, L"SysListView32", list | LVS_SINGLESEL, 14, 34, 372, 92)
        .GroupBox(L"Hanging protocol item", D::kHPGroup, 6, 136, 388, 194)
        .LText(L"Available HP", D::kAvailableLabel, 14, 150, 80, 10)
        .PushButton(L"Select all", D::kSelectAvailable, 326, 147, 60, 13)
        .Control(L"", D::kAvailable, L"SysListView32", list, 14, 163, 372, 60)
        .PushButton(L"v", D::kAdd, 168, 226, 28, 14)
        .PushButton(L"^", D::kRemove, 204, 226, 28, 14)
        .LText(L"Selected HP", D::kSelectedLabel, 14, 246, 80, 10)
        .PushButton(L"Select all", D::kSelectSelected, 326, 243, 60, 13)
        .Control(L"", D::kSelected, L"SysListView32", list, 14, 259, 372, 64)
        .LText(L"", D::kStatus, 8, 334, 260, 10)
        .Control(L"", D::kProgress, L"msctls_progress32", WS_BORDER, 8, 346, 260, 12)
        .AutoCheckBox(L"Auto close", D::kAutoClose, 276, 334, 60, 10, WS_TABSTOP)
        .PushButton(L"Copy", D::kCopy, 276, 348, 56, 14)
        .PushButton(L"Close", D::kClose, 338, 348, 56, 14);
    return t;
}

CString Text(UINT id)
{
    return CVViewerMLSupport::GetString(id);
}


} // namespace vdlghpcopy

// The template is built in the initializer list because the body already passes its address on.
CVDlgHPCopy::CVDlgHPCopy(CWnd* parent) : m_template(vdlghpcopy::MakeTemplate())
{
    InitModalIndirect(&m_template, parent);
}

CVDlgHPCopy::~CVDlgHPCopy() = default;

CEXListCtrl& CVDlgHPCopy::List(UINT id)
{
    // An id other than the two protocol lists yields the user list, so a wrong id goes unnoticed.
    return id == kAvailable ? m_availableList : id == kSelected ? m_selectedList : m_users_;
}

void CVDlgHPCopy::BindControls()
{
    const std::pair<CWnd*, UINT> controls[] = {{&m_userGroup, kUserGroup},
                                               {&m_levelLabel, kLevelLabel},
                                               {&m_idLabel, kIDLabel},
                                               {&m_hpGroup, kHPGroup},
                                               {&m_availableLabel, kAvailableLabel},
                                               {&m_selectedLabel, kSelectedLabel},
                                               {&m_status, kStatus},
                                               {&m_level, kLevel},
                                               {&m_id, kID},
                                               {&m_users_, kUsers},
                                               {&m_availableList, kAvailable},
                                               {&m_selectedList, kSelected},
                                               {&m_search, kSearch},
                                               {&m_selectAvailable, kSelectAvailable},
                                               {&m_add, kAdd},
                                               {&m_remove, kRemove},
                                               {&m_selectSelected, kSelectSelected},
                                               {&m_autoClose, kAutoClose},
                                               {&m_copy, kCopy},
                                               {&m_close, kClose},
                                               {&m_progress, kProgress}};
    // The child windows must exist by now, and the members may be used as controls only after this
    // loop.
    for (const auto& [control, id] : controls)
        control->SubclassDlgItem(id, this);
}

void CVDlgHPCopy::ApplyThemes()
{
    CRect window;
    GetWindowRect(&window);
    // The resource manager is picked by the window's centre point. Without one the controls keep
    // their default look; a single missing theme skips just its own group.
    auto* resources = static_cast<CEXResMngr*>(GetResManager(window.CenterPoint()));
    if (resources == nullptr)
        return;
    auto theme = [resources](UINT id) { return resources->GetTheme(id); };
    if (ITheme* t = theme(vdlghpcopy::kDialogTheme))
        SetTheme(t);
    if (ITheme* t = theme(vdlghpcopy::kStaticTheme))
        for (CEXStatic* s :
             {&m_userGroup, &m_levelLabel, &m_idLabel, &m_hpGroup, &m_availableLabel, &m_selectedLabel, &m_status})
            s->SetTheme(t);
    if (ITheme* t = theme(vdlghpcopy::kComboTheme))
        m_level.SetTheme(t);
    if (ITheme* t = theme(vdlghpcopy::kEditTheme))
        m_id.SetTheme(t);
    if (ITheme* t = theme(vdlghpcopy::kButtonTheme))
        for (CEXButton* b :
             {&m_search, &m_selectAvailable, &m_add, &m_remove, &m_selectSelected, &m_autoClose, &m_copy, &m_close})
            b->SetTheme(t);
    if (ITheme* t = theme(vdlghpcopy::kListTheme))
        for (CEXListCtrl* l : {&m_users_, &m_availableList, &m_selectedList})
            l->SetTheme(t);
    if (ITheme* t = theme(vdlghpcopy::kProgressTheme))
        m_progress.SetTheme(t);
}

void CVDlgHPCopy::MakeColumns()
{
    struct Columns {
        CEXListCtrl* list;
        std::vector<UINT> texts;
    };
    // The number of texts sets the number of columns. The four of the user list must stay in the
    // order in which AddUserRow writes its cells.
    const Columns all[] = {{&m_users_, {1443, 1093, 1444, 1445}},
                           {&m_availableList, {1270, 1451, 1096, 1097, 1452}},
                           {&m_selectedList, {1270, 1451, 1096, 1097, 1452}}};
    for (const Columns& c : all) {
        c.list->DeleteAllItems();
        // Deleting column 0 moves the next one into its place, so the loop ends when none is left
        // and a repeated call does not append a second set.
        while (c.list->DeleteColumn(0)) {
        }
        CRect client;
        c.list->GetClientRect(&client);
        // Equal shares, rounded down: a client width of 402 with five columns gives 80 each and
        // leaves 2 pixels over.
        const int width = client.Width() / static_cast<int>(c.texts.size());
        for (size_t i = 0; i < c.texts.size(); ++i)
            c.list->InsertColumn(static_cast<int>(i), vdlghpcopy::Text(c.texts[i]), LVCFMT_LEFT, width);
    }
}

BOOL CVDlgHPCopy::OnInitDialog()
{
    CEXDialog::OnInitDialog();
    BindControls();
    CRect window;
    GetWindowRect(&window);
    // SetArrowImages chooses its picture size from this ratio, so it has to be set before that
    // call.
    m_ratio = GetResRatio(window.CenterPoint());
    SetWindowText(vdlghpcopy::Text(viewer_texts::kTextHPCopy));
    const std::pair<UINT, UINT> texts[] = {{kUserGroup, 1439},       {kLevelLabel, 1440},    {kIDLabel, 1441},
                                           {kSearch, 1442},          {kHPGroup, 1446},       {kAvailableLabel, 1447},
                                           {kSelectAvailable, 1448}, {kSelectedLabel, 1450}, {kSelectSelected, 1448},
                                           {kAutoClose, 1453},       {kCopy, 1454},          {kClose, 1134}};
    for (const auto& [id, text] : texts)
        SetDlgItemText(static_cast<int>(id), vdlghpcopy::Text(text));
    ApplyThemes();
    // Info tips and grid lines: the list layer draws neither.
    const DWORD look = LVS_EX_FULLROWSELECT;
    m_users_.SetExtendedStyle(look);
    m_availableList.SetExtendedStyle(look | LVS_EX_CHECKBOXES);
    m_selectedList.SetExtendedStyle(look | LVS_EX_CHECKBOXES);
    SetArrowImages();
    // An empty m_center leaves the window where it is. Otherwise the window is centred on it: for
    // a rectangle from (0,0) to (1000,800) and a window of 400 by 300, the middle is (500,400) and
    // the top-left corner becomes (300,250).
    if (m_center.right > m_center.left || m_center.bottom > m_center.top) {
        const CPoint middle((m_center.left + m_center.right) / 2, (m_center.top + m_center.bottom) / 2);
        MoveWindow(middle.x - window.Width() / 2, middle.y - window.Height() / 2, window.Width(), window.Height(),
                   FALSE);
    }
    // Shown before the user request below, so the window is already visible while the answer is
    // being fetched.
    ShowWindow(SW_SHOW);
    MakeColumns();
    m_progress.SetRange32(0, 100);
    // Added first so that it is entry 0, which is selected below. LevelText and both list fillers
    // compare against this exact text, so changing it here alone would make the entry match no
    // user.
    m_level.AddString(L"Any level");
    IXMLDOMDocumentPtr answer = CreateEmptyXMLDocument(FALSE);
    auto* studyList = GetGlobalObject<IXCommonModule>(corbant::kGlobalStudyListModule);
    // If the module is missing or the request gives no answer, the dialog still opens, with "Any
    // level" as the sole choice.
    if (studyList != nullptr && studyList->Request(kUserRequest, nullptr, nullptr, &answer) > 0 && answer)
        ReadUserAnswer(answer);
    m_level.SetCurSel(0);
    // Called directly because SetCurSel sends no selection-change notification.
    FillUserListByLevel();
    CheckDlgButton(kAutoClose, BST_UNCHECKED);
    // Both protocol lists are still empty here, so there is nothing to select, move or copy.
    for (UINT id : {kAdd, kRemove, kSelectAvailable, kSelectSelected, kCopy})
        if (CWnd* w = GetDlgItem(static_cast<int>(id)))
            w->EnableWindow(FALSE);
    return TRUE;
}

void CVDlgHPCopy::SetArrowImages()
{
    // The ratio is cut to whole per cent: 1.0 gives 100 and the first picture, 1.25 gives 125 and
    // the third, 1.6 gives 160 and the second. The limits belong to the middle range from 120 to
    // 159.
    const int percent = static_cast<int>(m_ratio * 100);
    const UINT down = percent <= 119 ? 6084 : percent > 159 ? 6085 : 6086;
    const UINT up = percent <= 119 ? 6087 : percent > 159 ? 6088 : 6089;
    toolbox::ViewerResources();
    const CString file = toolbox::ViewerLibraryFileName();
    // Leaving here keeps "v" and "^" as the button captions.
    if (file.IsEmpty())
        return;
    // The button is handed a raw pointer, so the member has to keep the image alive as long as the
    // button may draw it.
    m_downImage = std::make_unique<CRImage>();
    m_downImage->SetResource(file, down, 4, 1, 0, 0, MASK_MODE_COLOR, toolbox::kToolMask);
    m_add.SetIcon(m_downImage.get());
    m_upImage = std::make_unique<CRImage>();
    m_upImage->SetResource(file, up, 4, 1, 0, 0, MASK_MODE_COLOR, toolbox::kToolMask);
    m_remove.SetIcon(m_upImage.get());
    SetDlgItemText(kAdd, CString());
    SetDlgItemText(kRemove, CString());
}

void CVDlgHPCopy::ReadUserAnswer(IXMLDOMDocumentPtr answer)
{
    m_levels.clear();
    m_users.clear();
    if (!answer)
        return;
    auto* profile = GetGlobalObject<IXInfoFromServer>(corbant::kGlobalInfoFromServer);
    m_userKey.Empty();
    m_ic.Empty();
    // Without a profile the own key stays empty, and FillUserListByLevel then lists nobody.
    if (profile != nullptr) {
        m_userKey.Format(L"%d", profile->GetUserID());
        m_icFilter = profile->IsInstitutionFilterEnabled();
    }
    if (IXMLDOMNodePtr response = answer->selectSingleNode(L"//response")) {
        CString path;
        // For key 42 the path is ./user[uk/text()='42'], which finds the current user's own entry;
        // its ic is what the filter compares with the other users.
        path.Format(L"./user[uk/text()='%s']", m_userKey.GetString());
        if (IXMLDOMNodePtr me = response->selectSingleNode(path))
            m_ic = GetChildText(me, L"ic");
    }
    IXMLDOMNodeListPtr levels = answer->selectNodes(L"//response/user_level/level");
    for (long i = 0; levels && i < levels.Getlength(); ++i) {
        IXMLDOMNodePtr node = levels.Getitem(i);
        _USER_LEVEL level{GetChildText(node, L"level_code"), GetChildText(node, L"level_name")};
        // A repeated code is not offered twice in the combo box, though it still goes into
        // m_levels, where the first entry with that code wins the lookup below.
        const bool known = std::any_of(m_levels.begin(), m_levels.end(),
                                       [&level](const _USER_LEVEL& l) { return l.Code == level.Code; });
        if (!known && m_level.GetSafeHwnd() != nullptr)
            m_level.AddString(level.Name);
        m_levels.push_back(level);
    }
    IXMLDOMNodeListPtr users = answer->selectNodes(L"//response/user");
    for (long i = 0; users && i < users.Getlength(); ++i) {
        IXMLDOMNodePtr node = users.Getitem(i);
        // The values follow the member order of _USER_INFO. The empty text stands for the level
        // name, which is looked up next and therefore needs the levels to be read before the
        // users.
        _USER_INFO user{GetChildText(node, L"./uk"), GetChildText(node, L"./id"), GetChildText(node, L"./un"),
                        CString(), GetChildText(node, L"./ic")};
        const CString code = GetChildText(node, L"./lc");
        // A user whose code matches no level keeps an empty level name and so appears under "Any
        // level" alone.
        for (const _USER_LEVEL& l : m_levels)
            if (l.Code == code) {
                user.LevelName = l.Name;
                break;
            }
        m_users.push_back(user);
    }
}

CString CVDlgHPCopy::LevelText() const
{
    CString text;
    // A missing control or no selection gives -1, which ends up as "Any level"; callers never get
    // an empty text.
    const int chosen = m_level.GetSafeHwnd() != nullptr ? m_level.GetCurSel() : -1;
    if (chosen >= 0)
        m_level.GetLBText(chosen, text);
    return text.IsEmpty() ? CString(L"Any level") : text;
}

void CVDlgHPCopy::AddUserRow(const _USER_INFO& user)
{
    const int row = m_users_.InsertItem(m_users_.GetItemCount(), user.ID.GetString(), -1);
    m_users_.SetItemText(row, 1, user.Name);
    m_users_.SetItemText(row, 2, user.LevelName);
    m_users_.SetItemText(row, 3, user.IC);
    // The key string lives on the heap behind a unique pointer, so the address stored in the row
    // stays valid when the vector grows.
    m_userData.push_back(std::make_unique<CString>(user.Key));
    m_users_.SetItemData(row, reinterpret_cast<DWORD_PTR>(m_userData.back().get()));
}

// The site's institution filter holds for every user list, the search's too, so that users of
// other institutions and their protocols are never offered.
void CVDlgHPCopy::FillUserListByLevel()
{
    // Returns before clearing, so rows already shown stay.
    if (m_users.empty() || m_userKey.IsEmpty())
        return;
    // The rows go first, then the strings they point to.
    m_users_.DeleteAllItems();
    m_userData.clear();
    const CString level = LevelText();
    for (const _USER_INFO& user : m_users) {
        // The current user is left out of the list.
        if (user.Key == m_userKey)
            continue;
        if (level != L"Any level" && level != user.LevelName)
            continue;
        // With the filter on, an empty own ic excludes everyone rather than letting everyone
        // through.
        if (m_icFilter != 0 && (m_ic.IsEmpty() || m_ic != user.IC))
            continue;
        AddUserRow(user);
    }
}

void CVDlgHPCopy::SearchByID()
{
    const CString level = LevelText();
    CString id;
    GetDlgItemText(kID, id);
    // An empty ID means no search: the list goes back to the users of the chosen level.
    if (id.IsEmpty()) {
        FillUserListByLevel();
        return;
    }
    m_found.clear();
    // Matches any part of the ID, with case respected: "12" finds "4123". m_found is filled before
    // the exclusions below, so a row number in the list is not an index into it.
    for (const _USER_INFO& user : m_users)
        if ((level == L"Any level" || level == user.LevelName) && user.ID.Find(id) >= 0)
            m_found.push_back(user);
    m_users_.DeleteAllItems();
    m_userData.clear();
    for (const _USER_INFO& user : m_found) {
        // These two exclusions repeat those of FillUserListByLevel; a change to one method has to
        // be made in the other, or a search would offer different users than the plain list.
        if (user.Key == m_userKey)
            continue;
        if (m_icFilter != 0 && (m_ic.IsEmpty() || m_ic != user.IC))
            continue;
        AddUserRow(user);
    }
}
