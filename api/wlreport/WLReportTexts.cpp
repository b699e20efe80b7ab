// The composed texts of the report reader: reading, conclusion, saved and total report.
#include "api/wlreport/WLReportImplBase.h"

#include "api/framework/ZeltoTrace.h"
#include "api/xmlhelpers/XmlHelpers.h"

namespace corbant {

namespace {
// The search for this title is case-sensitive. Its position splits a report text into the reading
// before it and the conclusion after it.
constexpr LPCWSTR kReportTitle = L"====== [Conclusion] ======";
constexpr LPCWSTR kReportAddendumWords = L"Addendum Report Added by";
constexpr LPCWSTR kUnsupportedTrace = L"Not support yet....";

// The getters branch on these kinds rather than on raw strings. Empty stays apart from Plain
// because GetConclusion handles a report without a type in its own branch.
enum class ReportKind { Plain, Empty, Html, Word, Other };

// The by-value copy is lowered first, so "TEXT/VOICEREC" counts as Plain. A string outside the
// lists, such as "unknown/kind", becomes Other.
ReportKind KindOfReportType(CString type)
{
    type.MakeLower();
    if (type == L"text" || type == L"text/voicerec" || type == L"text/xml")
        return ReportKind::Plain;
    if (type.IsEmpty())
        return ReportKind::Empty;
    if (type == L"text/html" || type == L"s")
        return ReportKind::Html;
    if (type == L"application/msword")
        return ReportKind::Word;
    return ReportKind::Other;
}

// The match is exact, not a range: 250 hides the text, 251 does not.
bool IsHiddenReportStatus(int status)
{
    return status == 240 || status == 250 || status == 340;
}

CString TrimmedLeadingDots(CString text)
{
    text.TrimLeft(L'.');
    return text;
}

// A text that begins with the standard caption is left as it is; otherwise each occurrence is
// replaced. An empty local caption, or one that differs only in case, changes nothing.
CString LocaliseCaption(CString text, LPCWSTR standard, const CString& local)
{
    if (text.Find(standard) != 0 && !local.IsEmpty() && local.CompareNoCase(standard) != 0)
        text.Replace(standard, local);
    return text;
}
} // namespace

// The order matters. Dots go first, so ". a" becomes "a" when leading space is trimmed too, while
// " .a" keeps its dot. Tildes are replaced last, so a line break made from a trailing "~" is not
// trimmed away.
CString CWLReportImplBase::Finish(CString text, bool trimLeadingSpace) const
{
    text.TrimLeft(L'.');
    if (trimLeadingSpace)
        text.TrimLeft();
    text.TrimRight();
    if (m_bTildeLineBreaks)
        text.Replace(L"~", GetCRLF());
    return text;
}

CString CWLReportImplBase::Localise(CString text) const
{
    text = LocaliseCaption(text, kReportTitle, m_strLocalConclusionTitle);
    return LocaliseCaption(text, kReportAddendumWords, m_strLocalAddendumWords);
}

// The text after the title line: the last (length + 3 - header length - position) characters.
CString CWLReportImplBase::ConclusionAfterTitle(const CString& text, int position) const
{
    // This skips (header length - 3) characters from the title's start. With a header length of
    // 30, a 42-character text with its title at 9 gives 42 + 3 - 30 - 9 = 6 characters. A count of
    // zero or less means nothing follows the title, and callers test for that empty result.
    const int count = text.GetLength() + 3 - m_nConclusionHeaderLength - position;
    return count > 0 ? text.Right(count) : CString();
}

// A null or empty key selects the current report's node. Html, a hidden status and a missing node
// all end in an empty text, so callers cannot tell them apart.
CString CWLReportImplBase::GetReading(LPCWSTR key)
{
    if (!m_reportNode)
        return CString();
    const CString nodeKey = key != nullptr && *key != L'\0' ? CString(key) : GetCurReportKey();
    const ReportKind kind = KindOfReportType(GetReportType(key));
    const int status = StatusValue();
    IXMLDOMNodePtr report = FindReportInfo(nodeKey);
    if (!report)
        return CString();
    CString text;
    switch (kind) {
    case ReportKind::Html:
        ZeltoTraceEx(kUnsupportedTrace);
        break;
    case ReportKind::Plain:
    case ReportKind::Empty:
        if (!IsHiddenReportStatus(status)) {
            text = GetChildText(report, L"./report_text_buffer");
            const int title = text.Find(kReportTitle);
            if (title >= 0)
                text = text.Left(title);
        }
        break;
    // A Word buffer is returned whole, without a cut at the title. In worklist mode 1 it is
    // withheld from status 240 on.
    case ReportKind::Word:
        if (!(status >= 240 && m_nWorklistMode == 1))
            text = GetChildText(report, L"./report_text_buffer");
        break;
    case ReportKind::Other:
        text = GetChildText(report, L"./report_text");
        break;
    }
    return Finish(text, false);
}

// Mode 1 returns the stored conclusion whatever the type and status; LoadSavedReport relies on
// this. Other modes go by type, and by status for some types.
CString CWLReportImplBase::GetConclusion(LPCWSTR key, int mode)
{
    if (!m_reportNode)
        return CString();
    const CString nodeKey = key != nullptr && *key != L'\0' ? CString(key) : GetCurReportKey();
    const CString rawType = GetReportType(key);
    const ReportKind kind = KindOfReportType(rawType);
    const int status = StatusValue();
    IXMLDOMNodePtr report = FindReportInfo(nodeKey);
    if (!report)
        return CString();
    if (mode == 1)
        return Finish(GetChildText(report, L"./conclusion"), false);
    CString text;
    CString lowerType = rawType;
    lowerType.MakeLower();
    // "text/xml" is Plain but is left out here, so it reaches the last branch and gives the stored
    // conclusion even at a hidden status such as 340.
    const bool textOrVoice = lowerType == L"text" || lowerType == L"text/voicerec";
    if (kind == ReportKind::Html) {
        ZeltoTraceEx(kUnsupportedTrace);
    } else if (kind == ReportKind::Word) {
        return CString();
    } else if (textOrVoice) {
        if (!IsHiddenReportStatus(status)) {
            const CString buffer = GetChildText(report, L"./report_text_buffer");
            const int title = buffer.Find(kReportTitle);
            if (title >= 0)
                text = ConclusionAfterTitle(buffer, title);
            // A buffer without a title, or with nothing after it, falls back to the stored
            // conclusion.
            if (text.IsEmpty())
                text = GetChildText(report, L"./conclusion");
        }
    } else if (kind == ReportKind::Empty) {
        if (!IsHiddenReportStatus(status))
            text = GetChildText(report, L"./conclusion");
    } else {
        text = GetChildText(report, L"./conclusion");
    }
    return Finish(text, false);
}

CString CWLReportImplBase::GetLastReport(LPCWSTR key)
{
    if (!m_reportNode)
        return CString();
    const CString nodeKey = key != nullptr && *key != L'\0' ? CString(key) : GetCurReportKey();
    const ReportKind kind = KindOfReportType(GetReportType(nodeKey));
    IXMLDOMNodePtr report = FindReportInfo(nodeKey);
    if (!report)
        return CString();
    if (kind == ReportKind::Html) {
        ZeltoTraceEx(kUnsupportedTrace);
        return CString();
    }
    if (kind == ReportKind::Word)
        return CString();
    // Leading space is trimmed before Localise, so a title that follows blank lines ends up at
    // position 0 and keeps its standard wording.
    return Localise(Finish(GetChildText(report, L"./report_text"), true));
}

// For the plain kinds from status 240 on, the key decides just the type and whether a node exists;
// the text is composed from all listed reports. A null or empty key means GetReportKey here, not
// the current key that GetReading uses.
CString CWLReportImplBase::GetSavedReport(LPCWSTR key)
{
    if (!m_reportNode)
        return CString();
    const CString nodeKey = key != nullptr && *key != L'\0' ? CString(key) : GetReportKey();
    const ReportKind kind = KindOfReportType(GetReportType(nodeKey));
    const int status = StatusValue();
    IXMLDOMNodePtr report = FindReportInfo(nodeKey);
    if (!report)
        return CString();
    CString text;
    switch (kind) {
    case ReportKind::Html:
        ZeltoTraceEx(kUnsupportedTrace);
        break;
    case ReportKind::Plain:
    case ReportKind::Empty:
        if (status >= 240)
            text = LoadSavedReport(0);
        break;
    case ReportKind::Word:
        if (m_nWorklistMode == 1) {
            if (status == 240)
                text = TrimmedLeadingDots(GetChildText(report, L"./report_text"));
            else if (status > 240)
                text = LoadSavedReport(0);
        } else if (status >= 241 && status <= 329 && GetReading(nullptr).IsEmpty()) {
            IXMLDOMNodePtr addendum = FindReportInfo(GetLastAddendumReportKey(GetCurReportKey()));
            if (addendum)
                text = TrimmedLeadingDots(GetChildText(addendum, L"./report_text_buffer"));
        } else {
            return CString();
        }
        break;
    case ReportKind::Other:
        text = GetChildText(report, L"./report_text");
        break;
    }
    text.Trim();
    if (m_bTildeLineBreaks)
        text.Replace(L"~", GetCRLF());
    return Localise(text);
}

// A reviser, known by key or name, takes precedence over an approver. With neither, the header is
// empty and the addendum is composed without a caption.
CString CWLReportImplBase::AddendumHeader(const CString& key) const
{
    CString name;
    CString time;
    if (!GetReviser(key).IsEmpty() || !GetReviserName(key).IsEmpty()) {
        name = GetReviserName(key);
        time = GetRevisionDttm(key);
    } else if (!GetApproverKey(key).IsEmpty() || !GetApproverName(key).IsEmpty()) {
        name = GetApproverName(key);
        time = GetApprovalDttm(key);
    } else {
        return CString();
    }
    CString header = m_strAddendumCaption;
    header.Replace(L"{@name}", name);
    header.Replace(L"{@time}", time);
    return header;
}

// Joins the reports in m_reportKeys order. The first one found fixes the layout: if it is a main
// report, captions stand before their bodies, otherwise after them. Two main reports "tA" and "tB"
// give "\ntA\n\n\ntB\n\n".
CString CWLReportImplBase::LoadSavedReport(int /*unused*/)
{
    ReadTildeFlag();
    const int status = StatusValue();
    CString separator = m_strConclusionHeader;
    separator.Replace(L"\r\n", L"\n");
    CString result;
    bool first = true;
    bool firstEmptyText = true;
    bool mainFirst = false;
    for (const CString& key : m_reportKeys) {
        IXMLDOMNodePtr report = FindReportInfo(key);
        // A key without a node is skipped before the layout is chosen, so it does not count as the
        // first report.
        if (!report)
            continue;
        const bool addendum = ReportNumber(GetChildText(report, L"./alink_key")) >= 1;
        if (first) {
            mainFirst = !addendum;
            first = false;
        }
        const CString header = addendum ? AddendumHeader(key) : CString(L"\n");
        CString body = TrimmedLeadingDots(GetChildText(report, L"./report_text"));
        const ReportKind kind = KindOfReportType(GetReportType(key));
        if (kind == ReportKind::Plain || kind == ReportKind::Empty) {
            // The qualified name bypasses any override, so the stored conclusion comes from this
            // class's mode 1.
            const CString stored = CWLReportImplBase::GetConclusion(key, 1);
            const int title = body.Find(kReportTitle);
            if (body.IsEmpty()) {
                // At status 320 or 330 the first empty body stays empty, without its stored
                // conclusion. Later empty bodies do get theirs.
                if ((status == 320 || status == 330) && firstEmptyText)
                    firstEmptyText = false;
                else if (!stored.IsEmpty())
                    body = separator + stored;
            } else if (title < 0) {
                // A body without a title needs the separator, which brings one. A body that
                // already ends in the title line gets the bare conclusion, so the title is not
                // doubled.
                if (!stored.IsEmpty())
                    body += separator + stored;
            } else if (ConclusionAfterTitle(body, title).IsEmpty()) {
                body += stored;
            }
        }
        if (mainFirst) {
            result += addendum ? CString(L"\n") + header : header;
            result += body + L"\n\n";
        } else {
            result += body + L"\n" + header + L"\n";
        }
    }
    return result;
}

// From status 240 on the reading is cut out of the saved report; at 230 it comes from the working
// text. Other statuses give an empty text.
CString CWLReportImplBase::GetReading2(LPCWSTR key)
{
    const int status = StatusValue();
    if (status >= 240) {
        const CString saved = GetSavedReport(key);
        const int title = saved.Find(kReportTitle);
        return Finish(title >= 0 ? saved.Left(title) : saved, false);
    }
    if (status == 230)
        return Finish(GetReading(key), false);
    return CString();
}

CString CWLReportImplBase::GetConclusion2(LPCWSTR key, int mode)
{
    const int status = StatusValue();
    if (status >= 240) {
        const CString saved = GetSavedReport(key);
        const int title = saved.Find(kReportTitle);
        return Finish(title >= 0 ? ConclusionAfterTitle(saved, title) : CString(), false);
    }
    if (status == 230)
        return Finish(GetConclusion(key, mode), false);
    return CString();
}

CString CWLReportImplBase::GetTotalReport(LPCWSTR key)
{
    CString text;
    // Format takes variable arguments, so raw string pointers are passed. The temporary strings
    // behind them live until the call ends. An empty part still leaves its blank lines.
    text.Format(L"%s\n\n%s\n\n%s", GetSavedReport(key).GetString(), GetReading(key).GetString(),
                GetConclusion(key, 0).GetString());
    return text;
}

} // namespace corbant
