// The capture list's clicks, wheel, Delete key, context menu and deletes.
#include "viewer/thumbnail/VThumbnaillist4Capture.h"

#include "viewer/thumbnail/VSendDocument.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/host/IVDataManager.h"
#include "api/host/IXCaptureManager.h"
#include "api/study/VDataStudyInfo.h"
#include "api/render3d/VDataUnit.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "ui/Menu.h"
#include "ui/PopupMenu.h"
#include "Ylvane/XMsgBox.h"
#include "viewer/loading/VDataManager.h"
#include "api/framework/StandInJournal.h"
#include "viewer/module/ViewerMLSupport.h"
#include "Ylvane/XMsgBox.h"

#include <algorithm>

namespace capturelistinput {

constexpr UINT kDeleteKey = 46;

struct MenuEntry {
    UINT id;
    const wchar_t* text;
};

constexpr MenuEntry kFormats[] = {
    {0, L"Jpg file"}, {1, L"Bmp file"}, {2, L"DICOM file"}, {3, L"Avi file"}, {4, L"TIFF file"},
};

} // namespace capturelistinput

void CVThumbnaillist4Capture::OnLButtonDown(UINT flags, CPoint point)
{
    const int hit = HitTestCapture(point);
    if (hit >= 0) {
        if (flags == (MK_LBUTTON | MK_CONTROL)) {
            const auto found = std::lower_bound(m_selection.begin(), m_selection.end(), hit);
            if (found != m_selection.end() && *found == hit)
                m_selection.erase(found);
            else
                m_selection.insert(found, hit);
        } else if (flags == (MK_LBUTTON | MK_SHIFT)) {
            m_selection.clear();
            for (int i = std::max(0, std::min(m_anchor, hit)); i <= std::max(m_anchor, hit); ++i)
                m_selection.push_back(i);
        } else if (flags == MK_LBUTTON) {
            m_selection.assign(1, hit);
        }
    } else if (!m_selection.empty()) {
        m_selection.clear();
    }
    m_anchor = hit;
    Invalidate(FALSE);
    Default();
}

void CVThumbnaillist4Capture::OnRButtonDown(UINT flags, CPoint point)
{
    const int hit = HitTestCapture(point);
    if (!m_selection.empty()) {
        const bool inside = std::find(m_selection.begin(), m_selection.end(), hit) != m_selection.end();
        if (hit < 0)
            m_selection.clear();
        else if (!inside && flags == MK_RBUTTON)
            m_selection.assign(1, hit);
    } else if (hit >= 0) {
        m_selection.assign(1, hit);
    }
    m_anchor = hit;
    Invalidate(FALSE);
    Default();
}

BOOL CVThumbnaillist4Capture::OnMouseWheel(UINT /*flags*/, short delta, CPoint /*point*/)
{
    const int items = GetItemCount();
    if (delta > 0) {
        if (m_firstVisible > 0)
            ScrollUp(m_pageSize);
    } else {
        if (m_pageSize >= items)
            return TRUE;
        if (m_pageSize + m_firstVisible < items)
            ScrollDown(m_pageSize);
    }
    if (CWnd* parent = GetParent())
        parent->SendMessage(kPageButtonsChanged, static_cast<WPARAM>(m_displayMode), reinterpret_cast<LPARAM>(this));
    return TRUE;
}

BOOL CVThumbnaillist4Capture::PreTranslateMessage(MSG* msg)
{
    if (msg != nullptr && msg->message == WM_KEYDOWN && msg->wParam == capturelistinput::kDeleteKey) {
        CXMsgBox box(CVViewerMLSupport::GetString(kDeleteText), 0, nullptr);
        if (box.DoModal() == 1)
            DeleteSelectedCaptures();
        return TRUE;
    }
    return CListCtrl::PreTranslateMessage(msg);
}

LRESULT CVThumbnaillist4Capture::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Losing the focus keeps the selection as the list drew it.
    if (message == WM_KILLFOCUS)
        return 1;
    return CListCtrl::WindowProc(message, wParam, lParam);
}

void CVThumbnaillist4Capture::AppendSaveMenu(CMenu& menu, const std::vector<int>& captures, bool all, IXCaptureSet* set)
{
    int multi = 0;
    int movies = 0;
    for (const int index : captures) {
        const int frames = set->GetFrameCount(index);
        multi += frames > 1 ? 1 : 0;
        movies += frames >= 3 ? 1 : 0;
    }
    const int count = static_cast<int>(captures.size());
    bool stills = true;
    bool movie = true;
    if (count == 1 && !all) {
        stills = movies == 0;
        movie = movies == 1;
    } else {
        stills = multi == 0;
        movie = multi == count;
    }
    const UINT single[5] = {kCmdSaveJpg, kCmdSaveBmp, kCmdSaveDicom, kCmdSaveAvi, kCmdSaveTiff};
    const UINT every[5] = {kCmdSaveAllJpg, kCmdSaveAllBmp, kCmdSaveAllDicom, kCmdSaveAllAvi, kCmdSaveAllTiff};
    for (const capturelistinput::MenuEntry& entry : capturelistinput::kFormats) {
        const UINT id = all ? every[entry.id] : single[entry.id];
        const bool enabled = entry.id == 2 || (entry.id == 3 ? movie : stills);
        menu.AppendMenu(MF_STRING | (enabled ? 0u : MF_GRAYED), id, entry.text);
    }
}

bool CVThumbnaillist4Capture::BuildContextMenu(CMenu& popup)
{
    IXCaptureSet* set = CaptureSet();
    if (set == nullptr || GetItemCount() == 0 || m_selection.empty())
        return false;
    popup.CreatePopupMenu();
    if (m_displayMode != 0) {
        popup.AppendMenu(MF_STRING, kCmdDeleteAll, L"Delete All");
        popup.AppendMenu(MF_STRING, kCmdDelete, L"Delete");
        return true;
    }
    // The first popup of menu 6035, with "Save" of the DICOM send entries left out.
    CMenu send;
    send.CreatePopupMenu();
    send.AppendMenu(MF_STRING, kCmdRemoteHost, L"Remote Host");
    send.AppendMenu(MF_STRING, kCmdRemoteHostAll, L"Remote Host (All images)");
    CMenu save;
    save.CreatePopupMenu();
    AppendSaveMenu(save, m_selection, false, set);
    std::vector<int> everything(static_cast<size_t>(set->GetCount()));
    for (size_t i = 0; i < everything.size(); ++i)
        everything[i] = static_cast<int>(i);
    CMenu saveAll;
    saveAll.CreatePopupMenu();
    AppendSaveMenu(saveAll, everything, true, set);
    popup.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(send.Detach()), L"DICOM Send");
    popup.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(save.Detach()), L"Save");
    popup.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(saveAll.Detach()), L"Save all");
    popup.AppendMenu(MF_STRING, kCmdDelete, L"Delete");
    popup.AppendMenu(MF_STRING, kCmdDeleteAll, L"Delete All");
    return true;
}

void CVThumbnaillist4Capture::OnContextMenu(CWnd* /*window*/, CPoint point)
{
    CMenu popup;
    if (BuildContextMenu(popup))
        popup.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
}

void CVThumbnaillist4Capture::OnCaptureCommand(UINT id)
{
    switch (id) {
    case kCmdRemoteHost: SendToRemoteHost(); break;
    case kCmdRemoteHostAll: SendAllToRemoteHost(); break;
    case kCmdSaveJpg: SaveCaptures(4); break;
    case kCmdSaveBmp: SaveCaptures(3); break;
    case kCmdSaveDicom: SaveCaptures(1); break;
    case kCmdSaveAvi: SaveCaptures(2); break;
    case kCmdSaveTiff: SaveCaptures(5); break;
    case kCmdSaveAllJpg: SaveAllCaptures(4); break;
    case kCmdSaveAllBmp: SaveAllCaptures(3); break;
    case kCmdSaveAllDicom: SaveAllCaptures(1); break;
    case kCmdSaveAllAvi: SaveAllCaptures(2); break;
    case kCmdSaveAllTiff: SaveAllCaptures(5); break;
    case kCmdDelete: DeleteSelectedCaptures(); break;
    case kCmdDeleteAll: DeleteAllCaptures(); break;
    default: break;
    }
}

void CVThumbnaillist4Capture::SendToRemoteHost()
{
    if (!m_selection.empty())
        SendCaptures(m_selection);
}

void CVThumbnaillist4Capture::SendAllToRemoteHost()
{
    std::vector<int> all;
    for (int i = 0; i < GetItemCount(); ++i)
        all.push_back(i);
    if (!all.empty())
        SendCaptures(all);
}

// The captures' files to the study list's send dialog; a study that was not opened from the main
// database is refused with a timed message.
void CVThumbnaillist4Capture::SendCaptures(const std::vector<int>& captures)
{
    IXCaptureSet* set = CaptureSet();
    auto* data = GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
    if (set == nullptr || data == nullptr)
        return;
    CVSendDocument::StudyFields fields;
    fields.uid = set->GetName();
    set->GetPatientInfo(captures.front(), fields.patientId, fields.patientName, fields.modality, fields.date);
    CVSendDocument document(L"DICOMDIR");
    document.AddStudyFields(fields);
    CVDataStudyInfo* study = data->FindStudyByUID(fields.uid);
    if (study == nullptr || CVSendDocument::RefuseOutsideMainDatabase(*study))
        return;
    document.AddStudyKeys(*study);
    IXMLDOMNodePtr series = document.AddSeries();
    for (int index : captures)
        AppendInstanceNode(set, series, index);
    document.Send(study->GetWDataObject());
}

void CVThumbnaillist4Capture::AppendInstanceNode(IXCaptureSet* set, IXMLDOMNodePtr series, int index)
{
    if (set == nullptr || !series)
        return;
    IXMLDOMNodePtr instance = AppendChildElement(series, L"instance", CString(), 0);
    AppendChildElement(instance, L"sop_instance_uid", set->GetInstanceUID(index), 0);
    AppendChildElement(instance, L"file_location", set->GetFilePath(index), 0);
}

void CVThumbnaillist4Capture::ReleasePresentationData(IXCaptureSet* set, int index)
{
    if (set->GetName().CompareNoCase(L"Presentation") != 0)
        return;
    auto* unit = static_cast<CVDataUnit*>(set->GetItemData(index));
    auto* data = GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
    if (unit != nullptr && data != nullptr)
        data->ReleaseDataUnit(unit);
    set->SetItemData(index, nullptr);
}

void CVThumbnaillist4Capture::DeleteSelectedCaptures()
{
    IXCaptureSet* set = CaptureSet();
    if (set == nullptr || m_selection.empty())
        return;
    std::vector<int> doomed = m_selection;
    std::sort(doomed.rbegin(), doomed.rend());
    // The indexes name other captures once these are gone: the selection ends empty.
    m_selection.clear();
    m_anchor = -1;
    for (const int index : doomed) {
        if (index < 0 || index >= set->GetCount())
            continue;
        ReleasePresentationData(set, index);
        set->RemoveCapture(index);
    }
    if (GetItemCount() == 0 || set->GetCount() == 0)
        m_firstVisible = 0;
    Invalidate(TRUE);
}

void CVThumbnaillist4Capture::DeleteAllCaptures()
{
    IXCaptureSet* set = CaptureSet();
    if (set == nullptr)
        return;
    for (int i = 0; i < set->GetCount(); ++i)
        ReleasePresentationData(set, i);
    set->RemoveAll();
    m_firstVisible = 0;
    m_selection.clear();
    Invalidate(TRUE);
}
