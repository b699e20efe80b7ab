#include "ecg/VyxREDataSource.h"

#include "ecg/DraskenUtil.h"
#include "ecg/VyxREFile.h"
#include "ecg/VyxREValueIds.h"

IMPLEMENT_DYNCREATE(VyxREDataSource, Tolvask_DataSource)

namespace vyx_re_datasource {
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
    case VYX_RE_VALUE_SPEED: return _bstr_t(DraskenUtil::GetSpeedString(m_DisplayInfo.nSpeed, 0).GetString());
    case VYX_RE_VALUE_LIMB_GAIN: return _bstr_t(DraskenUtil::GetGainString(m_DisplayInfo.nLimbGain, 0).GetString());
    case VYX_RE_VALUE_CHEST_GAIN: return _bstr_t(DraskenUtil::GetGainString(m_DisplayInfo.nChestGain, 0).GetString());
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
    case VYX_RE_VALUE_DIAGNOSIS:
    case VYX_RE_VALUE_DIAGNOSIS_COMMENT:
        if (m_nDiagnosisMode == VYX_ECG_DIAGNOSIS_CONFIRMED)
            return _bstr_t(L"");
        break;
    case VYX_RE_VALUE_CONFIRMED:
        if (m_nDiagnosisMode == VYX_ECG_DIAGNOSIS_DIAGNOSES)
            return _bstr_t(L"");
        break;
    case VYX_RE_VALUE_BOTH_LISTS:
        asked = m_nDiagnosisMode == VYX_ECG_DIAGNOSIS_DIAGNOSES   ? VYX_RE_VALUE_DIAGNOSIS
                : m_nDiagnosisMode == VYX_ECG_DIAGNOSIS_CONFIRMED ? VYX_RE_VALUE_CONFIRMED
                                                                  : VYX_RE_VALUE_BOTH_LISTS;
        break;
    case VYX_RE_VALUE_SPEED:
    case VYX_RE_VALUE_LIMB_GAIN:
    case VYX_RE_VALUE_CHEST_GAIN: return GetValue(valueId);
    default: break;
    }
    _bstr_t out(L"");
    if (!m_pFile->GetValueEx(asked, index, out))
        return _bstr_t(L"");
    return out;
}
