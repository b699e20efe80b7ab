#include "api/study/ExportFileNames.h"

#include "api/framework/ZeltoTrace.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"

namespace corbant {

namespace {
void ReplaceExportToken(CString& text, LPCWSTR token, const CString& value)
{
    const CString safe = FileSafeName(value);
    text.Replace(token, safe);
    ZeltoTraceEx(L"Replace %%%s\t to %s\n", token + 1, static_cast<LPCWSTR>(safe));
}
} // namespace

CString FileSafeName(CString text)
{
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] < 0x20 || text[i] == 0x7F)
            text.SetAt(i, L'_');
    text.Replace(L"/", L"_");
    text.Replace(L"\\", L"_");
    text.Replace(L"..", L"_");
    return text;
}

bool IsPlainUID(const CString& uid)
{
    if (uid.IsEmpty())
        return false;
    for (int i = 0; i < uid.GetLength(); ++i)
        if (!(uid[i] == L'.' || (uid[i] >= L'0' && uid[i] <= L'9')))
            return false;
    return true;
}

CString FillExportNameTokens(CString text, CVDataStudyInfo& study, CVDataInstanceInfo* instance, bool patientName)
{
    CVDataSeriesInfo* series = instance != nullptr ? instance->GetParentSeries() : nullptr;
    // The study date as its eight digits (YYYYMMDD), whatever separators the record holds.
    CString date;
    const CString recorded = study.GetStudyDate();
    for (int i = 0; i < recorded.GetLength() && date.GetLength() < 8; ++i)
        if (recorded[i] >= L'0' && recorded[i] <= L'9')
            date += recorded[i];
    CString patientId = study.GetPatientID();
    patientId.Replace(L"^", L"");
    CString instanceNo = L"0";
    if (instance != nullptr)
        instanceNo.Format(L"%d", instance->GetInstanceNo());
    ReplaceExportToken(text, L"%an", study.Record().GetAccessionNo());
    ReplaceExportToken(text, L"%sno", series != nullptr ? series->GetSeriesNO() : CString(L"0"));
    ReplaceExportToken(text, L"%ino", instanceNo);
    ReplaceExportToken(text, L"%sd", date);
    ReplaceExportToken(text, L"%pi", patientId);
    ReplaceExportToken(text, L"%mo", series != nullptr ? series->GetRealModality() : CString());
    if (patientName)
        ReplaceExportToken(text, L"%pn", study.GetPatientName());
    return text;
}

} // namespace corbant
