#include "view2d/V2DMenuEntryNames.h"

#include "Ambrel/DcmObjectCommon.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "view2d/MLSupport/V2DMLSupport.h"

namespace v2dmenunames {

namespace {

constexpr unsigned long kContentLabel = 0x00700080;
constexpr unsigned long kContentDescription = 0x00700081;
constexpr unsigned long kCreationDate = 0x00700082;
constexpr unsigned long kCreationTime = 0x00700083;
constexpr UINT kUnnamedStateText = 1402;
constexpr UINT kUnnamedWaveformText = 1403;
constexpr UINT kUnnamedReportText = 1407;

CString Value(CDcmObjectCommon& object, unsigned long tag)
{
    CString text;
    object.GetValue(tag, text);
    text.Trim();
    return text;
}

bool AllDigits(const CString& text)
{
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] < L'0' || text[i] > L'9')
            return false;
    return true;
}

CString Numbered(UINT textId, int number)
{
    CString text;
    text.Format(CV2DMLSupport::GetString(textId).GetString(), number);
    return text;
}

// "name (when)", either part alone, or empty.
CString Joined(const CString& name, const CString& when)
{
    if (when.IsEmpty())
        return name;
    return name.IsEmpty() ? when : name + L" (" + when + L")";
}

// A record's time may be written "2024-03-01 10:10:10" or "20240301101010": its digits.
CString DigitsOf(CString text)
{
    for (const wchar_t* separator : {L"-", L":", L" ", L"/", L"."})
        text.Replace(separator, L"");
    return text;
}

} // namespace

CString ReadableDateTime(const CString& date, const CString& time)
{
    CString text;
    if (date.GetLength() < 8 || !AllDigits(date.Left(8)))
        return text;
    text = date.Left(4) + L"-" + date.Mid(4, 2) + L"-" + date.Mid(6, 2);
    if (time.GetLength() >= 4 && AllDigits(time.Left(4)))
        text += L" " + time.Left(2) + L":" + time.Mid(2, 2);
    return text;
}

CString PresentationStateName(CDcmObjectCommon* state, int number)
{
    if (state == nullptr)
        return Numbered(kUnnamedStateText, number);
    const CString label = Value(*state, kContentLabel);
    const CString description = Value(*state, kContentDescription);
    CString name = label;
    if (!description.IsEmpty() && description.CompareNoCase(label) != 0)
        name = name.IsEmpty() ? description : name + L" - " + description;
    if (name.IsEmpty())
        name = Numbered(kUnnamedStateText, number);
    return Joined(name, ReadableDateTime(Value(*state, kCreationDate), Value(*state, kCreationTime)));
}

CString ReportName(const CVDataSeriesInfo* series, const CVDataInstanceInfo* report, int number)
{
    CString name = report != nullptr ? report->Attributes().GetTitleCodes() : CString();
    name.Trim();
    if (name.IsEmpty() && series != nullptr)
        name = series->GetSeriesDescription();
    name.Trim();
    if (name.IsEmpty())
        name = Numbered(kUnnamedReportText, number);
    CString written;
    if (report != nullptr)
        written = !report->GetReportDttm().IsEmpty() ? report->GetReportDttm() : report->Attributes().GetAcqDttm();
    CString text = Joined(name, ReadableDateTime(DigitsOf(written).Left(8), DigitsOf(written).Mid(8)));
    for (const CString& mark : {report != nullptr ? report->GetCompleteStat() : CString(),
                                report != nullptr ? report->GetVerifyStat() : CString()}) {
        CString trimmed = mark;
        trimmed.Trim();
        if (!trimmed.IsEmpty())
            text += (text.Right(1) == L"]" ? L"[" : L" [") + trimmed + L"]";
    }
    return text;
}

CString WaveformName(const CVDataSeriesInfo* series, const CVDataInstanceInfo* instance, int number)
{
    CString name = series != nullptr ? series->GetSeriesDescription() : CString();
    name.Trim();
    if (name.IsEmpty() && series != nullptr)
        name = series->GetModality();
    if (name.IsEmpty())
        name = Numbered(kUnnamedWaveformText, number);
    const CString acquired = DigitsOf(instance != nullptr ? instance->Attributes().GetAcqDttm() : CString());
    return Joined(name, ReadableDateTime(acquired.Left(8), acquired.Mid(8)));
}

} // namespace v2dmenunames
