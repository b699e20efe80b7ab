/*
 * Shows the studies of a medium in a dialog with a study list above a series list, from which the
 * user opens studies or series or sends their files. The constructor sets the date format, then
 * OnInitDialog binds the controls, asks m_requests for the medium's content and has FillStudyList
 * turn the XML answer into records. m_studies owns those records, while rows of both lists carry
 * bare pointers to them, so rows must be emptied before the records go. A single selected study
 * fills the series list and sets m_nCurrentStudyRow, which later resolves the selected series
 * rows. The collect methods turn the selection into file paths for the modal send dialog.
 */
#include "Marnoc/WLDlgCDPublisher.h"

#include "api/host/ObjectIds.h"
#include "MLSupport/VSWorklistMLSupport.h"
#include "Marnoc/ResultStudyItem.h"
#include "Marnoc/WLGlobalObject.h"
#include "Marnoc/WLMediumFolder.h"
#include "Marnoc/WLSendDlg.h"
#include "Marnoc/WLSendTexts.h"
#include "base/StringList.h"
#include "Marnoc/WLTrace.h"
#include "Marnoc/WLUtf8Text.h"
#include "Marnoc/WLWrappedText.h"
#include "Wendril/EXResMngr.h"
#include "Ylvane/XMsgBox.h"
#include "Ylvane/XTime.h"
#include "Ylvane/YlvaneMonitors.h"
#include "Ylvane/IXMonitorManager.h"
#include "api/host/IXSystemInfo.h"
#include "api/host/XmlHelpers.h"
#include "ui/CommonControls.h"
#include "ui/DialogTemplate.h"
#include "xml/XMLDOMNodeList.h"

#include <mutex>

// Buttons and double clicks on the same list lead to the same view method. A change in the study
// list is also routed, because the series list has to follow it; the series list needs no such
// entry, as its selection is read when a button is pressed.
BEGIN_MESSAGE_MAP(CWLDlgCDPublisher, CWLResizeDialog)
    ON_BN_CLICKED(CWLDlgCDPublisher::kIdViewStudy, OnViewStudy)
    ON_NOTIFY(NM_DBLCLK, CWLDlgCDPublisher::kIdStudyList, OnStudyDblClk)
    ON_BN_CLICKED(CWLDlgCDPublisher::kIdViewSeries, OnViewSeries)
    ON_NOTIFY(NM_DBLCLK, CWLDlgCDPublisher::kIdSeriesList, OnSeriesDblClk)
    ON_NOTIFY(LVN_ITEMCHANGED, CWLDlgCDPublisher::kIdStudyList, OnStudyItemChanged)
    ON_BN_CLICKED(CWLDlgCDPublisher::kIdSendStudy, OnSendStudy)
    ON_BN_CLICKED(CWLDlgCDPublisher::kIdSendSeries, OnSendSeries)
    ON_BN_CLICKED(CWLDlgCDPublisher::kIdClose, OnCloseList)
    ON_BN_CLICKED(CWLDlgCDPublisher::kIdExit, OnExit)
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace cd_publisher {

constexpr UINT kDialogTheme = 903000022;
constexpr UINT kButtonTheme = 901000022;
constexpr UINT kListTheme = 907000022;
constexpr DWORD kListExStyle = 0x2C37;
// A header that cannot be clicked keeps rows in the order they were inserted. CollectSeriesFiles
// depends on that: it uses a series row number directly as an index into the record's series
// vector.
constexpr DWORD kNoSortHeader = 0x8000;

CString TextAt(const IXMLDOMNodePtr& node, LPCWSTR xpath)
{
    CString text;
    GetNodeTextByXPath(node, xpath, text);
    return text;
}

// Instance fields are kept as UTF-8 narrow strings, unlike the study and series fields, which stay
// wide. Whoever needs a path from them converts it back with wlutf8::ToWide, as the collect
// methods do.
std::string Utf8At(const IXMLDOMNodePtr& node, LPCWSTR xpath)
{
    return wlutf8::FromWide(TextAt(node, xpath));
}

// The report fields of an instance of the answer, none when it carries none.
std::unique_ptr<CResultInstItem::Report> ReportAt(const IXMLDOMNodePtr& node)
{
    auto report = std::make_unique<CResultInstItem::Report>();
    report->strDttm = Utf8At(node, L"./report_dttm");
    report->strCompleteStat = Utf8At(node, L"./complete_stat");
    report->strVerifyStat = Utf8At(node, L"./verify_stat");
    report->strTitleCodes = Utf8At(node, L"./title_codes");
    // One filled field is enough to keep the report. With all four empty the result is a null
    // pointer, so readers of CResultInstItem::report must test it first.
    const bool none = report->strDttm.empty() && report->strCompleteStat.empty() && report->strVerifyStat.empty() &&
                      report->strTitleCodes.empty();
    return none ? nullptr : std::move(report);
}

CString Decimal(int value)
{
    CString text;
    text.Format(L"%d", value);
    return text;
}

// The study date as the site shows it: separators and blanks dropped, read year first.
CString DisplayDate(CString text)
{
    // Reduces the date to bare digits before it is parsed: "2024-03-05 10:20:30" becomes
    // "20240305102030".
    for (LPCWSTR drop : {L"/", L"-", L":", L" "})
        text.Replace(drop, L"");
    // A study without a date shows an empty cell; the empty text never reaches CXTime.
    if (text.IsEmpty())
        return CString();
    // The output follows the static format and separator of CXTime, so ReadDateSettings has to run
    // before the list is filled. The result is stored as text in the record and does not follow a
    // later change of those settings.
    return CXTime(text, 0, 1, 0).GetZeltoTimeFormatYMDHMS();
}

// Positions here are dialog units and only the starting layout: LayoutControls later places the
// lists, boxes and visible buttons in pixels. The button sizes given here do last, since
// LayoutControls moves the buttons without resizing them to the window.
CDialogTemplate MakeTemplate()
{
    CDialogTemplate t(L"CD Publisher",
                      WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 0, 0, 514,
                      329, L"Tahoma", 9);
    // LVS_SHOWSELALWAYS keeps the selected rows visible when focus moves to a button, so the user
    // still sees what Send or View will act on.
    const DWORD list = LVS_REPORT | WS_BORDER | WS_TABSTOP | LVS_SHOWSELALWAYS | kNoSortHeader | WS_VISIBLE;
    t.GroupBox(L"Study Result", CWLDlgCDPublisher::kIdStudyGroup, 7, 5, 500, 168);
    t.Control(L"", CWLDlgCDPublisher::kIdStudyList, L"SysListView32", list, 13, 35, 487, 130);
    t.PushButton(L"Send study", CWLDlgCDPublisher::kIdSendStudy, 395, 15, 50, 14);
    t.PushButton(L"View study", CWLDlgCDPublisher::kIdViewStudy, 449, 15, 50, 14);
    t.GroupBox(L"Series Result", CWLDlgCDPublisher::kIdSeriesGroup, 7, 176, 500, 118);
    t.Control(L"", CWLDlgCDPublisher::kIdSeriesList, L"SysListView32", list, 13, 206, 487, 80);
    t.PushButton(L"Send series", CWLDlgCDPublisher::kIdSendSeries, 395, 187, 50, 14);
    t.PushButton(L"View series", CWLDlgCDPublisher::kIdViewSeries, 449, 187, 50, 14);
    t.PushButton(L"Close", CWLDlgCDPublisher::kIdClose, 457, 308, 50, 14);
    t.Control(L"Exit", CWLDlgCDPublisher::kIdExit, L"Button", BS_PUSHBUTTON | WS_TABSTOP, 7, 308, 50, 14);
    return t;
}

} // namespace cd_publisher

void CWLDlgCDPublisher::RegisterTemplate()
{
    // The registration is shared by the whole process, so it happens once however many dialogs are
    // constructed, also when two threads construct one at the same time.
    static std::once_flag once;
    std::call_once(once, [] { AfxRegisterDialogTemplate(IDD, cd_publisher::MakeTemplate()); });
}

CWLDlgCDPublisher::CWLDlgCDPublisher(CWnd* parent)
    : CWLResizeDialog(IDD, parent), m_requests(GetWLMediumFolder()), m_strProgramFolder(GetWLMediumFolder())
{
    // Both calls come before any window exists: the template has to be known under IDD when the
    // dialog is created, and the date format has to be set before FillStudyList formats the first
    // date.
    RegisterTemplate();
    ReadDateSettings();
}

CWLDlgCDPublisher::~CWLDlgCDPublisher()
{
    // The rows and records go first, while the list windows still exist to be emptied. The window
    // is then destroyed in the destructor body, when the control members attached to its children
    // are still alive.
    ReleaseCatalogue();
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

void CWLDlgCDPublisher::ReadDateSettings()
{
    // Without a system info object neither static of CXTime is touched, and dates keep the format
    // already in force.
    auto* info = static_cast<IXSystemInfo*>(GetWLGlobalObject(corbant::kGlobalSystemInfo));
    if (info == nullptr)
        return;
    // Both values start with a fallback: -1 matches none of the orders below, so the format stays
    // as it was, and the separator starts as the current one. An order outside 0 to 2 likewise
    // changes only the separator.
    int order = -1;
    CString separator = m_strDateSep;
    info->GetInfo(corbant::kSystemInfoDateOrder, &order, &separator);
    m_strDateSep = separator;
    if (order == 0)
        CXTime::g_timeFormat = ZELTO_TIME_YMD;
    else if (order == 1)
        CXTime::g_timeFormat = ZELTO_TIME_MDY;
    else if (order == 2)
        CXTime::g_timeFormat = ZELTO_TIME_DMY;
    // This is a static, as is g_timeFormat, so the choice affects every user of CXTime in the
    // process and not just this dialog.
    CXTime::g_strDateSep = m_strDateSep;
}

void CWLDlgCDPublisher::BindControls()
{
    const std::pair<CWnd*, UINT> controls[] = {
        {&m_grpStudy, kIdStudyGroup},      {&m_btnSendStudy, kIdSendStudy},
        {&m_btnViewStudy, kIdViewStudy},   {&m_grpSeries, kIdSeriesGroup},
        {&m_btnSendSeries, kIdSendSeries}, {&m_btnViewSeries, kIdViewSeries},
        {&m_btnClose, kIdClose},           {&m_btnExit, kIdExit},
        {&m_listStudy, kIdStudyList},      {&m_listSeries, kIdSeriesList},
    };
    // A control that already has a window is skipped, so a repeated call does not subclass it a
    // second time.
    for (const auto& [control, id] : controls)
        if (control->GetSafeHwnd() == nullptr)
            control->SubclassDlgItem(id, this);
    m_btnExit.ShowWindow(SW_HIDE);
    // The group boxes paint their whole rectangle: they stay beneath the lists and buttons
    // they frame.
    for (CWnd* box : {&m_grpStudy, &m_grpSeries})
        box->SetWindowPos(reinterpret_cast<const CWnd*>(HWND_BOTTOM), 0, 0, 0, 0,
                          SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

BOOL CWLDlgCDPublisher::OnInitDialog()
{
    CWLResizeDialog::OnInitDialog();
    // The themes, columns and layout below all work through the control members, which have no
    // window until this call has attached them.
    BindControls();
    SendViewerSettings();
    ApplyThemes();
    InitColumns();
    LayoutControls();

    m_requests.BuildFolderRequest();
    m_requests.SetConnectionRoot(m_requests.BuildConnectionDocument(m_requests.GetComponentRoot()));
    m_requests.CreateManagers();
    // The answer lives only while the catalogue is built from it: every later answer of the
    // list comes from the catalogue, and the answer's DOM is several times its size.
    IXMLDOMDocumentPtr search = m_requests.BuildPatientSearch();
    IXMLDOMDocumentPtr response = CreateEmptyXMLDocument(TRUE);
    // Without a search document the request is not run and counts as unanswered. A negative result
    // is a failure, zero or above a success.
    const bool answered = search && m_requests.RunRequest(search, response) >= 0;
    // A medium whose DICOMDIR cannot be walked answers why: the box names the file and the reason.
    // A medium whose DICOMDIR was not read at all answers why in place of the answer.
    const CString reason = response ? GetNodeText(SelectSingleNode(response, L"//response/reason")) : CString();
    // There are two ways to fail. A failed request without a reason shows the general text alone;
    // an answer that carries a reason shows the general text, a line break and the wrapped reason.
    // An answer with a reason is not read for studies, even if the request itself succeeded.
    if (!answered || !reason.IsEmpty()) {
        // Lines broken at blanks only: the DICOMDIR's path stays whole.
        CXMsgBox box(reason.IsEmpty() ? CVSWorklistMLSupport::GetString(wl_send_texts::kMediumNotRead)
                                      : CVSWorklistMLSupport::GetString(wl_send_texts::kMediumNotRead) + L"\n" +
                                            wltext::Wrapped(reason),
                     2, nullptr);
        box.SetAutoNewLine(0);
        box.DoModal();
    } else {
        FillStudyList(response);
    }
    search.Release();
    response.Release();
    ReadImageCommentLength();
    CenterWindow();
    // A failed read gets here too, so after its message box the dialog still opens, with an empty
    // study list. TRUE leaves the initial focus to the dialog manager.
    return TRUE;
}

void CWLDlgCDPublisher::ApplyThemes()
{
    // The pictures of the monitor the list stands on (a high-resolution one has larger ones).
    CEXResMngr* resources = ylvane::ResManagerFor(this);
    // When there is no resource manager for the monitor, the ordinary one stands in. If that is
    // missing too, the theme steps are skipped, but resizing is still set up and the window still
    // centred.
    if (resources == nullptr)
        resources = static_cast<CEXResMngr*>(GetWLGlobalObject(corbant::kGlobalResMngrOrdinary));
    if (resources != nullptr)
        if (ITheme* theme = resources->GetTheme(cd_publisher::kDialogTheme))
            SetTheme(theme);
    InitResize();
    if (resources != nullptr) {
        if (ITheme* theme = resources->GetTheme(cd_publisher::kButtonTheme))
            for (CEXButton* button : {&m_grpStudy, &m_btnSendStudy, &m_btnViewStudy, &m_grpSeries, &m_btnSendSeries,
                                      &m_btnViewSeries, &m_btnClose, &m_btnExit})
                button->SetTheme(theme);
        if (ITheme* theme = resources->GetTheme(cd_publisher::kListTheme)) {
            m_listStudy.SetTheme(theme);
            m_listSeries.SetTheme(theme);
        }
    }
    CenterWindow();
}

void CWLDlgCDPublisher::InitColumns()
{
    // A column's heading is its fixed text if it has one, otherwise the string looked up by
    // textId: {0, L"Srs", 50} shows "Srs", {1019, nullptr, 120} shows string 1019.
    struct Column {
        UINT textId;
        LPCWSTR text;
        int width;
    };
    // The order must match the cells array in FillStudyList, entry for entry: 13 columns here, 13
    // cells there. Column 0 is empty and has no width; a list view does not centre its column 0,
    // so the visible columns start at 1, where centring works.
    const Column studyColumns[] = {
        {0, L"", 0},          {1019, nullptr, 120}, {1018, nullptr, 120},    {1021, nullptr, 50}, {1022, nullptr, 120},
        {1020, nullptr, 120}, {1023, nullptr, 100}, {0, L"Access No.", 120}, {0, L"Srs", 50},     {0, L"Img", 50},
        {1025, nullptr, 120}, {1026, nullptr, 120}, {1030, nullptr, 120},
    };
    // These five columns must match the five cells written by FillSeriesList in the same way.
    const Column seriesColumns[] = {
        {0, L"", 0},          {0, L"Series No.", 120},          {1023, nullptr, 120},
        {1024, nullptr, 120}, {0, L"Series Instance UID", 350},
    };
    // leftColumn names the one column aligned left, the rest being centred. The study list passes
    // -1, which matches no index, and the series list passes 4, its long instance UID.
    auto insert = [](CEXListCtrl& list, const Column* columns, int count, int leftColumn) {
        for (int i = 0; i < count; ++i) {
            const CString heading = columns[i].text != nullptr ? CString(columns[i].text)
                                                               : CVSWorklistMLSupport::GetString(columns[i].textId);
            list.InsertColumn(i, heading, i == leftColumn ? LVCFMT_LEFT : LVCFMT_CENTER, columns[i].width);
        }
    };
    insert(m_listStudy, studyColumns, static_cast<int>(std::size(studyColumns)), -1);
    insert(m_listSeries, seriesColumns, static_cast<int>(std::size(seriesColumns)), 4);
    for (CEXListCtrl* list : {&m_listStudy, &m_listSeries}) {
        // A mask of 0 in wParam applies the value as a whole: style bits not contained in
        // kListExStyle are switched off, not left as they were.
        list->SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(cd_publisher::kListExStyle));
        list->Invalidate(TRUE);
    }
}

void CWLDlgCDPublisher::LayoutControls()
{
    // Size messages can arrive while the window is being created, before BindControls has attached
    // the buttons. There is nothing to place yet, so the call does nothing.
    if (m_btnViewStudy.GetSafeHwnd() == nullptr || m_btnSendStudy.GetSafeHwnd() == nullptr)
        return;
    CRect client;
    CEXDialog::GetClientRect(&client);
    const int w = client.Width();
    const int h = client.Height();
    // The heights are shares of the client area. With a client area of 1000 by 800, half is 400
    // and part is 296: the study box spans 12 to 412 with its list from 67 to 397, and the series
    // box spans 430 to 726 with its list from 485 to 711.
    const double half = h * 0.5;
    const double part = h * 0.37;
    m_grpStudy.MoveWindow(12, 12, w - 25, static_cast<int>(half));
    m_listStudy.MoveWindow(24, 67, w - 50, static_cast<int>(half - 70));
    m_grpSeries.MoveWindow(12, static_cast<int>(half + 30), w - 25, static_cast<int>(part));
    m_listSeries.MoveWindow(24, static_cast<int>(half + 85), w - 50, static_cast<int>(part - 70));

    // The gaps are measured after the boxes and lists have moved, because the buttons are aligned
    // to their new places. They are taken in screen coordinates from the outer window edge, so
    // they include the frame: with a right border of 8 pixels, listGap is 26 + 8 = 34 and boxGap
    // is 13 + 8 = 21.
    CRect dialog, list, studyBox, seriesBox;
    GetWindowRect(&dialog);
    m_listStudy.GetWindowRect(&list);
    m_grpStudy.GetWindowRect(&studyBox);
    m_grpSeries.GetWindowRect(&seriesBox);
    const int listGap = dialog.right - list.right;
    const int boxGap = dialog.right - studyBox.right;
    const int bottomGap = (dialog.bottom - seriesBox.bottom) / 2;

    // A client rectangle starts at 0,0, so only its width and height are of use here; they let
    // each button keep its size when it is moved.
    auto size = [](const CWnd& button) {
        CRect r;
        button.GetClientRect(&r);
        return r;
    };
    const CRect viewStudy = size(m_btnViewStudy);
    const CRect sendStudy = size(m_btnSendStudy);
    const CRect viewSeries = size(m_btnViewSeries);
    const CRect sendSeries = size(m_btnSendSeries);
    const CRect close = size(m_btnClose);
    m_btnViewStudy.MoveWindow(w - viewStudy.Width() - listGap, 30, viewStudy.Width(), viewStudy.Height());
    // The send button stands to the left of the view button with 5 pixels between them. With w
    // 1000, listGap 34 and both buttons 80 wide, View starts at 886 and Send at 801, ending at
    // 881.
    m_btnSendStudy.MoveWindow(w - sendStudy.Width() - viewStudy.Width() - listGap - 5, 30, sendStudy.Width(),
                              sendStudy.Height());
    const int seriesY = static_cast<int>(half + 50);
    m_btnViewSeries.MoveWindow(w - viewSeries.Width() - listGap, seriesY, viewSeries.Width(), viewSeries.Height());
    m_btnSendSeries.MoveWindow(w - sendSeries.Width() - viewSeries.Width() - listGap - 5, seriesY, sendSeries.Width(),
                               sendSeries.Height());
    // Subtracting half the button's height puts its centre bottomGap above the lower client edge,
    // and bottomGap is half the distance from the series box to the window's bottom.
    m_btnClose.MoveWindow(w - close.Width() - boxGap, h - close.Height() / 2 - bottomGap, close.Width(),
                          close.Height());
}

void CWLDlgCDPublisher::FillStudyList(IXMLDOMDocumentPtr response)
{
    // The keys are incremented before use, so the first of each kind is 1. They run on across all
    // patients and do not start again with a new study.
    int studyKey = 0;
    int nextSeriesKey = 0;
    int instanceKey = 0;
    IXMLDOMNodeListPtr patients = SelectNodes(response, L"//patient");
    // A null node list skips the loop, and nextNode ends it by returning null. The study, series
    // and instance loops below work the same way.
    while (patients) {
        IXMLDOMNodePtr patient = patients->nextNode();
        if (!patient)
            break;
        const CString name = cd_publisher::TextAt(patient, L"./patient_name");
        const CString id = cd_publisher::TextAt(patient, L"./patient_id");
        const CString sex = cd_publisher::TextAt(patient, L"./patient_sex");
        const CString birth = cd_publisher::TextAt(patient, L"./patient_birth_dttm");
        IXMLDOMNodeListPtr studies = SelectNodes(patient, L"./study");
        while (studies) {
            IXMLDOMNodePtr study = studies->nextNode();
            if (!study)
                break;
            // The record lives on the heap and its address does not change when the pointer moves
            // into m_studies or that vector grows. The list rows rely on this.
            auto record = std::make_unique<CResultStudyItem>();
            record->strStudyInstanceUID = cd_publisher::TextAt(study, L"./study_instance_uid");
            record->strStudyDttm = cd_publisher::DisplayDate(cd_publisher::TextAt(study, L"./study_dttm"));
            record->strStudyDesc = cd_publisher::TextAt(study, L"./study_desc");
            record->strAccessNo = cd_publisher::TextAt(study, L"./access_no");
            record->strRequestName = cd_publisher::TextAt(study, L"./request_name");
            // The name in the answer takes precedence, and the burn data is asked only when it is
            // empty. The body part comes from the burn data alone. Both lookups use the study UID,
            // so that has to be read first.
            if (record->strRequestName.IsEmpty())
                record->strRequestName = GetBurnStudyValue(record->strStudyInstanceUID, L"./request_name");
            record->strBodyPart = GetBurnStudyValue(record->strStudyInstanceUID, L"./bodypart");
            record->nSeriesCount = GetNodeCountByName(study, L"./series");
            IXMLDOMNodeListPtr seriesNodes = SelectNodes(study, L"./series");
            while (seriesNodes) {
                IXMLDOMNodePtr seriesNode = seriesNodes->nextNode();
                if (!seriesNode)
                    break;
                auto series = std::make_unique<CResultSeriesItem>();
                series->strSeriesNo = cd_publisher::TextAt(seriesNode, L"./series_no");
                series->strSeriesInstanceUID = cd_publisher::TextAt(seriesNode, L"./series_instance_uid");
                series->strSeriesDesc = cd_publisher::TextAt(seriesNode, L"./series_desc");
                series->strModality = cd_publisher::TextAt(seriesNode, L"./modality");
                // With two series in the first study these keys are 1 and 2; the extra step after
                // the loop makes the counter 3, so the second study's first series gets 4.
                series->nSeriesKey = ++nextSeriesKey;
                // Collects each modality once, in order of appearance: series with CT, MR and CT
                // give "CT/MR". A series without a modality adds nothing, not even a slash.
                if (record->strModalities.IsEmpty())
                    record->strModalities = series->strModality;
                else if (!series->strModality.IsEmpty() && record->strModalities.Find(series->strModality) < 0)
                    record->strModalities += L"/" + series->strModality;
                // Adds up over the study's series, so the Img column shows the total for the
                // study.
                record->nImageCount += GetNodeCountByName(seriesNode, L"./instance");
                IXMLDOMNodeListPtr instances = SelectNodes(seriesNode, L"./instance");
                while (instances) {
                    IXMLDOMNodePtr instanceNode = instances->nextNode();
                    if (!instanceNode)
                        break;
                    auto instance = std::make_unique<CResultInstItem>();
                    instance->strImageNo = cd_publisher::Utf8At(instanceNode, L"./image_no");
                    instance->strSOPInstanceUID = cd_publisher::Utf8At(instanceNode, L"./sop_instance_uid");
                    instance->strSOPClassUID = cd_publisher::Utf8At(instanceNode, L"./sop_class_uid");
                    instance->strSourceType = cd_publisher::Utf8At(instanceNode, L"./source_type");
                    instance->strFileLocation = cd_publisher::Utf8At(instanceNode, L"./file_location");
                    instance->strFileProblem = cd_publisher::Utf8At(instanceNode, L"./file_problem");
                    instance->report = cd_publisher::ReportAt(instanceNode);
                    instance->nInstanceKey = ++instanceKey;
                    series->instances.push_back(std::move(instance));
                }
                record->series.push_back(std::move(series));
            }
            // The next study's series continue two above this study's last.
            ++nextSeriesKey;
            // There is no patient object: each study carries its own copy of the patient fields,
            // and a patient with three studies takes three rows.
            record->strPatientName = name;
            record->strPatientID = id;
            record->strPatientSex = sex;
            record->strPatientBirthDttm = birth;
            record->nStudyKey = ++studyKey;

            const int row = m_listStudy.InsertItem(m_listStudy.GetItemCount(), L"", 0);
            // The row gets a bare pointer while m_studies keeps the ownership. It stays valid
            // until ReleaseCatalogue clears m_studies, which is why the rows are deleted before
            // that.
            m_listStudy.SetItemData(row, reinterpret_cast<DWORD_PTR>(record.get()));
            // Only this copy is changed for display, "DOE^JANE" becoming "DOE JANE"; the record
            // keeps the name as it was read.
            CString shownName = record->strPatientName;
            shownName.Replace(L"^", L" ");
            const CString cells[] = {L"",
                                     shownName,
                                     record->strPatientID,
                                     record->strPatientSex,
                                     record->strPatientBirthDttm,
                                     record->strStudyDttm,
                                     record->strModalities,
                                     record->strAccessNo,
                                     cd_publisher::Decimal(record->nSeriesCount),
                                     cd_publisher::Decimal(record->nImageCount),
                                     record->strStudyDesc,
                                     record->strRequestName,
                                     record->strBodyPart};
            for (int column = 0; column < static_cast<int>(std::size(cells)); ++column)
                m_listStudy.SetItemText(row, column, cells[column]);
            // This comes last because the move leaves the local pointer empty, and the cells above
            // still read from it.
            m_studies.push_back(std::move(record));
        }
    }
}

// Works for both lists, since series rows also carry their study's record. The result is null when
// the list has no window or the row is out of range, so callers have to test it.
CResultStudyItem* CWLDlgCDPublisher::RowRecord(const CEXListCtrl& list, int row) const
{
    if (list.GetSafeHwnd() == nullptr || row < 0 || row >= list.GetItemCount())
        return nullptr;
    return reinterpret_cast<CResultStudyItem*>(list.GetItemData(row));
}

std::vector<int> CWLDlgCDPublisher::SelectedRows(const CEXListCtrl& list) const
{
    std::vector<int> rows;
    if (list.GetSafeHwnd() == nullptr)
        return rows;
    // Starting at -1 includes row 0 in the search. The rows come back in ascending order, which
    // becomes the order of the files collected from them.
    for (int row = list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list.GetNextItem(row, LVNI_SELECTED))
        rows.push_back(row);
    return rows;
}

void CWLDlgCDPublisher::FillSeriesList()
{
    const std::vector<int> selected = SelectedRows(m_listStudy);
    // With several studies selected the series list and m_nCurrentStudyRow stay as they are, still
    // showing the last study that was selected alone.
    if (selected.size() >= 2)
        return;
    m_listSeries.DeleteAllItems();
    if (selected.empty())
        return;
    // Remembered apart from the selection, because CollectSeriesFiles needs the study whose series
    // are shown even after the user has selected more studies.
    m_nCurrentStudyRow = selected.front();
    CResultStudyItem* record = RowRecord(m_listStudy, m_nCurrentStudyRow);
    if (record == nullptr)
        return;
    for (const auto& series : record->series) {
        const int row = m_listSeries.InsertItem(m_listSeries.GetItemCount(), L"", 0);
        // The row holds the study's record and not the series. The series is found by its row
        // number, so rows must be added in the order of record->series.
        m_listSeries.SetItemData(row, reinterpret_cast<DWORD_PTR>(record));
        const CString cells[] = {L"", series->strSeriesNo, series->strModality, series->strSeriesDesc,
                                 series->strSeriesInstanceUID};
        for (int column = 0; column < static_cast<int>(std::size(cells)); ++column)
            m_listSeries.SetItemText(row, column, cells[column]);
    }
}

// Searches the rows of the list, so it finds nothing before the list has a window. If a UID occurs
// twice, the upper row wins.
CResultStudyItem* CWLDlgCDPublisher::FindStudyByUid(const CString& uid) const
{
    const int rows = m_listStudy.GetSafeHwnd() != nullptr ? m_listStudy.GetItemCount() : 0;
    for (int row = 0; row < rows; ++row)
        if (CResultStudyItem* record = RowRecord(m_listStudy, row);
            record != nullptr && record->strStudyInstanceUID == uid)
            return record;
    return nullptr;
}

// Gathers the patient's other studies by exact comparison of the patient ID, leaving out the study
// named by uid. The pointers are borrowed from m_studies and must not be kept beyond
// ReleaseCatalogue.
std::vector<CResultStudyItem*> CWLDlgCDPublisher::FindRelatedStudies(const CString& patientId, const CString& uid) const
{
    std::vector<CResultStudyItem*> related;
    const int rows = m_listStudy.GetSafeHwnd() != nullptr ? m_listStudy.GetItemCount() : 0;
    for (int row = 0; row < rows; ++row) {
        CResultStudyItem* record = RowRecord(m_listStudy, row);
        if (record != nullptr && record->strPatientID == patientId && record->strStudyInstanceUID != uid)
            related.push_back(record);
    }
    return related;
}

std::vector<CString> CWLDlgCDPublisher::CollectStudyFiles() const
{
    std::vector<CString> files;
    // Paths come out by row, then series, then instance, for all selected studies together.
    for (int row : SelectedRows(m_listStudy)) {
        const CResultStudyItem* record = RowRecord(m_listStudy, row);
        if (record == nullptr)
            break;
        for (const auto& series : record->series)
            for (const auto& instance : series->instances)
                files.push_back(wlutf8::ToWide(instance->strFileLocation));
    }
    return files;
}

std::vector<CString> CWLDlgCDPublisher::CollectSeriesFiles(bool* recordMissing) const
{
    std::vector<CString> files;
    // Set to true in advance, so that both early returns below report a missing record without
    // doing so themselves; only the full walk reaches the line that sets it to false.
    if (recordMissing != nullptr)
        *recordMissing = true;
    const CResultStudyItem* record = m_nCurrentStudyRow >= 0 ? RowRecord(m_listStudy, m_nCurrentStudyRow) : nullptr;
    if (record == nullptr)
        return files;
    for (int row : SelectedRows(m_listSeries)) {
        // A row without a matching series ends the collection. The paths gathered so far are
        // returned, but recordMissing stays true and OnSendSeries then sends none of them.
        if (row >= static_cast<int>(record->series.size()))
            return files;
        for (const auto& instance : record->series[static_cast<size_t>(row)]->instances)
            files.push_back(wlutf8::ToWide(instance->strFileLocation));
    }
    // Also reached when no series row is selected: nothing is missing then, and the list is just
    // empty.
    if (recordMissing != nullptr)
        *recordMissing = false;
    return files;
}

void CWLDlgCDPublisher::RunSendDialog(const std::vector<CString>& files)
{
    WLTrace(L"CWLDlgCDPublisher::Send %d files to send\n", static_cast<int>(files.size()));
    CStringList list;
    for (const CString& file : files)
        list.AddTail(file);
    // The dialog gets the address of a local list. That holds because DoModal returns only after
    // the dialog has closed, so the list outlives it.
    CWLSendDlg dialog(&list);
    dialog.DoModal();
}

void CWLDlgCDPublisher::OnSendStudy()
{
    // The dialog opens even without a selected study, then with no files.
    RunSendDialog(CollectStudyFiles());
}

void CWLDlgCDPublisher::OnSendSeries()
{
    bool missing = false;
    const std::vector<CString> files = CollectSeriesFiles(&missing);
    // Sending is dropped without a message when the study or one of its series rows could not be
    // resolved. An empty selection is not such a case and still opens the dialog.
    if (!missing)
        RunSendDialog(files);
}

void CWLDlgCDPublisher::OnViewStudy()
{
    ViewStudies();
}
void CWLDlgCDPublisher::OnViewSeries()
{
    ViewSeries();
}

void CWLDlgCDPublisher::OnStudyDblClk(NMHDR*, LRESULT* result)
{
    ViewStudies();
    *result = 0;
}

void CWLDlgCDPublisher::OnSeriesDblClk(NMHDR*, LRESULT* result)
{
    ViewSeries();
    *result = 0;
}

void CWLDlgCDPublisher::OnStudyItemChanged(NMHDR*, LRESULT* result)
{
    // The list reports any change of an item, not just of the selection, so this also runs while
    // FillStudyList inserts rows. Nothing is selected at that point, and FillSeriesList then
    // merely empties the series list.
    FillSeriesList();
    *result = 0;
}

void CWLDlgCDPublisher::OnCloseList()
{
    // Closing only hides the list through the monitor manager; the dialog and its catalogue are
    // not released here. Without a manager nothing happens.
    if (auto* monitors = static_cast<IXMonitorManager*>(GetWLGlobalObject(corbant::kGlobalMonitorManager)))
        monitors->HideWorklist(0);
}

void CWLDlgCDPublisher::OnExit() {}

void CWLDlgCDPublisher::OnSize(UINT, int, int)
{
    // The sizes in the message are not used, as LayoutControls reads the client area itself.
    LayoutControls();
}

void CWLDlgCDPublisher::ReleaseCatalogue()
{
    m_requests.FreeManagers();
    // The rows hold bare pointers into m_studies, so they are deleted before the records. In the
    // reverse order, a change notification could look up a record that is already gone.
    for (CEXListCtrl* list : {&m_listStudy, &m_listSeries})
        if (list->GetSafeHwnd() != nullptr)
            list->DeleteAllItems();
    m_studies.clear();
    // With -1 CollectSeriesFiles finds no record and reports it as missing, instead of using a row
    // of the emptied list.
    m_nCurrentStudyRow = -1;
}
