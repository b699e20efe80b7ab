// The overlay layouts of the "DICOM Display" page: the working copy of the settings object's
// model, the list's rows, Add, Edit, Remove and Copy, and the copy to the disc profile.
#include "view2d/V2DPageForDemographic.h"

#include "Ylvane/XMsgBox.h"
#include "api/config/VProperties.h"
#include "api/dialogs/XDlgDICOMFieldInformation.h"
#include "api/framework/WindowHelpers.h"
#include "base/Library.h"
#include "ui/CommonControls.h"
#include "ui/WinMessages.h"
#include "view2d/MLSupport/V2DMLSupport.h"
#include "view2d/V2DDlgDemographicLayoutInformation.h"
#include "view2d/V2DOverlayProfileCopy.h"

namespace v2ddemographiclayouts {

// The remove and copy texts are format strings that receive the modality and then the layout name,
// so a translation has to keep two string placeholders in that order.
constexpr UINT kTextRemove = 1180;
constexpr UINT kTextCopy = 1181;
constexpr UINT kTextSeparator = 1400;
// A row with this name in both columns cannot be edited or removed, but it can be copied.
constexpr wchar_t kDefault[] = L"DEFAULT";

// Every modality and layout of one model into another, which loses what it held.
void CopyOverlayModel(const CVProperties& from, CVProperties& to)
{
    // The target is emptied before anything is read, so both arguments must be different objects.
    to.EmptyModality4Demographic();
    for (int i = 0; i < from.GetCountOfModality4Demographic(); ++i) {
        const SModality4Demographic* source = from.GetModality4Demographic(i);
        if (source == nullptr)
            continue;
        auto modality = std::make_unique<SModality4Demographic>(source->m_name);
        for (const auto& layout : source->m_layouts) {
            // Layouts are copied one by one, so later edits in one model do not show in the other.
            auto copy = std::make_unique<SLayout4Demographic>();
            copy->CopyFrom(layout.get());
            modality->m_layouts.push_back(std::move(copy));
        }
        // A nonzero result means the model has taken ownership, so the pointer is released. On
        // refusal the unique_ptr still owns the entry and frees it.
        if (to.AddModality4Demographic(modality.get()) != 0)
            modality.release();
    }
}

bool HoldsSeparator(const CString& text)
{
    // One such character anywhere is enough: "a;b" and "mm/s" both count.
    return text.Find(L';') >= 0 || text.Find(L'/') >= 0;
}

} // namespace v2ddemographiclayouts

void CV2DPageForDemographic::FillLayoutList()
{
    CVProperties* settings = v2dsettings::SheetProperties(this);
    if (settings == nullptr)
        return;
    // Replacing the model frees the former one, so pointers to its modalities and layouts must not
    // be kept across this call.
    m_model = std::make_unique<CVProperties>(settings->GetSectionName());
    v2ddemographiclayouts::CopyOverlayModel(*settings, *m_model);
    // The defaults go into the working copy only. The change flag is not set, so OnApply does not
    // write them until the user edits something.
    if (m_model->GetCountOfModality4Demographic() == 0)
        m_model->InitDefaultDicomProperties();
    m_list.DeleteAllItems();
    for (int i = 0; i < m_model->GetCountOfModality4Demographic(); ++i) {
        const SModality4Demographic* modality = m_model->GetModality4Demographic(i);
        for (const auto& layout : modality->m_layouts)
            AppendRow(modality->m_name, layout->m_name);
    }
}

BOOL CV2DPageForDemographic::OnApply()
{
    CVProperties* settings = v2dsettings::SheetProperties(this);
    // An unchanged page leaves the settings object's overlay model untouched.
    if (settings != nullptr && m_model != nullptr && m_bChanged != 0)
        v2ddemographiclayouts::CopyOverlayModel(*m_model, *settings);
    return CEXPropertyPage::OnApply();
}

int CV2DPageForDemographic::SelectedRow() const
{
    // The search starts before the first row and the list allows a single selection, so this is
    // the selected row, or -1 for none.
    return m_list.GetSafeHwnd() != nullptr ? m_list.GetNextItem(-1, LVNI_SELECTED) : -1;
}

// Returns -1 when the insert fails. Callers may pass that on, since SelectRow and LayoutOfRow both
// reject negative rows.
int CV2DPageForDemographic::AppendRow(const CString& modality, const CString& layout)
{
    const int row = m_list.InsertItem(m_list.GetItemCount(), modality, -1);
    if (row >= 0)
        m_list.SetItemText(row, 1, layout);
    return row;
}

void CV2DPageForDemographic::SelectRow(int row)
{
    if (row < 0)
        return;
    // Changing the state makes the list send LVN_ITEMCHANGED, which leads through OnNotify to
    // ShowRow.
    m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.EnsureVisible(row, FALSE);
}

// Finds the layout by the two texts of the row, not by its position, so row texts and model names
// must change together. The names are handed out even when the lookup fails, but not for a row out
// of range.
SLayout4Demographic* CV2DPageForDemographic::LayoutOfRow(int row, CString* modality, CString* layout) const
{
    if (m_model == nullptr || row < 0 || row >= m_list.GetItemCount())
        return nullptr;
    const CString modalityName = m_list.GetItemText(row, 0);
    const CString layoutName = m_list.GetItemText(row, 1);
    if (modality != nullptr)
        *modality = modalityName;
    if (layout != nullptr)
        *layout = layoutName;
    SModality4Demographic* entry = m_model->GetModality4Demographic(modalityName);
    return entry != nullptr ? entry->GetLayout4Demographic(layoutName) : nullptr;
}

// Callers check m_model first; it is used here without a test.
SModality4Demographic* CV2DPageForDemographic::FindOrAddModality(const CString& name)
{
    if (SModality4Demographic* found = m_model->GetModality4Demographic(name))
        return found;
    auto made = std::make_unique<SModality4Demographic>(name);
    if (m_model->AddModality4Demographic(made.get()) == 0)
        return nullptr;
    // The model owns the entry from here on, and the returned pointer is only borrowed.
    return made.release();
}

void CV2DPageForDemographic::MarkChanged()
{
    // OnApply and OnCopyToDisc copy the model back only when this flag is set, so a change to the
    // model that skips MarkChanged would be lost.
    m_bChanged = 1;
    v2dsettings::ReportChange(this);
}

BOOL CV2DPageForDemographic::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case kAdd: OnAdd(); return TRUE;
        case kEdit: OnEditLayout(); return TRUE;
        case kRemove: OnRemove(); return TRUE;
        case kCopy: OnCopyLayout(); return TRUE;
        case kCopyToDisc: OnCopyToDisc(); return TRUE;
        default: break;
        }
    }
    return CEXPropertyPage::OnCommand(wParam, lParam);
}

BOOL CV2DPageForDemographic::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header != nullptr && header->idFrom == kList && header->code == LVN_ITEMCHANGED) {
        const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
        // The index is -1 when a change applies to the whole list, and then there is no single
        // layout to show.
        if (change->iItem >= 0)
            ShowRow(change->iItem, 1);
    }
    return CEXPropertyPage::OnNotify(wParam, lParam, result);
}

void CV2DPageForDemographic::OnAdd()
{
    if (m_model == nullptr)
        return;
    CV2DDlgDemographicLayoutInformation dialog(this);
    dialog.SetModel(m_model.get());
    if (RunLayoutDialog(dialog) != IDOK)
        return;
    SModality4Demographic* modality = FindOrAddModality(dialog.m_strModality);
    if (modality == nullptr)
        return;
    // The modality comes first because the layout is stored inside it; when the model refuses the
    // modality, neither model nor list has changed.
    modality->m_layouts.push_back(std::make_unique<SLayout4Demographic>(dialog.m_strLayoutName));
    const int row = AppendRow(dialog.m_strModality, dialog.m_strLayoutName);
    SelectRow(row);
    ShowRow(row, 1);
    MarkChanged();
}

void CV2DPageForDemographic::OnEditLayout()
{
    namespace d = v2ddemographiclayouts;
    CString oldModality, oldLayout;
    const int row = SelectedRow();
    // LayoutOfRow also fills in the old names, so it has to run before they are compared with
    // DEFAULT.
    if (m_model == nullptr || row < 0 || LayoutOfRow(row, &oldModality, &oldLayout) == nullptr ||
        (oldModality == d::kDefault && oldLayout == d::kDefault))
        return;
    CV2DDlgDemographicLayoutInformation dialog(this);
    dialog.SetModel(m_model.get());
    dialog.m_strModality = oldModality;
    dialog.m_strLayoutName = oldLayout;
    if (RunLayoutDialog(dialog) != IDOK)
        return;
    SModality4Demographic* from = m_model->GetModality4Demographic(oldModality);
    // Looked up only after the dialog closes, so that the index fits the model as it is now.
    const int index = from != nullptr ? from->GetLayoutIndex4Demographic(oldLayout) : -1;
    if (index < 0)
        return;
    // Moves the layout itself, so its corner lists survive a change of name or modality. The
    // emptied slot is erased at once so that no null layout stays in the list.
    std::unique_ptr<SLayout4Demographic> layout = std::move(from->m_layouts[static_cast<size_t>(index)]);
    from->m_layouts.erase(from->m_layouts.begin() + index);
    layout->m_name = dialog.m_strLayoutName;
    SModality4Demographic* to = FindOrAddModality(dialog.m_strModality);
    if (to == nullptr) {
        // Undoes the step above: the old name and the old index are restored, and the list row was
        // not touched yet.
        layout->m_name = oldLayout;
        from->m_layouts.insert(from->m_layouts.begin() + index, std::move(layout));
        return;
    }
    to->m_layouts.push_back(std::move(layout));
    // Tested after the push_back, because both modalities may be the same: renaming the only
    // layout of CT empties and refills CT, which must stay. Moving that layout from CT to MR
    // leaves CT empty, and it is removed.
    if (from->m_layouts.empty())
        m_model->RemoveModality4Demographic(oldModality);
    m_list.SetItemText(row, 0, dialog.m_strModality);
    m_list.SetItemText(row, 1, dialog.m_strLayoutName);
    MarkChanged();
}

void CV2DPageForDemographic::OnRemove()
{
    namespace d = v2ddemographiclayouts;
    CString modalityName, layoutName;
    const int row = SelectedRow();
    if (m_model == nullptr || row < 0 || row >= m_list.GetItemCount())
        return;
    // Reads the texts directly and not through LayoutOfRow, so a row without a matching layout can
    // still be deleted.
    modalityName = m_list.GetItemText(row, 0);
    layoutName = m_list.GetItemText(row, 1);
    if (modalityName == d::kDefault && layoutName == d::kDefault)
        return;
    CString question;
    question.Format(CV2DMLSupport::GetString(d::kTextRemove), modalityName.GetString(), layoutName.GetString());
    if (Confirm(question) != IDOK)
        return;
    if (SModality4Demographic* modality = m_model->GetModality4Demographic(modalityName)) {
        modality->RemoveLayout4Demographic(layoutName);
        // A modality is dropped with its last layout. RemoveModality4Demographic comes last since
        // the pointer must not be used after it.
        if (modality->m_layouts.empty())
            m_model->RemoveModality4Demographic(modalityName);
    }
    m_list.DeleteItem(row);
    // The deleted row was the selected one, so no layout is current and the grids must not go on
    // showing its fields.
    ClearGrids();
    MarkChanged();
}

void CV2DPageForDemographic::OnCopyLayout()
{
    namespace d = v2ddemographiclayouts;
    CString modalityName, layoutName;
    const int row = SelectedRow();
    if (m_model == nullptr || row < 0 || row >= m_list.GetItemCount())
        return;
    modalityName = m_list.GetItemText(row, 0);
    layoutName = m_list.GetItemText(row, 1);
    CString question;
    question.Format(CV2DMLSupport::GetString(d::kTextCopy), modalityName.GetString(), layoutName.GetString());
    if (Confirm(question) != IDOK)
        return;
    CV2DDlgDemographicLayoutInformation dialog(this);
    dialog.SetModel(m_model.get());
    dialog.m_strModality = modalityName;
    dialog.m_strLayoutName = layoutName;
    if (RunLayoutDialog(dialog) != IDOK)
        return;
    // Fetched after the dialog and before the target is added, so a vanished original ends the
    // copy without leaving a new, empty modality behind.
    SModality4Demographic* source = m_model->GetModality4Demographic(modalityName);
    SLayout4Demographic* original = source != nullptr ? source->GetLayout4Demographic(layoutName) : nullptr;
    if (original == nullptr)
        return;
    SModality4Demographic* target = FindOrAddModality(dialog.m_strModality);
    if (target == nullptr)
        return;
    auto copy = std::make_unique<SLayout4Demographic>();
    copy->CopyFrom(original);
    // Set after CopyFrom so that the dialog's name is the one that stays.
    copy->m_name = dialog.m_strLayoutName;
    target->m_layouts.push_back(std::move(copy));
    const int added = AppendRow(dialog.m_strModality, dialog.m_strLayoutName);
    SelectRow(added);
    ShowRow(added, 1);
    MarkChanged();
}

void CV2DPageForDemographic::OnCopyToDisc()
{
    CVProperties* settings = v2dsettings::SheetProperties(this);
    // What is published is what the disc gets: the page's edits go back first.
    if (settings != nullptr && m_model != nullptr && m_bChanged != 0)
        v2ddemographiclayouts::CopyOverlayModel(*m_model, *settings);
    v2doverlaycopy::CopyOverlayToDiscProfile(settings, ProgramFolder());
}

int CV2DPageForDemographic::TakeFieldDialog(const CXDlgDICOMFieldInformation& dialog, SDcmFieldInfo& entry)
{
    namespace d = v2ddemographiclayouts;
    // The stored entry separates its fields by ";" and ends with "/".
    if (d::HoldsSeparator(dialog.m_strPrefix) || d::HoldsSeparator(dialog.m_strSuffix) ||
        d::HoldsSeparator(dialog.m_strEmptyReplace)) {
        CXMsgBox(CV2DMLSupport::GetString(d::kTextSeparator), 2, this).DoModal();
        return 0;
    }
    dialog.TakeEntry(entry);
    return 1;
}

INT_PTR CV2DPageForDemographic::RunLayoutDialog(CV2DDlgDemographicLayoutInformation& dialog)
{
    return DOMODAL(&dialog);
}

INT_PTR CV2DPageForDemographic::RunFieldDialog(CXDlgDICOMFieldInformation& dialog)
{
    return DOMODAL(&dialog);
}

int CV2DPageForDemographic::Confirm(const CString& text)
{
    // Callers compare the answer with IDOK and treat any other value as a refusal.
    return static_cast<int>(CXMsgBox(text, 0, this).DoModal());
}

CString CV2DPageForDemographic::ProgramFolder() const
{
    return CString(base::ProgramFolder().c_str());
}
