#include "ecg/VyxREDataSource.h"

#include "ecg/DraskenUtil.h"
#include "ecg/VyxREFile.h"

IMPLEMENT_DYNCREATE(VyxREDataSource, Tolvask_DataSource)

namespace vyx_re_datasource {
constexpr unsigned kDiagnosis = 10017;
constexpr unsigned kDiagnosisComment = 10018;
constexpr unsigned kConfirmed = 10019;
constexpr unsigned kBothLists = 10020;
constexpr unsigned kSpeed = 20001;
constexpr unsigned kLimbGain = 20002;
constexpr unsigned kChestGain = 20003;
}  // namespace vyx_re_datasource

VyxREDataSource::~VyxREDataSource() = default;

VyxREWave* VyxREDataSource::GetWave(VYX_ECG_LEAD lead) { return m_pFile ? m_pFile->GetWave(lead) : nullptr; }

float VyxREDataSource::GetWaveDuration() { return m_pFile ? m_pFile->m_WaveInfo.GetWaveDuration() : 0.0f; }

int VyxREDataSource::GetDiagnosisCountEx(VYX_ECG_DIAGNOSIS_MODE list)
{
    if (!m_pFile)
        return 0;
    const VyxREExamination& exam = m_pFile->m_Examination;
    switch (list) {
    case VYX_ECG_DIAGNOSIS_BOTH: return exam.GetDiagnosisCount() + exam.GetConfirmedDiagnosisCount();
    case VYX_ECG_DIAGNOSIS_DIAGNOSES: return exam.GetDiagnosisCount();
    case VYX_ECG_DIAGNOSIS_CONFIRMED: return exam.GetConfirmedDiagnosisCount();
    default: return 0;
    }
}

int VyxREDataSource::GetCurrentDiagnosisCount() { return GetDiagnosisCountEx(m_nDiagnosisMode); }

int VyxREDataSource::GetCurrentDiagnosisCount(VYX_ECG_DIAGNOSIS_MODE list)
{
    switch (m_nDiagnosisMode) {
    case VYX_ECG_DIAGNOSIS_BOTH: return GetDiagnosisCountEx(list);
    case VYX_ECG_DIAGNOSIS_DIAGNOSES: return list == VYX_ECG_DIAGNOSIS_CONFIRMED ? 0 : GetDiagnosisCountEx(list);
    case VYX_ECG_DIAGNOSIS_CONFIRMED: return list == VYX_ECG_DIAGNOSIS_DIAGNOSES ? 0 : GetDiagnosisCountEx(list);
    default: return 0;
    }
}

_bstr_t VyxREDataSource::GetValue(unsigned valueId)
{
    using namespace vyx_re_datasource;
    if (!m_pFile)
        return _bstr_t(L"");
    switch (valueId) {
    case kSpeed: return _bstr_t(DraskenUtil::GetSpeedString(m_DisplayInfo.nSpeed, 0).GetString());
    case kLimbGain: return _bstr_t(DraskenUtil::GetGainString(m_DisplayInfo.nLimbGain, 0).GetString());
    case kChestGain: return _bstr_t(DraskenUtil::GetGainString(m_DisplayInfo.nChestGain, 0).GetString());
    default: break;
    }
    _bstr_t out(L"");
    if (!m_pFile->GetValue(valueId, out))
        return _bstr_t(L"");
    return out;
}

_bstr_t VyxREDataSource::GetValueEx(unsigned valueId, int index)
{
    using namespace vyx_re_datasource;
    if (!m_pFile)
        return _bstr_t(L"");
    unsigned asked = valueId;
    switch (valueId) {
    case kDiagnosis:
    case kDiagnosisComment:
        if (m_nDiagnosisMode == VYX_ECG_DIAGNOSIS_CONFIRMED)
            return _bstr_t(L"");
        break;
    case kConfirmed:
        if (m_nDiagnosisMode == VYX_ECG_DIAGNOSIS_DIAGNOSES)
            return _bstr_t(L"");
        break;
    case kBothLists:
        asked = m_nDiagnosisMode == VYX_ECG_DIAGNOSIS_DIAGNOSES   ? kDiagnosis
                : m_nDiagnosisMode == VYX_ECG_DIAGNOSIS_CONFIRMED ? kConfirmed
                                                                  : kBothLists;
        break;
    case kSpeed:
    case kLimbGain:
    case kChestGain: return GetValue(valueId);
    default: break;
    }
    _bstr_t out(L"");
    if (!m_pFile->GetValueEx(asked, index, out))
        return _bstr_t(L"");
    return out;
}
