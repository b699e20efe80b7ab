/*
 * Fills a report template with one study's data and shows it in a read-only rich edit control.
 * OnInitDialog picks the template for the user's language and keeps its path and its kind, text or
 * RTF, in m_strTemplatePath and m_nTextMode. ShowReport then loads the report node, reads the
 * template from that path, has FillTemplate replace the placeholders and passes the result to
 * ShowText, which sets plain text or streams RTF. The window must therefore be created before the
 * first ShowReport, since no path is set until then.
 */
#include "Marnoc/WLSimpleReportDlg.h"

#include "api/host/ObjectIds.h"
#include "Marnoc/TextFile.h"
#include "Marnoc/WLGlobalObject.h"
#include "Marnoc/WLTrace.h"
#include "Wendril/EXResMngr.h"
#include "api/host/IXSystemInfo.h"
#include "ui/DialogTemplate.h"
#include "ui/User.h"
#include "ui/WinStyles.h"
#include "ui/WinUserConst.h"

#include <filesystem>
#include <mutex>
#include <string>

namespace marnoc {

namespace simple_report_dlg {

constexpr UINT kDialogTheme = 903000022;
constexpr UINT kButtonTheme = 901000022;
constexpr UINT kProgramFolderKey = 10000;
constexpr LPCWSTR kPlacementKey = L"simplereportdlg";

CDialogTemplate MakeReportTemplate()
{
    // Without WS_VISIBLE the new window stays hidden until someone shows it.
    CDialogTemplate t(L"Report", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, 0, 0, 382, 319, L"Tahoma", 9);
    // The margins are 7 units: the view ends at 7 + 368 = 375 of 382 across, and the button below
    // it at 298 + 14 = 312 of 319.
    t.Control(L"", CWLSimpleReportDlg::kIdView, L"RichEdit20W",
              WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY | ES_NOHIDESEL,
              7, 7, 368, 284);
    t.PushButton(L"Close", IDOK, 325, 298, 50, 14, WS_TABSTOP);
    return t;
}

// What the stream-in callback reads from: the page's bytes and how far it has come.
struct StreamSource {
    std::string bytes;
    // Never passes bytes.size(), so the subtraction in the callback cannot wrap.
    size_t offset = 0;
};

// The control calls this again and again until it reports 0 bytes. With 10000 bytes and a
// 4096-byte buffer the calls give 4096, 4096, 1808 and then 0.
DWORD ReadStreamSource(DWORD_PTR cookie, BYTE* buffer, LONG size, LONG* read)
{
    auto* source = reinterpret_cast<StreamSource*>(cookie);
    const size_t left = source->bytes.size() - source->offset;
    // A negative size counts as 0; cast directly to size_t it would become a huge count.
    const size_t count = std::min(left, static_cast<size_t>(std::max<LONG>(size, 0)));
    std::copy_n(source->bytes.data() + source->offset, count, buffer);
    source->offset += count;
    *read = static_cast<LONG>(count);
    // Zero tells the control that there was no error; the end of the data is told by the count
    // alone.
    return 0;
}

// Empty when the system info object is not registered; OnInitDialog then looks for the template by
// its bare name.
CString ProgramFolder()
{
    CString folder;
    if (auto* info = static_cast<IXSystemInfo*>(GetWLGlobalObject(corbant::kGlobalSystemInfo)))
        info->GetInfo(kProgramFolderKey, &folder, nullptr);
    return folder;
}

} // namespace simple_report_dlg

// The base takes only the id, so registering the template in the body is early enough for a later
// Create.
CWLSimpleReportDlg::CWLSimpleReportDlg(CWnd* parent) : CWLResizeDialog(IDD, parent) { RegisterTemplate(); }

CWLSimpleReportDlg::~CWLSimpleReportDlg()
{
    // The window goes while the button and view members still exist, because members are destroyed
    // after this body.
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

void CWLSimpleReportDlg::RegisterTemplate()
{
    // Shared by all instances: the id is registered once, however many dialogs are made.
    static std::once_flag once;
    std::call_once(once, [] { AfxRegisterDialogTemplate(IDD, simple_report_dlg::MakeReportTemplate()); });
}

BOOL CWLSimpleReportDlg::Create(CWnd* parent) { return CWLResizeDialog::Create(IDD, parent); }

// Goes by the primary language, so 0x0407 gives 0x07 and "SimpleReport_ge" for any German region.
// A language outside the table, such as English 0x0409, gets "SimpleReport1".
CString CWLSimpleReportDlg::TemplateName(LANGID language)
{
    struct Entry {
        WORD primary;
        LPCWSTR name;
    };
    static constexpr Entry kNames[] = {
        {0x07, L"SimpleReport_ge"}, {0x0a, L"SimpleReport_es"}, {0x10, L"SimpleReport_it"},
        {0x11, L"SimpleReport_jp"}, {0x12, L"SimpleReport_kr"}, {0x15, L"SimpleReport_pl"},
        {0x16, L"SimpleReport_pt"}, {0x19, L"SimpleReport_ru"}, {0x1e, L"SimpleReport_th"},
        {0x1f, L"SimpleReport_tr"}, {0x3f, L"SimpleReport_kz"},
    };
    constexpr WORD kChinese = 0x04;
    constexpr WORD kChinaMainland = 0x02;
    const WORD primary = PRIMARYLANGID(language);
    // Chinese is the one language split by region: 0x0804 has sublanguage 2 and gives "_cn", while
    // 0x0404 and 0x0c04 give "_tw".
    if (primary == kChinese)
        return SUBLANGID(language) == kChinaMainland ? L"SimpleReport_cn" : L"SimpleReport_tw";
    for (const Entry& entry : kNames)
        if (entry.primary == primary)
            return entry.name;
    return L"SimpleReport1";
}

// The parts are simply joined, so the folder must end in a separator. When neither file exists,
// rtf keeps the value it came with.
CString CWLSimpleReportDlg::FindTemplate(const CString& folder, const CString& name, int& rtf)
{
    // With an error code the file check answers false for an unreachable path and does not throw.
    std::error_code error;
    const CString text = folder + name + L".txt";
    if (std::filesystem::is_regular_file(std::filesystem::path(std::wstring(text.GetString())), error)) {
        rtf = 0;
        return text;
    }
    const CString formatted = folder + name + L".rtf";
    if (std::filesystem::is_regular_file(std::filesystem::path(std::wstring(formatted.GetString())), error)) {
        rtf = 1;
        return formatted;
    }
    return CString();
}

BOOL CWLSimpleReportDlg::OnInitDialog()
{
    CWLResizeDialog::OnInitDialog();
    // A control that is already attached is not subclassed a second time.
    if (m_btnClose.GetSafeHwnd() == nullptr)
        m_btnClose.SubclassDlgItem(IDOK, this);
    if (m_reportView.GetSafeHwnd() == nullptr)
        m_reportView.SubclassDlgItem(kIdView, this);
    ApplyThemes();
    InitResize();
    CString folder = simple_report_dlg::ProgramFolder();
    // Either slash counts as an ending; an empty folder stays empty, as a lone "/" would point to
    // the root.
    if (!folder.IsEmpty() && folder.Right(1) != L"/" && folder.Right(1) != L"\\")
        folder += L"/";
    // Chosen once for each window creation; ShowReport uses this path and mode for each report
    // that follows.
    m_strTemplatePath = FindTemplate(folder, TemplateName(GetUserDefaultLangID()), m_nTextMode);
    WLTrace(L"Simple report file : %s\n", m_strTemplatePath.GetString());
    AddControl(kIdView, SIZE_STRETCH, SIZE_STRETCH, true);
    AddControl(IDOK, SIZE_MOVE, SIZE_MOVE, true);
    LoadPlacement(simple_report_dlg::kPlacementKey);
    // Comes after the placement is loaded, so the window ends up centred.
    CenterWindow();
    return TRUE;
}

// A missing resource manager or theme leaves the controls as they are.
void CWLSimpleReportDlg::ApplyThemes()
{
    auto* resources = static_cast<CEXResMngr*>(GetWLGlobalObject(corbant::kGlobalResMngrOrdinary));
    if (resources == nullptr)
        return;
    if (ITheme* theme = resources->GetTheme(simple_report_dlg::kDialogTheme))
        SetTheme(theme);
    if (ITheme* theme = resources->GetTheme(simple_report_dlg::kButtonTheme))
        m_btnClose.SetTheme(theme);
}

// A modeless window ends hidden: the study list shows it again for the next report.
void CWLSimpleReportDlg::OnOK() { ShowWindow(SW_HIDE); }
void CWLSimpleReportDlg::OnCancel() { ShowWindow(SW_HIDE); }

// Braces open and close groups in RTF, so a bare one in a value would upset the page's structure.
// "a{1}", a line feed and "b" become "a\{1\}\par", a line break and "b".
CString CWLSimpleReportDlg::EscapeRtf(CString text)
{
    text.Replace(L"{", L"\\{");
    text.Replace(L"}", L"\\}");
    // The line feed stays after the carriage return: readers that do not end a control word
    // at a lone carriage return would take the next line's first word into it.
    text.Replace(L"\n", L"\\par\r\n");
    return text;
}

CString CWLSimpleReportDlg::FillTemplate(CString text, bool rtf)
{
    // Plain text takes the value unchanged, since RTF escapes would show up as characters on the
    // page.
    auto escaped = [rtf](const CString& value) { return rtf ? EscapeRtf(value) : value; };
    // Names must match the template letter for letter. An empty value removes its placeholder from
    // the page.
    const std::pair<LPCWSTR, CString> fields[] = {
        {L"__TEMP_REPORT__", CString()},
        {L"__STATUS__", CString()},
        {L"__REPORTDATE__", GetCreationDttm()},
        {L"__ADDDATE__", CString()},
        {L"__READER__", GetCreatorName()},
        {L"__APPROVER__", GetApproverName()},
        {L"__TRANSCRIBER__", GetTranscriberName()},
        {L"__PID__", GetPatientID()},
        {L"__PNAME__", GetPatientName()},
        {L"__SEX__", GetPatientSex()},
        {L"__AGE__", GetPatientAge()},
        {L"__EXAMDATE__", GetStudyDttm()},
        {L"__ACCNO__", GetAccessionNo()},
        {L"__PRIVATE__", GetUserComment()},
        {L"__COMMENT__", GetStudyComment()},
        {L"__REVISER__", GetReviserName()},
        {L"__DICTATOR__", GetDictatorName()},
        {L"__SAVEDREPORT__", escaped(GetSavedReport())},
        {L"__READING__", escaped(GetReading())},
        {L"__CONCLUSIN__", escaped(GetConclusion())},
    };
    // Each pass also runs over values already inserted. A saved report holding "__PID__" keeps it,
    // because that name was handled earlier, but "__READING__" inside it would still be replaced.
    for (const auto& [placeholder, value] : fields)
        text.Replace(placeholder, value);
    return text;
}

void CWLSimpleReportDlg::ShowText(const CString& text)
{
    if (m_nTextMode == 0) {
        m_reportView.SetWindowText(text);
        return;
    }
    simple_report_dlg::StreamSource source;
    // The RTF reader takes bytes, so the wide text is narrowed first.
    source.bytes = CStringA(text).GetString();
    EDITSTREAM stream;
    stream.dwCookie = reinterpret_cast<DWORD_PTR>(&source);
    stream.pfnCallback = &simple_report_dlg::ReadStreamSource;
    // StreamIn calls back before it returns, which is why the source can live on the stack.
    m_nStreamSize = m_reportView.StreamIn(SF_RTF, stream);
    WLTrace(L"********** RTF Stream size = %d\n", static_cast<int>(m_nStreamSize));
}

int CWLSimpleReportDlg::ShowReport(const IXMLDOMNodePtr& node)
{
    if (!node)
        return 0;
    // The node and its key are loaded first because FillTemplate takes its values from the report
    // base class.
    SetReportNode(node);
    LoadReportKey();
    CTextFile file(L"rtf", L"\r\n");
    CString text;
    // An empty path, when no template was found, is handed on as well. If the read gives 0 the
    // view keeps its former content, and the result is still 1.
    if (file.ReadTextFile(m_strTemplatePath, text) == 0) {
        WLTrace(L"%s\n", file.GetErrorText().GetString());
        return 1;
    }
    ShowText(FillTemplate(text, m_nTextMode == 1));
    return 1;
}

} // namespace marnoc
