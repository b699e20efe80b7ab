/*
 * Turns a path template and the records of one image into a file name by replacing placeholders
 * one after another in the same text. Each value passes through FileSafe on its way in, while the
 * template's own separators stay, so the template alone decides the folder.
 */
#include "view2d/V2DExportNames.h"

#include "api/framework/ZeltoTrace.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"

#include <cwctype>

namespace v2dexportnames {

CString FileSafe(CString text)
{
    for (int i = 0; i < text.GetLength(); ++i)
        if (std::iswcntrl(static_cast<wint_t>(text[i])) != 0)
            text.SetAt(i, L'_');
    // Separators go before the dots: "a/../b" becomes "a_.._b" here and "a___b" after the last
    // step.
    text.Replace(L"/", L"_");
    text.Replace(L"\\", L"_");
    text.Replace(L"..", L"_");
    return text;
}

CString CompactDate(const CString& date)
{
    CString digits;
    // Stops at the eighth digit, so a time after the date is dropped; a record with fewer digits
    // gives a shorter text.
    for (int i = 0; i < date.GetLength() && digits.GetLength() < 8; ++i)
        if (date[i] >= L'0' && date[i] <= L'9')
            digits += date[i];
    return digits;
}

namespace {

void ReplaceTracedPlaceholder(CString& text, LPCWSTR placeholder, const CString& value)
{
    text.Replace(placeholder, FileSafe(value));
    ZeltoTraceEx(L"Replace %%%s\t to %s\n", placeholder + 1, static_cast<LPCWSTR>(text));
}

} // namespace

CString FillTemplate(CString text, CVDataStudyInfo& study, CVDataInstanceInfo* instance, bool patientName)
{
    // Without an instance there is no series either: both numbers become "0" and the modality
    // becomes empty.
    CVDataSeriesInfo* series = instance != nullptr ? instance->GetParentSeries() : nullptr;
    CString patientId = study.GetPatientID();
    patientId.Replace(L"^", L"");
    CString instanceNo = L"0";
    if (instance != nullptr)
        instanceNo.Format(L"%d", instance->GetInstanceNo());
    ReplaceTracedPlaceholder(text, L"%an", study.GetAccessionNo());
    ReplaceTracedPlaceholder(text, L"%sno", series != nullptr ? series->GetSeriesNO() : CString(L"0"));
    ReplaceTracedPlaceholder(text, L"%ino", instanceNo);
    ReplaceTracedPlaceholder(text, L"%sd", CompactDate(study.GetStudyDate()));
    ReplaceTracedPlaceholder(text, L"%pi", patientId);
    ReplaceTracedPlaceholder(text, L"%mo", series != nullptr ? series->GetModality() : CString());
    if (patientName)
        ReplaceTracedPlaceholder(text, L"%pn", study.GetPatientName());
    return text;
}

} // namespace v2dexportnames
