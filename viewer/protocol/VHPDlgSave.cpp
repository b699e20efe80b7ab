/*
 * Runs the dialog that collects a name and matching conditions for saving the current screen
 * arrangement as a hanging protocol. Image set sources come from the caller or, failing that, from
 * the live layout; each is turned into a record of conditions, and GetChoices hands the records
 * out with the study's own values. Sources and records are parallel lists, so one index addresses
 * both, and ShowImageSet displays the pair at the current index. Caller-supplied sources must be
 * set before the dialog opens, because OnInitDialog consumes them. A counter is raised while the
 * code itself writes to the controls.
 */
#include "viewer/protocol/VHPDlgSave.h"

#include "Wendril/EXResMngr.h"
#include "Ylvane/IXMonitorManager.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/IVDataManager.h"
#include "api/host/ObjectIds.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "base/Exception.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/protocol/VHPManager.h"
#include "viewer/toolbox/ToolboxResources.h"
#include "viewer/vmonitor/VMonitorLookups.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "viewer/workflow/VDialogRatio.h"

namespace vhpdlgsave {

constexpr UINT kDialogTheme = 903000022;
constexpr UINT kStaticTheme = 912000022;
constexpr UINT kEditTheme = 904000022;
constexpr UINT kButtonTheme = 901000022;
constexpr UINT kCurrentStudyText = 1260;
const wchar_t kWorklistTitle[] = L"Worklist show";
const wchar_t kRelatedTitle[] = L"Related exam : ";

using D = CVHPDlgSave;

// Builds the dialog in memory, with positions and sizes in dialog units. The edits start disabled
// except the name and the series description, and ShowImageSet later switches several of them to
// suit the image set shown.
CDialogTemplate MakeTemplate()
{
    const DWORD edit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
    const DWORD off = edit | WS_DISABLED;
    CDialogTemplate t(L" Hanging protocol save", DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 330, 326,
                      L"Tahoma", 9);
    t.LText(L"Hanging protocol name", D::kNameLabel, 12, 16, 120, 10)
        .EditText(D::kPrefix, 12, 28, 52, 12, off)
        .EditText(D::kName, 68, 28, 150, 12, edit)
        .PushButton(L"Check name", D::kCheckName, 224, 27, 92, 14, WS_TABSTOP)
        .LText(L"Check the name before saving.", D::kHint, 12, 44, 300, 10)
        .AutoCheckBox(L" Modality", D::kModalityCheck, 12, 60, 74, 10, WS_TABSTOP)
        .EditText(D::kModality, 88, 58, 72, 12, off)
        .AutoCheckBox(L" AE title", D::kAETitleCheck, 168, 60, 70, 10, WS_TABSTOP)
        .EditText(D::kAETitle, 240, 58, 76, 12, off)
        .AutoCheckBox(L" Bodypart", D::kBodyPartCheck, 12, 76, 74, 10, WS_TABSTOP)
        .EditText(D::kBodyPart, 88, 74, 72, 12, off)
        .AutoCheckBox(L" Request name", D::kRequestCheck, 168, 76, 70, 10, WS_TABSTOP)
        .EditText(D::kRequest, 240, 74, 76, 12, off)
        .AutoCheckBox(L" Study description", D::kStudyDescCheck, 12, 92, 74, 10, WS_TABSTOP)
        .EditText(D::kStudyDesc, 88, 90, 228, 12, off)
        .PushButton(L"", D::kPrev, 12, 124, 18, 14, WS_TABSTOP)
        .LText(L"10", D::kISTitle, 36, 126, 256, 10)
        .PushButton(L"", D::kNext, 298, 124, 18, 14, WS_TABSTOP)
        .AutoCheckBox(L" Modality", D::kISModalityCheck, 12, 144, 74, 10, WS_TABSTOP)
        .EditText(D::kISModality, 88, 142, 72, 12, off)
        .AutoCheckBox(L" Bodypart", D::kISBodyPartCheck, 168, 144, 70, 10, WS_TABSTOP)
        .EditText(D::kISBodyPart, 240, 142, 76, 12, off)
        .AutoCheckBox(L" Request name", D::kISRequestCheck, 12, 160, 74, 10, WS_TABSTOP)
        .EditText(D::kISRequest, 88, 158, 72, 12, off)
        .AutoCheckBox(L" Study description", D::kISStudyDescCheck, 168, 160, 70, 10, WS_TABSTOP)
        .EditText(D::kISStudyDesc, 240, 158, 76, 12, off)
        .AutoCheckBox(L" Same specialty", D::kSpecialty, 12, 176, 74, 10, WS_TABSTOP)
        .AutoCheckBox(L" Historic order", D::kHistoricOrder, 88, 176, 74, 10, WS_TABSTOP)
        .PushButton(L"Apply to all studies", D::kApplyStudies, 224, 174, 92, 14, WS_TABSTOP)
        .AutoCheckBox(L" Combine series", D::kCombine, 12, 200, 74, 10, WS_TABSTOP)
        .AutoCheckBox(L" Series order", D::kSeriesOrder, 88, 200, 74, 10, WS_TABSTOP)
        .AutoCheckBox(L" Series number", D::kSeriesNumberCheck, 12, 216, 74, 10, WS_TABSTOP)
        .EditText(D::kSeriesNumber, 88, 214, 72, 12, off)
        .AutoCheckBox(L" Series description", D::kSeriesDescCheck, 168, 216, 70, 10, WS_TABSTOP)
        .EditText(D::kSeriesDesc, 240, 214, 76, 12, edit)
        .AutoCheckBox(L" Sequence number", D::kSequence, 12, 232, 74, 10, WS_TABSTOP)
        .PushButton(L"Apply to all series", D::kApplySeries, 224, 230, 92, 14, WS_TABSTOP)
        .PushButton(L"Save", IDOK, 198, 304, 58, 14, WS_TABSTOP)
        .PushButton(L"Close", IDCANCEL, 262, 304, 58, 14, WS_TABSTOP)
        // The group boxes last: a themed box paints over the siblings after it.
        .GroupBox(L" Hanging protocol definition", D::kHPGroup, 6, 4, 318, 106)
        .GroupBox(L" Image set matching condition", D::kISGroup, 6, 114, 318, 136);
    return t;
}

IVDataManager* Data()
{
    return GetViewerObject<IVDataManager>(corbant::kViewerDataManager);
}

CVHPManager* Protocols()
{
    return GetViewerObject<CVHPManager>(corbant::kViewerHPManager);
}

// Null when there is no data manager or no study is open; the callers handle both alike.
CVDataStudyInfo* CurrentStudy()
{
    IVDataManager* data = Data();
    return data != nullptr ? data->GetCurrentStudy() : nullptr;
}

// An empty UID, as an empty image set may have, gives null without a lookup. MakeImageSetInfo
// turns that null into a record marked NoSeries.
CVDataStudyInfo* FindStudy(const CString& uid)
{
    IVDataManager* data = Data();
    return data != nullptr && !uid.IsEmpty() ? data->FindStudyByUID(uid) : nullptr;
}

// The first series stands in for the study wherever a study-level modality or body part is needed.
// A missing study or one without series gives null.
CVDataSeriesInfo* FirstSeries(const CVDataStudyInfo* study)
{
    return study != nullptr && study->GetSeriesCount() > 0 ? study->GetSeriesInfo(0) : nullptr;
}

// The series an image set names: the layout keeps the series instance UID (the study's UID for
// a set that shows the study's series together), a caller may give the series key.
const CVDataSeriesInfo* ShownSeries(const CVDataStudyInfo* study, const CString& seriesKey)
{
    if (study == nullptr || seriesKey.IsEmpty())
        return nullptr;
    // The UID is tried first because that is what the layout supplies; the key lookup serves the
    // other callers.
    if (const CVDataSeriesInfo* byUID = study->GetSeriesInfo(seriesKey, 0))
        return byUID;
    return study->GetSeriesInfoByKey(seriesKey);
}

// True when the key names the study itself, by key or by UID, which means that its series are
// shown together and no single series applies.
bool ShowsWholeStudy(const CVDataStudyInfo* study, const CString& seriesKey)
{
    return study != nullptr && (seriesKey == study->GetStudyKey() || seriesKey == study->GetStudyUID());
}

// The label of an image set: its series' number and description, or the study's description
// for a set that shows the study's series together.
CString ImageSetLabel(const CVDataStudyInfo* study, const CString& seriesKey)
{
    if (study == nullptr)
        return CString();
    // A series that cannot be found ends up like a whole-study set, labelled with the study
    // description.
    const CVDataSeriesInfo* series = ShowsWholeStudy(study, seriesKey) ? nullptr : ShownSeries(study, seriesKey);
    if (series == nullptr)
        return study->GetStudyDescription();
    CString label = series->GetSeriesNO();
    // The space goes in only between two parts: number "3" and description "Axial" give "3 Axial",
    // while a missing number gives just "Axial".
    if (!series->GetSeriesDescription().IsEmpty())
        label += (label.IsEmpty() ? L"" : L" ") + series->GetSeriesDescription();
    return label;
}

} // namespace vhpdlgsave

// The template is a member because InitModalIndirect keeps a pointer to it until DoModal creates
// the window; a local template would be gone by then.
CVHPDlgSave::CVHPDlgSave(CWnd* parent) : m_template(vhpdlgsave::MakeTemplate())
{
    InitModalIndirect(&m_template, parent);
}

CVHPDlgSave::~CVHPDlgSave() = default;

void CVHPDlgSave::SetImageSetSources(std::vector<ImageSetSource> sources)
{
    m_sources = std::move(sources);
    // A separate flag records that sources were given, so an empty list from the caller stays
    // empty and is not replaced by the layout's image sets.
    m_sourcesGiven = true;
}

// Makes one source per virtual monitor in layout order, including those without a study, so source
// positions match the layout's indices. Without a layout manager the list is empty.
std::vector<CVHPDlgSave::ImageSetSource> CVHPDlgSave::ReadLayoutImageSets()
{
    std::vector<ImageSetSource> sources;
    CVLayoutManager* layout = vmonitorlookups::LayoutManager();
    if (layout == nullptr)
        return sources;
    IXMonitorManager* monitors = vmonitorlookups::Monitors();
    HWND studyList = monitors != nullptr ? monitors->GetWorklistWindow() : nullptr;
    // -1 means that the study list is absent or hidden, and then no image set is marked as covered
    // by it. The monitor manager needs no further test here, since a window handle can only have
    // come from it.
    const int studyListMonitor =
        studyList != nullptr && ::IsWindowVisible(studyList) ? monitors->GetWorklistMonitor() : -1;
    for (int i = 0; i < layout->GetVirtualMonitorCount(); ++i) {
        ImageSetSource source;
        layout->GetImageSetKeysAt(i, source.StudyUID, source.SeriesKey);
        const CVVirtualMonitor* set = layout->GetVirtualMonitor(i);
        source.StudyListShown = set != nullptr && studyListMonitor >= 0 && set->GetMonitorWnd() == studyListMonitor;
        source.Label = vhpdlgsave::ImageSetLabel(vhpdlgsave::FindStudy(source.StudyUID), source.SeriesKey);
        sources.push_back(source);
    }
    return sources;
}

// Returns a copy, so changing it does not affect the dialog's record. An index outside the list
// throws instead of giving an empty record.
_HPSAVEISINFO CVHPDlgSave::GetImageSetInfo(int index) const
{
    if (index < 0 || index >= GetImageSetCount())
        throw CInvalidArgException();
    return m_imageSets[static_cast<size_t>(index)];
}

// Copies the dialog's values into one structure that stays valid after the dialog is destroyed. It
// reads the members, not the controls.
HPSaveChoices CVHPDlgSave::GetChoices() const
{
    HPSaveChoices choices;
    choices.HPName = m_hpName;
    choices.Modality = m_modality;
    choices.AETitle = m_aeTitle;
    choices.BodyPart = m_bodyPart;
    choices.RequestName = m_requestName;
    choices.StudyDescription = m_studyDescription;
    choices.ImageSets = m_imageSets;
    return choices;
}

// Cuts at the second hyphen, since the prefix itself contains one between modality and monitor
// count. "CT-2-Chest-AP" gives "CT-2" and "Chest-AP"; with fewer than two hyphens, as in "CT-2",
// the whole text is the prefix and the name is empty.
void CVHPDlgSave::SplitName(const CString& full, CString& prefix, CString& name)
{
    const int first = full.Find(L'-');
    const int second = first >= 0 ? full.Find(L'-', first + 1) : -1;
    if (second < 0) {
        prefix = full;
        name.Empty();
        return;
    }
    prefix = full.Left(second);
    name = full.Mid(second + 1);
}

_HPSAVEISINFO CVHPDlgSave::MakeImageSetInfo(const CVDataStudyInfo* current, const CVDataStudyInfo* study,
                                            const CString& seriesKey, int studyListShown, int specialty)
{
    _HPSAVEISINFO record;
    const bool whole = vhpdlgsave::ShowsWholeStudy(study, seriesKey);
    const CVDataSeriesInfo* series = whole ? nullptr : vhpdlgsave::ShownSeries(study, seriesKey);
    // NoSeries covers a missing study and a key that names no series of it. An empty key with a
    // valid study passes and is treated further down as the study's series combined.
    if (study == nullptr || (!seriesKey.IsEmpty() && !whole && series == nullptr)) {
        record.NoSeries = 1;
        return record;
    }
    record.StudyListShown = studyListShown != 0 ? 1 : 0;
    // A set covered by the study list carries just that flag; the study and series values stay at
    // their defaults.
    if (record.StudyListShown != 0)
        return record;
    // For a study other than the current one, modality and historic order are switched on as the
    // starting conditions, and specialty when the caller allows it. With no current study, every
    // study counts as another one.
    if (current == nullptr || study->GetStudyUID() != current->GetStudyUID()) {
        record.UseModality = 1;
        record.UseHistoricOrder = 1;
        record.UseSameSpecialty = specialty != 0 ? 1 : 0;
    }
    // Modality and body part come from the study's first series, even when the set shows a
    // different series.
    if (const CVDataSeriesInfo* first = vhpdlgsave::FirstSeries(study)) {
        record.Modality = first->GetModality();
        record.BodyPart = first->GetBodyPart();
    }
    record.RequestName = study->Record().GetRequestName();
    record.StudyDescription = study->GetStudyDescription();
    if (series != nullptr) {
        record.SeriesNumber = series->GetSeriesNO();
        record.SeriesDescription = series->GetSeriesDescription();
    } else {
        // No single series was named, so the set is saved as combined and the series number and
        // description stay empty.
        record.CombineSeries = 1;
    }
    return record;
}

// Attaches themed wrappers to the existing controls. It must run before ApplyThemes and
// SetArrowImages, which reach the controls through these lists.
void CVHPDlgSave::BindControls()
{
    const UINT buttons[] = {kHPGroup, kCheckName, kModalityCheck, kAETitleCheck, kBodyPartCheck, kRequestCheck,
                            kStudyDescCheck, kISGroup, kISModalityCheck, kISBodyPartCheck, kISRequestCheck,
                            kISStudyDescCheck, kSpecialty, kHistoricOrder, kApplyStudies, kCombine, kSeriesNumberCheck,
                            kSeriesOrder, kSeriesDescCheck, kSequence, kApplySeries, kPrev, kNext, IDOK, IDCANCEL};
    for (UINT id : buttons) {
        // The wrappers are held by pointer because a subclassed CWnd must not move in memory: MFC
        // maps the window handle to its address, and a growing vector of objects would relocate
        // them.
        m_buttons.push_back(std::make_unique<CEXButton>());
        m_buttons.back()->SubclassDlgItem(id, this);
    }
    const UINT edits[] = {kPrefix, kName, kModality, kAETitle, kBodyPart, kRequest, kStudyDesc, kISModality,
                          kISBodyPart, kISRequest, kISStudyDesc, kSeriesNumber, kSeriesDesc};
    for (UINT id : edits) {
        m_edits.push_back(std::make_unique<CEXEdit>());
        m_edits.back()->SubclassDlgItem(id, this);
    }
    for (UINT id : {kNameLabel, kHint, kISTitle}) {
        m_statics.push_back(std::make_unique<CEXStatic>());
        m_statics.back()->SubclassDlgItem(id, this);
    }
}

void CVHPDlgSave::ApplyThemes()
{
    CRect window;
    GetWindowRect(&window);
    // The resource manager is picked by the centre of the dialog, so the window must already have
    // its position. Without a manager, or without one of the themes, the controls concerned keep
    // their present look.
    auto* resources = static_cast<CEXResMngr*>(GetResManager(window.CenterPoint()));
    if (resources == nullptr)
        return;
    if (ITheme* t = resources->GetTheme(vhpdlgsave::kButtonTheme))
        for (auto& b : m_buttons)
            b->SetTheme(t);
    if (ITheme* t = resources->GetTheme(vhpdlgsave::kStaticTheme))
        for (auto& s : m_statics)
            s->SetTheme(t);
    if (ITheme* t = resources->GetTheme(vhpdlgsave::kEditTheme))
        for (auto& e : m_edits)
            e->SetTheme(t);
    if (ITheme* t = resources->GetTheme(vhpdlgsave::kDialogTheme))
        SetTheme(t);
}

void CVHPDlgSave::SetArrowImages(float ratio)
{
    // The image size follows the scale in three steps: up to 119 per cent, up to 159, and above. A
    // ratio of 1.25 gives 125 and so picks 6080 and 6083.
    const int percent = static_cast<int>(ratio * 100);
    const UINT prev = percent <= 119 ? 6079 : percent <= 159 ? 6080 : 6081;
    const UINT next = percent <= 119 ? 6082 : percent <= 159 ? 6083 : 6078;
    toolbox::ViewerResources();
    const CString file = toolbox::ViewerLibraryFileName();
    if (file.IsEmpty()) {
        // Without the library's images the arrows are plain text.
        SetDlgItemText(kPrev, L"<");
        SetDlgItemText(kNext, L">");
        return;
    }
    // The images are members because the buttons receive raw pointers to them; they have to live
    // as long as the buttons may draw.
    m_prevImage = std::make_unique<CRImage>();
    m_prevImage->SetResource(file, prev, 4, 1, 0, 0, MASK_MODE_COLOR, toolbox::kToolMask);
    m_nextImage = std::make_unique<CRImage>();
    m_nextImage->SetResource(file, next, 4, 1, 0, 0, MASK_MODE_COLOR, toolbox::kToolMask);
    for (const auto& b : m_buttons) {
        if (b->GetDlgCtrlID() == static_cast<int>(kPrev))
            b->SetIcon(m_prevImage.get());
        else if (b->GetDlgCtrlID() == static_cast<int>(kNext))
            b->SetIcon(m_nextImage.get());
    }
}

BOOL CVHPDlgSave::OnInitDialog()
{
    CEXDialog::OnInitDialog();
    // The wrappers have to exist before themes and arrow images are applied, and the values are
    // filled in last, once the controls are set up and scaled.
    BindControls();
    const float ratio = vdialogratio::RatioOf(*this);
    ApplyThemes();
    CVHPManager* protocols = vhpdlgsave::Protocols();
    // The specialty box is hidden unless the protocol manager supports matching by specialty; a
    // missing manager counts as no support.
    if (CWnd* specialty = GetDlgItem(kSpecialty))
        specialty->ShowWindow(protocols != nullptr && protocols->IsEnableMatchingWithSpecialty() != 0 ? SW_SHOW
                                                                                                    : SW_HIDE);
    SetArrowImages(ratio);
    Enable(kPrefix, false);
    // Save starts disabled, in line with the hint text that asks for the name to be checked first.
    Enable(IDOK, false);
    SetDlgItemText(kCheckName, CVViewerMLSupport::GetString(kCheckText));
    vdialogratio::ScaleAndCentre(*this, ratio);
    Fill();
    return TRUE;
}

// Loads the current study's values into members and controls, then builds the image set records
// and shows the current one. Without a current study the members keep what they held.
void CVHPDlgSave::Fill()
{
    // A counter rather than a flag, because ShowText raises it again: it goes from 1 to 2 and back
    // to 1, so it stays above 0 until this method lowers it.
    ++m_filling;
    // The modality condition is fixed: its box is ticked and then disabled, while the other study
    // conditions start unticked.
    Check(kModalityCheck, 1);
    Enable(kModalityCheck, false);
    for (UINT id : {kAETitleCheck, kBodyPartCheck, kRequestCheck, kStudyDescCheck})
        Check(id, 0);
    const CVDataStudyInfo* current = vhpdlgsave::CurrentStudy();
    if (const CVDataSeriesInfo* first = vhpdlgsave::FirstSeries(current)) {
        m_modality = first->GetModality();
        m_bodyPart = first->GetBodyPart();
    }
    if (current != nullptr) {
        m_aeTitle = current->Record().GetAETitle();
        m_requestName = current->Record().GetRequestName();
        m_studyDescription = current->GetStudyDescription();
    }
    ShowText(kModality, m_modality);
    ShowText(kAETitle, m_aeTitle);
    ShowText(kBodyPart, m_bodyPart);
    ShowText(kRequest, m_requestName);
    ShowText(kStudyDesc, m_studyDescription);
    // Comes after the modality has been read, because a new name's prefix is built from it.
    FillName();
    FillImageSets(current);
    Enable(kPrev, false);
    --m_filling;
    // Needs the records made by FillImageSets. It is called after the counter is lowered because
    // it raises the counter for itself.
    ShowImageSet();
}

// Without a name, the prefix is proposed from modality and monitor count, such as "CT-2", and the
// name field stays empty. A missing monitor manager counts as one monitor. An existing name is
// split into the two fields.
void CVHPDlgSave::FillName()
{
    CString prefix;
    CString name;
    if (m_hpName.IsEmpty()) {
        IXMonitorManager* monitors = vmonitorlookups::Monitors();
        prefix.Format(L"%s-%d", static_cast<LPCWSTR>(m_modality), monitors != nullptr ? monitors->GetMonitorCount() : 1);
    } else {
        SplitName(m_hpName, prefix, name);
    }
    ShowText(kPrefix, prefix);
    ShowText(kName, name);
}

void CVHPDlgSave::FillImageSets(const CVDataStudyInfo* current)
{
    if (!m_sourcesGiven)
        m_sources = ReadLayoutImageSets();
    CVHPManager* protocols = vhpdlgsave::Protocols();
    const int specialty = protocols != nullptr ? protocols->IsEnableMatchingWithSpecialty() : 0;
    // Clearing first keeps a second fill from appending duplicates. One record is then added per
    // source, in order, which keeps both lists aligned by index.
    m_imageSets.clear();
    for (const ImageSetSource& source : m_sources)
        m_imageSets.push_back(MakeImageSetInfo(current, vhpdlgsave::FindStudy(source.StudyUID), source.SeriesKey,
                                               source.StudyListShown, specialty));
}

// Compares study objects by address, relying on the data manager to return the same object for the
// current study and for a lookup of its UID. An index out of range or no current study gives
// false.
bool CVHPDlgSave::IsOfCurrentStudy(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_sources.size()))
        return false;
    const CVDataStudyInfo* current = vhpdlgsave::CurrentStudy();
    return current != nullptr && vhpdlgsave::FindStudy(m_sources[static_cast<size_t>(index)].StudyUID) == current;
}

void CVHPDlgSave::ShowImageSet()
{
    // With no image sets, or an index outside the list, the controls are left as they are.
    if (m_currentImageSet < 0 || m_currentImageSet >= GetImageSetCount())
        return;
    ++m_filling;
    const _HPSAVEISINFO& r = m_imageSets[static_cast<size_t>(m_currentImageSet)];
    const bool own = IsOfCurrentStudy(m_currentImageSet);
    // The order here must match that of the states array below, since the two are paired by index;
    // a new check box needs an entry in both.
    const UINT studyChecks[] = {kISModalityCheck, kHistoricOrder, kISBodyPartCheck, kISRequestCheck,
                                kISStudyDescCheck, kSpecialty};
    for (UINT id : studyChecks)
        Enable(id, !own);
    // A set from the current study needs no condition to find its study, so these boxes are
    // cleared and disabled along with their edits.
    if (own) {
        for (UINT id : studyChecks)
            Check(id, 0);
        for (UINT id : {kISBodyPart, kISRequest, kISStudyDesc})
            Enable(id, false);
    } else {
        const int states[] = {r.UseModality, r.UseHistoricOrder, r.UseBodyPart, r.UseRequestName,
                              r.UseStudyDescription, r.UseSameSpecialty};
        for (size_t i = 0; i < std::size(studyChecks); ++i)
            Check(studyChecks[i], states[i]);
        // These edits can be typed in only while their own condition is ticked.
        Enable(kISBodyPart, r.UseBodyPart != 0);
        Enable(kISRequest, r.UseRequestName != 0);
        Enable(kISStudyDesc, r.UseStudyDescription != 0);
        ShowText(kISModality, r.Modality);
    }
    ShowText(kISBodyPart, r.BodyPart);
    ShowText(kISRequest, r.RequestName);
    ShowText(kISStudyDesc, r.StudyDescription);
    ShowText(kSeriesNumber, r.SeriesNumber);
    ShowText(kSeriesDesc, r.SeriesDescription);
    Check(kSeriesOrder, r.UseSeriesOrder);
    Check(kCombine, r.CombineSeries);
    Check(kSeriesNumberCheck, r.UseSeriesNumber);
    Check(kSeriesDescCheck, r.UseSeriesDescription);
    Check(kSequence, r.UseSequenceNumber);
    Enable(kSeriesDesc, r.UseSeriesDescription != 0);
    CString title;
    if (r.StudyListShown != 0) {
        title = vhpdlgsave::kWorklistTitle;
    } else {
        // The source list is checked separately from the record list, so a record without a source
        // gets an empty label instead of a read past the end.
        const CString label = m_currentImageSet < static_cast<int>(m_sources.size())
                                  ? m_sources[static_cast<size_t>(m_currentImageSet)].Label
                                  : CString();
        if (own)
            title.Format(L"%s : ", static_cast<LPCWSTR>(CVViewerMLSupport::GetString(vhpdlgsave::kCurrentStudyText)));
        else
            title = vhpdlgsave::kRelatedTitle;
        // The title reads, for example, "Related exam : 3 Axial", or starts with the localised
        // current-study text for a set of the current study.
        title += label;
    }
    ShowText(kISTitle, title);
    --m_filling;
}

// Gives 1 or 0, the form used by the flags in the image set records; a state other than checked,
// such as indeterminate, counts as 0.
int CVHPDlgSave::Checked(UINT id) const
{
    return IsDlgButtonChecked(static_cast<int>(id)) == BST_CHECKED ? 1 : 0;
}

void CVHPDlgSave::Check(UINT id, int on)
{
    CheckDlgButton(static_cast<int>(id), on != 0 ? BST_CHECKED : BST_UNCHECKED);
}

void CVHPDlgSave::Enable(UINT id, bool on)
{
    // An id without a control is ignored, so callers need not test for it.
    if (CWnd* item = GetDlgItem(static_cast<int>(id)))
        item->EnableWindow(on ? TRUE : FALSE);
}

CString CVHPDlgSave::Text(UINT id) const
{
    CString text;
    GetDlgItemText(static_cast<int>(id), text);
    return text;
}

void CVHPDlgSave::ShowText(UINT id, const CString& text)
{
    // Setting an edit's text sends EN_CHANGE before the call returns. With the counter raised
    // around it, that notification can be told apart from the user's typing.
    ++m_filling;
    SetDlgItemText(static_cast<int>(id), text);
    --m_filling;
}
