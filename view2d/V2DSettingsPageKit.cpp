/*
 * Ties a settings page to the sheet that holds its values and to the themed controls laid over its
 * dialog children. ReadSetting and SelectByValue carry an integer from the settings object to a
 * drop list; SelectedValue and WriteSetting carry it back, and ReportChange has to be called
 * separately because WriteSetting leaves the sheet unmarked. Lookups that find nothing give null
 * or the caller's fallback. The one piece of shared state is the table of template names, guarded
 * by its own mutex.
 */
#include "view2d/V2DSettingsPageKit.h"

#include "Wendril/EXResMngr.h"
#include "api/config/VProperties.h"
#include "api/dialogs/XSheetForProperties.h"
#include "api/framework/ApiHelpers.h"
#include "ui/Wnd.h"
#include "view2d/MLSupport/V2DMLSupport.h"

#include <map>
#include <mutex>
#include <string>

namespace v2dsettings {

namespace {

CPoint CentreOf(const CWnd* window)
{
    CRect rect;
    if (window != nullptr && window->GetSafeHwnd() != nullptr)
        window->GetWindowRect(&rect);
    return rect.CenterPoint();
}

// The vector owns the control and the returned pointer only borrows it. The theme is set after
// subclassing, when the control has a window.
template <typename Control>
Control* MakeThemed(std::vector<std::unique_ptr<CWnd>>& kept, CWnd* parent, int id, CEXResMngr* resources,
                    UINT theme)
{
    if (parent == nullptr || parent->GetDlgItem(id) == nullptr)
        return nullptr;
    auto control = std::make_unique<Control>();
    if (!control->SubclassDlgItem(static_cast<UINT>(id), parent))
        return nullptr;
    if (resources != nullptr)
        control->SetTheme(resources->GetTheme(theme));
    // Taken before the move, which leaves the unique_ptr empty.
    Control* made = control.get();
    kept.push_back(std::move(control));
    return made;
}

} // namespace

CVProperties* SheetProperties(const CWnd* page)
{
    CWnd* parent = page != nullptr ? page->GetParent() : nullptr;
    auto* sheet = dynamic_cast<CXSheetForProperties*>(parent);
    return sheet != nullptr ? sheet->GetProperties() : nullptr;
}

void ReportChange(const CWnd* page)
{
    CWnd* parent = page != nullptr ? page->GetParent() : nullptr;
    if (auto* sheet = dynamic_cast<CXSheetForProperties*>(parent))
        sheet->ChangedProperties();
}

CEXResMngr* ResourcesUnder(const CWnd* window)
{
    return static_cast<CEXResMngr*>(GetResManager(CentreOf(window)));
}

float RatioUnder(const CWnd* window)
{
    const float ratio = GetResRatio(CentreOf(window));
    return ratio > 0.0F ? ratio : 1.0F;
}

// The fraction is dropped: a ratio of 1.25 gives 6 + 12 = 18.
int ListItemHeight(float ratio)
{
    return 6 + static_cast<int>(10.0F * ratio);
}

LPCWSTR TemplateName(UINT id)
{
    static std::mutex lock;
    static std::map<UINT, std::wstring> names;
    std::lock_guard<std::mutex> guard(lock);
    // A std::map never moves its nodes, so the returned pointer stays valid while other names are
    // added; each name is built once and not changed afterwards.
    std::wstring& name = names[id];
    if (name.empty())
        name = L"Plimsor#" + std::to_wstring(id);
    return name.c_str();
}

void RegisterTemplate(UINT id, const CDialogTemplate& page)
{
    AfxRegisterDialogTemplate(TemplateName(id), page);
}

int ReadSetting(CVProperties* properties, UINT id, int fallback)
{
    int value = fallback;
    if (properties == nullptr || properties->GetProperty(id, &value, nullptr) != 2)
        return fallback;
    return value;
}

void WriteSetting(CVProperties* properties, UINT id, int value)
{
    if (properties != nullptr)
        properties->SetProperty(id, &value, nullptr);
}

void SelectByValue(CComboBox& list, int value, int fallback)
{
    // With entries 1, 2, 4, the value 3 and the fallback 2, row 1 is selected. When neither is
    // listed, -1 clears the selection.
    int fallbackRow = -1;
    for (int row = 0; row < list.GetCount(); ++row) {
        const int data = static_cast<int>(list.GetItemData(row));
        if (data == value) {
            list.SetCurSel(row);
            return;
        }
        if (data == fallback)
            fallbackRow = row;
    }
    list.SetCurSel(fallbackRow);
}

int SelectedValue(const CComboBox& list, int fallback)
{
    const int row = list.GetCurSel();
    return row >= 0 ? static_cast<int>(list.GetItemData(row)) : fallback;
}

void FillNumbered(CComboBox& list, int first, int last)
{
    for (int n = first; n <= last; ++n) {
        CString text;
        text.Format(L"%d", n);
        // The number goes to the row AddString returns, since a sorted list may insert anywhere
        // ("10" before "2").
        list.SetItemData(list.AddString(text), static_cast<DWORD_PTR>(n));
    }
}

void SetItemHeights(CEXComboBox& list, int height)
{
    // Index -1 addresses the selection field, 0 the list items.
    list.SetItemHeight(-1, static_cast<UINT>(height));
    list.SetItemHeight(0, static_cast<UINT>(height));
    list.SetListItemHeight(0, height);
}

CEXButton* CThemedControls::Button(CWnd* parent, int id, CEXResMngr* resources, UINT theme)
{
    return MakeThemed<CEXButton>(m_controls, parent, id, resources, theme);
}

CEXStatic* CThemedControls::Label(CWnd* parent, int id, CEXResMngr* resources, UINT theme)
{
    return MakeThemed<CEXStatic>(m_controls, parent, id, resources, theme);
}

CEXEdit* CThemedControls::Edit(CWnd* parent, int id, CEXResMngr* resources, UINT theme)
{
    return MakeThemed<CEXEdit>(m_controls, parent, id, resources, theme);
}

CEXComboBox* CThemedControls::DropList(CWnd* parent, int id, CEXResMngr* resources, UINT theme)
{
    return MakeThemed<CEXComboBox>(m_controls, parent, id, resources, theme);
}

void CThemedControls::Clear()
{
    // Destroys the controls, so pointers handed out earlier must not be used after this.
    m_controls.clear();
}

void SetLabel(CWnd* parent, int id, UINT textId)
{
    CWnd* child = parent != nullptr && textId != 0 ? parent->GetDlgItem(id) : nullptr;
    if (child != nullptr)
        child->SetWindowText(CV2DMLSupport::GetString(textId));
}

namespace {

CRect PlaceInParent(const CWnd& parent, const CWnd& child)
{
    CRect place;
    child.GetWindowRect(&place);
    parent.ScreenToClient(&place);
    return place;
}

} // namespace

// A label from 100 to 160 whose caption needs 75 is 15 short: a control at 170 on its row moves to
// 185, one at 150 stays. Nothing is ever narrowed.
void FitLabelToCaption(CWnd* parent, CEXStatic& label)
{
    if (parent == nullptr || label.GetSafeHwnd() == nullptr)
        return;
    const CRect place = PlaceInParent(*parent, label);
    const int more = label.GetTextWidth() - place.Width();
    if (more <= 0)
        return;
    for (CWnd* child = parent->GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT)) {
        const CRect at = PlaceInParent(*parent, *child);
        // The comparison with top and bottom is strict, so a control that merely touches the
        // label's edge counts as another row.
        if (child->GetSafeHwnd() != label.GetSafeHwnd() && at.left >= place.right && at.top < place.bottom &&
            at.bottom > place.top)
            child->SetWindowPos(nullptr, at.left + more, at.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    label.SetWindowPos(nullptr, 0, 0, place.Width() + more, place.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace v2dsettings
