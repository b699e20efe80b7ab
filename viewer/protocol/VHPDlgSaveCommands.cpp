// The save dialog's commands: the name check, the protocol-level and image-set conditions, the
// navigation between image sets, the two "Apply to all" buttons and Save.
#include "viewer/protocol/VHPDlgSave.h"

#include "Ylvane/XMsgBox.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/IVDataManager.h"
#include "api/host/ObjectIds.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "ui/WinMessages.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/protocol/VHPManager.h"

namespace vhpdlgsavecommands {

// These ids are looked up in the string table by Message. The station list text below is a plain
// string instead, so KeepRegisteredAETitle builds its box itself.
constexpr UINT kEmptyNameText = 1062;
constexpr UINT kNameUsedText = 1063;
constexpr UINT kInvalidNameText = 1070;
constexpr UINT kNotCheckedText = 1075;
const wchar_t kUnregisteredAETitle[] =
    L"The AE title can't be saved because it is not registered in station list.";

// May return null, so callers test it before use.
CVHPManager* Protocols()
{
    return GetViewerObject<CVHPManager>(corbant::kViewerHPManager);
}

// Null both without a data manager and without an open study. OnProtocolCheck treats the two alike
// and works with empty values then.
CVDataStudyInfo* CurrentStudy()
{
    auto* data = GetViewerObject<IVDataManager>(corbant::kViewerDataManager);
    return data != nullptr ? data->GetCurrentStudy() : nullptr;
}

// The station list holds the title (without regard to case); an empty title is never held.
bool IsRegisteredAETitle(const CString& title)
{
    CVHPManager* protocols = Protocols();
    if (protocols == nullptr || title.IsEmpty())
        return false;
    // The list is read place by place until GetAETitle returns 0. The text from that last call is
    // still compared first, so the final entry counts too. Key and text are fresh in each pass, so
    // a call that fills nothing cannot match on the text of the place before.
    for (int place = 0;; ++place) {
        int key = -1;
        CString text;
        const int more = protocols->GetAETitle(place, &key, &text);
        if (!text.IsEmpty() && text.CompareNoCase(title) == 0)
            return true;
        if (more == 0)
            return false;
    }
}

} // namespace vhpdlgsavecommands

int CVHPDlgSave::Message(UINT textId, int type)
{
    CXMsgBox box(CVViewerMLSupport::GetString(textId), type, this);
    return static_cast<int>(box.DoModal());
}

// Returns TRUE once a handler has taken the command. The check and edit helpers return false for
// an id that is not theirs, so the image-set helper is asked first, then the protocol one, and
// what neither claims, such as IDOK, goes on to the base class.
BOOL CVHPDlgSave::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (code == BN_CLICKED) {
        switch (id) {
        case kCheckName: OnCheckName(); return TRUE;
        case kPrev: OnPrev(); return TRUE;
        case kNext: OnNext(); return TRUE;
        case kApplyStudies: ApplyToAllStudies(); return TRUE;
        case kApplySeries: ApplyToAllSeries(); return TRUE;
        default: break;
        }
        if (OnImageSetCheck(id) || OnProtocolCheck(id))
            return TRUE;
    } else if (code == EN_CHANGE && m_filling == 0) {
        // Reached only for changes made by the user. While m_filling is not 0 the notification
        // goes to the base class, and neither the name check nor a stored text is touched.
        if (id == kName) {
            OnChangeName();
            return TRUE;
        }
        if (OnImageSetEdit(id) || OnProtocolEdit(id))
            return TRUE;
    }
    return CEXDialog::OnCommand(wParam, lParam);
}

// A check holds only for the exact text it was made on. One typed character withdraws it, disables
// Save and puts the first caption back on the check button. m_hpName keeps its old value until the
// next check.
void CVHPDlgSave::OnChangeName()
{
    m_nameChecked = 0;
    Enable(IDOK, false);
    SetDlgItemText(kCheckName, CVViewerMLSupport::GetString(kCheckText));
}

// The tests run from cheap to costly: empty, well formed, already taken. The first that fails
// shows its message and ends the check, and only a name that passes them enables Save.
void CVHPDlgSave::OnCheckName()
{
    using namespace vhpdlgsavecommands;
    const CString name = Text(kName);
    if (name.IsEmpty()) {
        Message(kEmptyNameText, 2);
        return;
    }
    // Prefix "CT-2" and user part "Head-Neck" give "CT-2-Head-Neck", the form SplitName takes
    // apart again at the second dash. The member is set before the tests, so m_nameChecked, not
    // m_hpName, tells whether the name was accepted.
    m_hpName = Text(kPrefix) + L"-" + name;
    CVHPManager* protocols = Protocols();
    if (CVHPManager::IsValidName(m_hpName) == 0) {
        Message(kInvalidNameText, 2);
        return;
    }
    // No protocol exists yet for this name, so -1 goes where CVHPDlg::SaveHP passes the key of the
    // protocol being edited.
    if (protocols != nullptr && protocols->CheckSameHPName(-1, m_hpName) != 0) {
        Message(kNameUsedText, 2);
        return;
    }
    m_nameChecked = 1;
    Enable(IDOK, true);
    SetDlgItemText(kCheckName, CVViewerMLSupport::GetString(kCheckedText));
}

// Nothing has to be stored before moving, because the check and edit handlers write each change
// into the current record at once. Stepping from 1 to 0 disables Prev, and Next becomes usable
// again.
void CVHPDlgSave::OnPrev()
{
    if (m_currentImageSet > 0) {
        --m_currentImageSet;
        if (m_currentImageSet == 0)
            Enable(kPrev, false);
    }
    Enable(kNext, true);
    ShowImageSet();
}

// The mirror of OnPrev. With 3 image sets, the step from 1 to 2 reaches the last index and
// disables Next.
void CVHPDlgSave::OnNext()
{
    if (m_currentImageSet < GetImageSetCount() - 1) {
        ++m_currentImageSet;
        if (m_currentImageSet == GetImageSetCount() - 1)
            Enable(kNext, false);
    }
    Enable(kPrev, true);
    ShowImageSet();
}

// Returns false without a current record or for an id it does not know, which lets OnCommand try
// OnProtocolCheck. Ticking a series condition clears those it cannot stand with, in the record and
// in the boxes side by side, so that what is saved stays what is shown. Unticking clears nothing
// else.
bool CVHPDlgSave::OnImageSetCheck(UINT id)
{
    if (m_currentImageSet < 0 || m_currentImageSet >= GetImageSetCount())
        return false;
    _HPSAVEISINFO& r = m_imageSets[static_cast<size_t>(m_currentImageSet)];
    const int on = Checked(id);
    const auto uncheck = [this](std::initializer_list<UINT> ids) {
        for (UINT box : ids)
            Check(box, 0);
    };
    switch (id) {
    case kISModalityCheck: r.UseModality = on; return true;
    case kHistoricOrder: r.UseHistoricOrder = on; return true;
    case kSpecialty: r.UseSameSpecialty = on; return true;
    case kISBodyPartCheck: r.UseBodyPart = on; Enable(kISBodyPart, on != 0); return true;
    case kISRequestCheck: r.UseRequestName = on; Enable(kISRequest, on != 0); return true;
    case kISStudyDescCheck: r.UseStudyDescription = on; Enable(kISStudyDesc, on != 0); return true;
    // Combining takes the whole set of series, so it leaves no room for the four conditions that
    // pick a single one.
    case kCombine:
        r.CombineSeries = on;
        if (on != 0) {
            r.UseSequenceNumber = r.UseSeriesNumber = r.UseSeriesOrder = r.UseSeriesDescription = 0;
            uncheck({kSequence, kSeriesNumberCheck, kSeriesOrder, kSeriesDescCheck});
        }
        return true;
    // A sequence number may stay beside the series number, so it is not cleared here.
    case kSeriesNumberCheck:
        r.UseSeriesNumber = on;
        if (on != 0) {
            r.CombineSeries = r.UseSeriesOrder = r.UseSeriesDescription = 0;
            uncheck({kCombine, kSeriesOrder, kSeriesDescCheck});
        }
        return true;
    case kSeriesOrder:
        r.UseSeriesOrder = on;
        if (on != 0) {
            r.UseSequenceNumber = r.UseSeriesNumber = r.CombineSeries = 0;
            uncheck({kSequence, kSeriesNumberCheck, kCombine});
        }
        return true;
    // Series order and sequence number may stay beside a description. Only the series number and
    // combining are dropped.
    case kSeriesDescCheck:
        r.UseSeriesDescription = on;
        if (on != 0) {
            r.UseSeriesNumber = r.CombineSeries = 0;
            uncheck({kSeriesNumberCheck, kCombine});
        }
        Enable(kSeriesDesc, on != 0);
        return true;
    case kSequence:
        r.UseSequenceNumber = on;
        if (on != 0) {
            r.CombineSeries = 0;
            uncheck({kCombine});
        }
        return true;
    default: return false;
    }
}

// Stores the text as it is typed and leaves the matching Use flag alone. OnOK drops the flag later
// if the text ended up empty.
bool CVHPDlgSave::OnImageSetEdit(UINT id)
{
    if (m_currentImageSet < 0 || m_currentImageSet >= GetImageSetCount())
        return false;
    _HPSAVEISINFO& r = m_imageSets[static_cast<size_t>(m_currentImageSet)];
    switch (id) {
    case kISBodyPart: r.BodyPart = Text(id); return true;
    case kISRequest: r.RequestName = Text(id); return true;
    case kISStudyDesc: r.StudyDescription = Text(id); return true;
    case kSeriesDesc: r.SeriesDescription = Text(id); return true;
    default: return false;
    }
}

// Ticking a condition takes its value from the current study, replacing what was typed before.
// Unticking empties the member but leaves the study's value visible in the disabled edit as a
// preview.
bool CVHPDlgSave::OnProtocolCheck(UINT id)
{
    const CVDataStudyInfo* current = vhpdlgsavecommands::CurrentStudy();
    // The protocol's body part comes from the first series. It is empty for a study without
    // series.
    const CVDataSeriesInfo* first =
        current != nullptr && current->GetSeriesCount() > 0 ? current->GetSeriesInfo(0) : nullptr;
    const int state = IsDlgButtonChecked(static_cast<int>(id));
    // The AE title is handled apart because its edit is not enabled here: the title is shown
    // whatever the state, and a third, undetermined state leaves m_aeTitle as it was.
    if (id == kAETitleCheck) {
        const CString title = current != nullptr ? current->Record().GetAETitle() : CString();
        if (state == BST_CHECKED)
            m_aeTitle = title;
        else if (state == BST_UNCHECKED)
            m_aeTitle.Empty();
        ShowText(kAETitle, title);
        return true;
    }
    CString* member = nullptr;
    CString value;
    UINT edit = 0;
    switch (id) {
    case kBodyPartCheck:
        member = &m_bodyPart, edit = kBodyPart;
        value = first != nullptr ? first->GetBodyPart() : CString();
        break;
    case kRequestCheck:
        member = &m_requestName, edit = kRequest;
        value = current != nullptr ? current->Record().GetRequestName() : CString();
        break;
    case kStudyDescCheck:
        member = &m_studyDescription, edit = kStudyDesc;
        value = current != nullptr ? current->GetStudyDescription() : CString();
        break;
    default: return false;
    }
    if (state == BST_CHECKED) {
        *member = value;
        ShowText(edit, *member);
    } else {
        member->Empty();
        ShowText(edit, value);
    }
    Enable(edit, state == BST_CHECKED);
    return true;
}

bool CVHPDlgSave::OnProtocolEdit(UINT id)
{
    switch (id) {
    case kBodyPart: m_bodyPart = Text(id); return true;
    case kRequest: m_requestName = Text(id); return true;
    case kStudyDesc: m_studyDescription = Text(id); return true;
    default: return false;
    }
}

// Copies the ticks on screen to the image sets that show another study than the current one. Only
// flags are copied: each set keeps its own texts, so a flag that lands on an empty text is dropped
// in OnOK.
void CVHPDlgSave::ApplyToAllStudies()
{
    const int modality = Checked(kISModalityCheck);
    const int historic = Checked(kHistoricOrder);
    const int bodyPart = Checked(kISBodyPartCheck);
    const int request = Checked(kISRequestCheck);
    const int description = Checked(kISStudyDescCheck);
    for (int i = 0; i < GetImageSetCount(); ++i) {
        if (IsOfCurrentStudy(i))
            continue;
        _HPSAVEISINFO& r = m_imageSets[static_cast<size_t>(i)];
        r.UseModality = modality;
        r.UseHistoricOrder = historic;
        r.UseBodyPart = bodyPart;
        r.UseRequestName = request;
        r.UseStudyDescription = description;
    }
}

// Here sets of the current study are included. The five flags are copied together, so the
// exclusions made by OnImageSetCheck carry over to the other records.
void CVHPDlgSave::ApplyToAllSeries()
{
    const int combine = Checked(kCombine);
    const int number = Checked(kSeriesNumberCheck);
    const int order = Checked(kSeriesOrder);
    const int description = Checked(kSeriesDescCheck);
    const int sequence = Checked(kSequence);
    for (_HPSAVEISINFO& r : m_imageSets) {
        r.CombineSeries = combine;
        r.UseSeriesNumber = number;
        r.UseSeriesOrder = order;
        r.UseSeriesDescription = description;
        r.UseSequenceNumber = sequence;
    }
}

// An unregistered title does not stop Save. The user is told, the title is emptied and OnOK goes
// on without that condition.
void CVHPDlgSave::KeepRegisteredAETitle()
{
    if (Checked(kAETitleCheck) == 0) {
        m_aeTitle.Empty();
        return;
    }
    if (!vhpdlgsavecommands::IsRegisteredAETitle(m_aeTitle)) {
        CXMsgBox box(vhpdlgsavecommands::kUnregisteredAETitle, 2, this);
        box.DoModal();
        m_aeTitle.Empty();
    }
}

// The results are tidied before the dialog closes, so that an empty text read by the caller means
// no condition. Without a passed name check nothing is changed and the dialog stays open.
void CVHPDlgSave::OnOK()
{
    if (m_nameChecked == 0) {
        Message(vhpdlgsavecommands::kNotCheckedText, 0);
        return;
    }
    // A ticked condition without text has nothing to compare with, so its flag is taken back.
    for (_HPSAVEISINFO& r : m_imageSets) {
        if (r.BodyPart.IsEmpty())
            r.UseBodyPart = 0;
        if (r.RequestName.IsEmpty())
            r.UseRequestName = 0;
        if (r.StudyDescription.IsEmpty())
            r.UseStudyDescription = 0;
        if (r.SeriesDescription.IsEmpty())
            r.UseSeriesDescription = 0;
    }
    KeepRegisteredAETitle();
    if (Checked(kBodyPartCheck) == 0)
        m_bodyPart.Empty();
    if (Checked(kRequestCheck) == 0)
        m_requestName.Empty();
    if (Checked(kStudyDescCheck) == 0)
        m_studyDescription.Empty();
    EndDialog(IDOK);
}

LRESULT CVHPDlgSave::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        // The base class handles the destruction while both images still exist. They are released
        // after it, and its answer is kept to be returned.
        const LRESULT answer = CEXDialog::WindowProc(message, wParam, lParam);
        m_prevImage.reset();
        m_nextImage.reset();
        return answer;
    }
    return CEXDialog::WindowProc(message, wParam, lParam);
}
