/*
 * Keeps the list of volume measurements under one lock and drives the panel that shows their
 * values. ActivateVolumeMeasure opens the panel and draws the id of a new measurement.
 * SetVolumeMeasureValue then fills the list entry of its study, id and mode, one axis per call.
 * SetVolumeTitle completes the current one: it stores the title, builds the value text, marks the
 * entry shown, redraws the view and sets the view tool back to the pointer. Until then
 * GetVolumeMeasureArr leaves a new entry out, as its shown is 0.
 */
#include "api/annotation/VVolumeMeasureManager.h"

#include "Ylvane/IXMonitorManager.h"
#include "api/annotation/AnnotationText.h"
#include "api/config/VStateVariablesManager.h"
#include "api/framework/ActionGroupIds.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/StandInJournal.h"
#include "api/framework/WindowHelpers.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/IXSettingManager.h"
#include "api/host/ObjectIds.h"
#include "api/host/XmlHelpers.h"
#include "base/SystemTime.h"
#include "ui/User.h"
#include "ui/WinApp.h"
#include "ui/WinUserConst.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>

namespace vvolumemeasuremanager {

// The drawn part of a measurement's id: six digits after the point of its time.
constexpr int kLargestDrawnSuffix = 999999;

// The precision that annotation elements keep: 3.14159 is written as "3.14", so a value read back
// can differ from the measured one in the third decimal.
CString TwoDecimals(double value)
{
    CString text;
    text.Format(L"%.2f", value);
    return text;
}

CString IntegerPoints(const AnnotatePoint* points, int count)
{
    CString text;
    CVAnnotationText::ConvertPoint2strValue(points, count, text);
    return text;
}

// count points of two 4-character values each, x then y, from the left.
void ReadPointsFromLeft(const CString& text, int count, AnnotatePoint* points)
{
    for (int i = 0; i < count; ++i) {
        points[i].x = CVAnnotationText::ReadInt(text.Mid(i * 8, 4));
        points[i].y = CVAnnotationText::ReadInt(text.Mid(i * 8 + 4, 4));
        points[i].z = 0;
    }
}

// Text that doesn't start with a number, the empty field included, gives 0. Anything behind the
// number is ignored, so "3.14 cm" reads as 3.14.
double ReadValue(const CString& text)
{
    double value = 0;
    return std::swscanf(text.GetString(), L"%lf", &value) == 1 ? value : 0.0;
}

// Copies the identifying fields and the one axis that part names: 0 length, 1 height, 2 width, 3
// volume. Another part copies the identifying fields only. Title, shown and valueText stay as they
// are in the target, so a later axis update doesn't undo SetVolumeTitle.
void CopyAxis(_VOLUME_MEASURE& to, const _VOLUME_MEASURE& from, int part)
{
    to.id = from.id;
    to.mode = from.mode;
    to.seriesKey = from.seriesKey;
    to.studyKey = from.studyKey;
    switch (part) {
    case 0:
        to.length = from.length;
        break;
    case 1:
        to.height = from.height;
        break;
    case 2:
        to.width = from.width;
        break;
    case 3:
        to.volume = from.volume;
        break;
    default:
        break;
    }
}

// Cuts the next "/"-separated value off text; the last one asked for takes the whole rest.
bool NextStyleValue(CString& text, CString& value, bool last)
{
    if (text.IsEmpty())
        return false;
    // A slash of -1 takes the branch that hands over the whole rest, also when no separator is
    // left.
    const int slash = last ? -1 : text.Find(L'/');
    if (slash < 0) {
        value = text;
        text.Empty();
    } else {
        value = text.Left(slash);
        text = text.Mid(slash + 1);
    }
    return true;
}

// The "/"-separated values of a style text, at most count of them; fewer when the text has
// fewer.
std::vector<CString> StyleValues(CString text, int count)
{
    // With a count of 3, "255/1/2/9" gives "255", "1" and "2/9". An empty value between two
    // slashes keeps its place, but a trailing slash adds none: "1/2/" gives two values. Empty text
    // gives an empty list.
    std::vector<CString> values;
    CString value;
    while (static_cast<int>(values.size()) < count &&
           NextStyleValue(text, value, static_cast<int>(values.size()) == count - 1))
        values.push_back(value);
    return values;
}

// targets must hold count pointers, none of them null. StyleValues returns at most count values,
// so the loop stays inside the array, and targets without a value keep their defaults.
void ReadStyleInts(const CString& text, int* const* targets, int count)
{
    const std::vector<CString> values = StyleValues(text, count);
    for (size_t i = 0; i < values.size(); ++i)
        *targets[i] = CVAnnotationText::ReadInt(values[i]);
}

// Each step down the configuration can fail; the result is then a null pointer, on which
// InitProfile keeps its built-in style.
IXMLDOMNodePtr VolumeMeasureNode()
{
    auto* settings = GetGlobalObject<IXSettingManager>(corbant::kGlobalSettingManager);
    const IXMLDOMNodePtr root = settings != nullptr ? settings->GetSettingNode(L"//viewer_config") : IXMLDOMNodePtr();
    const IXMLDOMNodePtr annotate = root ? SelectSingleNode(root, L"Annotate_Setting") : IXMLDOMNodePtr();
    return annotate ? SelectSingleNode(annotate, L"VolumeMeasure") : IXMLDOMNodePtr();
}

// A missing child reads like an empty one, and ReadStyle changes nothing for an empty text.
CString ChildText(const IXMLDOMNodePtr& node, LPCWSTR name)
{
    const IXMLDOMNodePtr child = SelectSingleNode(node, name);
    return child ? GetNodeText(child) : CString();
}

// The main window stands in as parent when there is no monitor manager or it has no frame.
CWnd* PanelParent()
{
    auto* monitors = GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
    CWnd* frame = monitors != nullptr ? monitors->GetLastMonitorFrame() : nullptr;
    return frame != nullptr ? frame : AfxGetMainWnd();
}

} // namespace vvolumemeasuremanager

CVVolumeMeasureManager::CVVolumeMeasureManager() : m_dialog(nullptr), m_random(std::random_device{}())
{
    // Zero until InitProfile: GetProperties2 copies nothing before then.
    m_line.colourSet = 0;
    m_font.colourSet = 0;
    m_box.backgroundColourSet = 0;
}

CVVolumeMeasureManager::~CVVolumeMeasureManager() = default;

int CVVolumeMeasureManager::Initialize()
{
    NoteStandInCall("CVVolumeMeasureManager::Initialize");
    InitProfile();
    return 1;
}

int CVVolumeMeasureManager::RemoveStudy(CString studyKey)
{
    // The module's close order is followed through the journal of its calls.
    NoteStandInCall("CVVolumeMeasureManager::RemoveStudy");
    DeleteVolumeMeasureArr(studyKey);
    return 1;
}

// The dialog object lives as long as the manager, but its window exists only after MakePanel, so
// the methods that touch the window ask here first.
bool CVVolumeMeasureManager::HasPanelWindow() const
{
    return m_dialog.GetSafeHwnd() != nullptr && ::IsWindow(m_dialog.GetSafeHwnd());
}

// Creates the window at the first call only; later calls answer true and ignore parent while that
// window exists.
bool CVVolumeMeasureManager::MakePanel(CWnd* parent)
{
    if (HasPanelWindow())
        return true;
    return m_dialog.CreatePanel(parent) != FALSE && HasPanelWindow();
}

// Without a panel window the value is dropped. The answer is 0 either way.
int CVVolumeMeasureManager::SetVolumeValueToDlg(double value, int part)
{
    if (HasPanelWindow())
        m_dialog.SetMeasureValue(value, part);
    return 0;
}

void CVVolumeMeasureManager::SetVolumeTitle(const CString& title)
{
    m_title = title;
    m_finishDrawing = 1;
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        for (const auto& measure : m_list) {
            if (measure->id != m_currentId)
                continue;
            measure->title = title;
            measure->shown = 1;
            // The title has to be stored first, since MakeVolumeValue puts it on the first line of
            // the text.
            measure->valueText = MakeVolumeValue(measure.get());
        }
    }
    // The lock's block ends before these calls: they reach outside the manager, and m_lock can't
    // be taken twice by one thread.
    ReDrawView();
    SetStateVariable();
}

void CVVolumeMeasureManager::SetStatus(int status)
{
    m_status = status;
    if (status == 0)
        m_finishDrawing = 0;
}

// Answers -1 for null, 2 when an entry was updated, else the position of the new entry. The mode
// is part of the match, so the same id with another mode gets an entry of its own. valueText isn't
// rebuilt here; SetVolumeTitle does that.
int CVVolumeMeasureManager::SetVolumeMeasureValue(const _VOLUME_MEASURE* measure, int part)
{
    if (measure == nullptr)
        return -1;
    const std::lock_guard<std::mutex> lock(m_lock);
    int result = -1;
    for (const auto& listed : m_list) {
        if (listed->studyKey == measure->studyKey && listed->id == measure->id && listed->mode == measure->mode) {
            vvolumemeasuremanager::CopyAxis(*listed, *measure, part);
            result = 2;
        }
    }
    if (result == 2)
        return result;
    auto made = std::make_unique<_VOLUME_MEASURE>();
    vvolumemeasuremanager::CopyAxis(*made, *measure, part);
    // Hidden until SetVolumeTitle, so that a half-made measurement isn't handed out by
    // GetVolumeMeasureArr.
    made->shown = 0;
    m_list.push_back(std::move(made));
    return static_cast<int>(m_list.size()) - 1;
}

// The caller gets a copy, taken under the lock; changes to it reach the list only through
// UpdateVolumeMeasure. When nothing matches, copy is left untouched.
int CVVolumeMeasureManager::GetCurrentVolumeMeasure(const CString& studyKey, const CString& /*unused*/,
                                                    const CString& id, _VOLUME_MEASURE& copy)
{
    const std::lock_guard<std::mutex> lock(m_lock);
    for (const auto& measure : m_list) {
        if (measure->id == id && measure->studyKey == studyKey) {
            copy = *measure;
            return 1;
        }
    }
    return 0;
}

// Replaces the whole record, shown, title and valueText included, so changed should start from a
// copy made by GetCurrentVolumeMeasure. The id and study key find the entry and therefore can't be
// changed this way.
int CVVolumeMeasureManager::UpdateVolumeMeasure(const _VOLUME_MEASURE& changed)
{
    const std::lock_guard<std::mutex> lock(m_lock);
    for (const auto& measure : m_list) {
        if (measure->id == changed.id && measure->studyKey == changed.studyKey) {
            *measure = changed;
            return 1;
        }
    }
    return 0;
}

// Takes m_lock itself, so callers must not hold it. The template's body stands in this source
// file, which limits its use to the methods here.
template <typename Match>
void CVVolumeMeasureManager::RemoveWhere(Match match)
{
    const std::lock_guard<std::mutex> lock(m_lock);
    m_list.erase(std::remove_if(m_list.begin(), m_list.end(), [&](const auto& m) { return match(*m); }), m_list.end());
}

void CVVolumeMeasureManager::DeleteVolumeMeasure(const CString& id)
{
    RemoveWhere([&](const _VOLUME_MEASURE& m) { return m.id == id; });
}

// Appends copies without emptying out first; a caller that reuses its vector has to clear it.
void CVVolumeMeasureManager::GetVolumeMeasureArr(const CString& studyKey, const CString& /*unused*/,
                                                 std::vector<_VOLUME_MEASURE>& out)
{
    const std::lock_guard<std::mutex> lock(m_lock);
    for (const auto& measure : m_list) {
        if (measure->shown != 0 && measure->studyKey == studyKey)
            out.push_back(*measure);
    }
}

int CVVolumeMeasureManager::ActivateVolumeMeasure(int show, CWnd* view)
{
    // The view is remembered on every call, even with show 0 or an open panel, because ReDrawView
    // repaints the latest one.
    m_view = view;
    if (!HasPanelWindow() && show != 0 && MakePanel(vvolumemeasuremanager::PanelParent()))
        ::SetWindowPos(m_dialog.GetSafeHwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // A show of 0 doesn't hide the panel. A panel already visible keeps its current id, so a
    // repeated call doesn't break off the measurement being made.
    if (!HasPanelWindow() || show == 0 || m_dialog.IsWindowVisible() != FALSE)
        return show;
    const POINT corner = CursorMonitorCorner();
    m_dialog.PrepareNewMeasure();
    // Moved while still hidden, so the panel doesn't appear in its old place first. SWP_NOSIZE
    // makes the two zeros for the size irrelevant.
    m_dialog.SetWindowPos(nullptr, corner.x, corner.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_dialog.ShowWindow(SW_SHOW);
    m_status = 0;
    // Nothing is listed under this id yet; the entry comes with the first SetVolumeMeasureValue
    // that carries it.
    m_currentId = MakeID();
    return show;
}

void CVVolumeMeasureManager::ResetVolumeMeasureDlg()
{
    if (HasPanelWindow())
        m_dialog.ClearValues();
}

int CVVolumeMeasureManager::IsShowVolumeMeasureDlg()
{
    return HasPanelWindow() && m_dialog.IsWindowVisible() != FALSE ? 1 : 0;
}

// Works as a toggle: a visible panel is hidden and the answer is 0, a hidden one is filled with
// the selected measurement and shown, answer 1.
int CVVolumeMeasureManager::TriggerShowVolumeMeasureDialog(CWnd* parent)
{
    if (!MakePanel(parent))
        return 0;
    if (m_dialog.IsWindowVisible() != FALSE) {
        m_dialog.ShowWindow(SW_HIDE);
        return 0;
    }
    // A copy is taken so that the lock is free again before the dialog is called; the list may
    // change meanwhile without touching what is displayed.
    _VOLUME_MEASURE selected;
    bool found = false;
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        for (const auto& measure : m_list) {
            if (measure->id == m_selectedId) {
                selected = *measure;
                found = true;
                break;
            }
        }
    }
    // Nothing to show for an id no longer listed.
    if (!found)
        return 0;
    m_popupFlag = 1;
    m_dialog.ShowMeasure(&selected);
    ::SetWindowPos(m_dialog.GetSafeHwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    return 1;
}

// The answer 1 means that an id was selected, not that an entry was found. The selected id is kept
// after the removal, which is why TriggerShowVolumeMeasureDialog has to cope with an unlisted one.
int CVVolumeMeasureManager::RemoveVolumeMeasure()
{
    if (m_selectedId.IsEmpty())
        return 0;
    const CString id = m_selectedId;
    DeleteVolumeMeasure(id);
    return 1;
}

// Empties the list for every study; DeleteVolumeMeasureArr is the call for a single one.
int CVVolumeMeasureManager::RemoveAllVolumeMeasure()
{
    const std::lock_guard<std::mutex> lock(m_lock);
    m_list.clear();
    return 1;
}

int CVVolumeMeasureManager::DeleteVolumeMeasureArr(const CString& studyKey)
{
    RemoveWhere([&](const _VOLUME_MEASURE& m) { return m.studyKey == studyKey; });
    return 1;
}

// Only marks the window for repainting, so several calls in a row can end in one paint. The checks
// cover a view whose window is gone, but the CWnd object itself must still exist.
void CVVolumeMeasureManager::ReDrawView()
{
    if (m_view != nullptr && m_view->GetSafeHwnd() != nullptr && ::IsWindow(m_view->GetSafeHwnd()))
        ::InvalidateRect(m_view->GetSafeHwnd(), nullptr, TRUE);
}

void CVVolumeMeasureManager::SetStateVariable()
{
    auto* states = GetViewerObject<CVStateVariablesManager>(corbant::kViewerStateVariablesManager);
    unsigned int state = corbant::kViewToolPointer;
    if (states != nullptr)
        states->SetParam(corbant::kActionGroupView, &state, nullptr);
}

// Mode 1 has no height line. With title "A", length 3, width 2 and volume 9.42 it gives "A", "L :
// 3.00 cm", "W :2.00 cm" and "Vol. : 9.42 cc" on four lines. Values are printed without
// conversion, so they must already be in cm and cc.
CString CVVolumeMeasureManager::MakeVolumeValue(const _VOLUME_MEASURE* measure)
{
    CString text;
    if (measure == nullptr)
        return text;
    const _VOLUME_MEASURE& m = *measure;
    if (m.mode == 1)
        text.Format(L"L : %.2f cm\nW :%.2f cm\nVol. : %.2f cc", m.length.value, m.width.value, m.volume.value);
    else
        text.Format(L"L : %.2f cm\nH : %.2f cm\nW :%.2f cm\nVol. : %.2f cc", m.length.value, m.height.value,
                    m.width.value, m.volume.value);
    if (!m.title.IsEmpty())
        text = m.title + L"\n" + text;
    return text;
}

CString CVVolumeMeasureManager::MakeID()
{
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    CString date;
    date.Format(L"%04d%02d%02d", now.wYear, now.wMonth, now.wDay);
    CString time;
    time.Format(L"%02d%02d%02d.%06d", now.wHour, now.wMinute, now.wSecond, now.wMilliseconds);
    // Both bounds are included, and the upper one is the largest number that fits the six digits
    // of the id.
    std::uniform_int_distribution<int> draw(0, vvolumemeasuremanager::kLargestDrawnSuffix);
    CString id;
    // A seeded draw, again while the id is listed: two measurements started in one second
    // never share an id.
    do {
        // The year loses its century and the milliseconds are cut off; a draw of 42 becomes the
        // ending "000042".
        id.Format(L"%s.%s.%06d", date.Right(6).GetString(), time.Left(6).GetString(), draw(m_random));
    } while (IsListedID(id));
    return id;
}

// Takes m_lock, so it can't be called from a method that already holds it.
bool CVVolumeMeasureManager::IsListedID(const CString& id) const
{
    const std::lock_guard<std::mutex> lock(m_lock);
    return std::any_of(m_list.begin(), m_list.end(), [&](const auto& m) { return m->id == id; });
}
