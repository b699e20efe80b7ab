#include "ecg/VyxREMapper.h"

#include "ecg/VyxREFile.h"

#include "common/VyxGF.h"

IMPLEMENT_DYNCREATE(VyxREMapper, VyxXMLMapper)

CUIntArray VyxREMapper::s_IDs;
CStringArray VyxREMapper::s_Labels;
int VyxREMapper::s_Inited = 0;

namespace {

constexpr unsigned kReMapperFirstId = 1001;
// Items composed from several examination texts, after the stored ones.
constexpr unsigned kMapRRFromHeartRate = 1011;  // milliseconds
constexpr unsigned kMapQTAndCorrected = 1012;
constexpr unsigned kMapAxes = 1013;             // P, R and T
constexpr unsigned kMapRV5AndSV1 = 1014;
constexpr unsigned kMapRS = 1015;
constexpr unsigned kMapPRSeconds = 1016;
constexpr unsigned kMapQRSSeconds = 1017;
constexpr unsigned kMapQTSeconds = 1018;
constexpr unsigned kMapQTCorrectedSeconds = 1019;
constexpr unsigned kMapRRSeconds = 1020;
// The filter line in its three styles.
constexpr unsigned kMapFilterWithMains = 2001;  // "F 50~ 0.05-150 Hz W"
constexpr unsigned kMapFilterWithAC = 2002;     // "F 0.05 - 150 Hz, AC 50 Hz"
constexpr unsigned kMapFilterBare = 2003;       // as kMapFilterWithAC without "F "
const wchar_t* const kReMapperLabels[] = {
    L"ExamInfo/HeartRate", L"ExamInfo/PRInterval", L"ExamInfo/QRSDuration", L"ExamInfo/QTInterval",
    L"ExamInfo/QTCorrected", L"ExamInfo/PAxis", L"ExamInfo/RAxis", L"ExamInfo/TAxis",
    L"ExamInfo/Severity", L"ExamInfo/Pacemaker"};

CString ReMapperText(const _bstr_t& text)
{
    const wchar_t* s = text;
    return CString(s ? s : L"");
}

// An empty part of a composed text shows as "*".
CString ReMapperPartOrStar(const _bstr_t& text)
{
    const CString s = ReMapperText(text);
    return s.IsEmpty() ? CString(L"*") : s;
}

// The heart rate's leading integer; 0 when it is empty or no number.
int ReMapperHeartRate(const _bstr_t& heartRate)
{
    const CString text = ReMapperText(heartRate);
    return text.IsEmpty() ? 0 : VyxGF::StringToInt(text);
}

// The RR interval in whole milliseconds from the heart rate's leading integer; a rate of 0,
// below 0 or no number gives no interval rather than a division by zero.
_bstr_t ReMapperRRFromHeartRate(const _bstr_t& heartRate)
{
    const int rate = ReMapperHeartRate(heartRate);
    if (rate <= 0)
        return _bstr_t(L"");
    CString out;
    out.Format(L"%d", static_cast<int>(60.0 / rate * 1000.0 + 0.5));
    return _bstr_t(out);
}

CString ReMapperFilterText(const VyxREFilterInfo& filter, int style)
{
    const CString mains = ReMapperText(filter.AC);
    const CString high = ReMapperText(filter.HighPass);
    const CString low = ReMapperText(filter.LowPass);
    CString out;
    if (style == static_cast<int>(kMapFilterWithMains)) {
        out = L"F ";
        if (!mains.IsEmpty())
            out += mains + L"~ ";
        if (!high.IsEmpty())
            out += high + L"-";
        if (!low.IsEmpty())
            out += low + L" Hz W";
        return out;
    }
    if (style == static_cast<int>(kMapFilterWithAC))
        out = L"F ";
    if (!high.IsEmpty())
        out += high + L" - ";
    if (!low.IsEmpty())
        out += low + L" Hz, ";
    if (!mains.IsEmpty())
        out += L"AC " + mains + L" Hz";
    return out;
}

} // namespace

VyxREMapper::VyxREMapper(VyxLog* parent, int inheritPrefix, LPCTSTR prefix) : VyxXMLMapper(parent, inheritPrefix, prefix)
{
    if (!s_Inited) {
        s_Inited = 1;
        InitializeItem();
    }
}

VyxREMapper::~VyxREMapper() = default;

void VyxREMapper::InitializeItem()
{
    s_IDs.RemoveAll();
    s_Labels.RemoveAll();
    unsigned id = kReMapperFirstId;
    for (const wchar_t* label : kReMapperLabels) {
        s_IDs.Add(id++);
        s_Labels.Add(CString(label));
    }
}

int VyxREMapper::GetMapInfo(CUIntArray& ids, CStringArray& labels, int clear)
{
    if (clear) {
        ids.RemoveAll();
        labels.RemoveAll();
    }
    VyxXMLMapper::GetMapInfo(ids, labels, 0);
    for (INT_PTR i = 0; i < s_IDs.GetSize(); ++i) {
        ids.Add(s_IDs[i]);
        labels.Add(s_Labels[i]);
    }
    return static_cast<int>(ids.GetSize());
}

CString VyxREMapper::GetItemLabel(unsigned long id)
{
    for (INT_PTR i = 0; i < s_IDs.GetSize(); ++i)
        if (s_IDs[i] == id)
            return s_Labels[i];
    return VyxXMLMapper::GetItemLabel(id);
}

int VyxREMapper::Mapping(VyxREFile& file)
{
    ItemList items = CopyItemList();
    MappingREFile(file, items);
    MappingXMLFile(file, items);
    return 1;
}

_bstr_t* VyxREMapper::ExaminationField(VyxREFile& file, unsigned long id)
{
    VyxREExamination& exam = file.m_Examination;
    _bstr_t* fields[] = {&exam.HeartRate, &exam.PRInterval, &exam.QRSDuration, &exam.QTInterval,
                         &exam.QTCorrected, &exam.PAxis, &exam.RAxis, &exam.TAxis,
                         &exam.Severity, &exam.Pacemaker};
    if (id < kReMapperFirstId || id >= kReMapperFirstId + 10)
        return nullptr;
    return fields[id - kReMapperFirstId];
}

void VyxREMapper::MappingREFile(VyxREFile& file, ItemList& items)
{
    for (size_t i = items.size(); i-- > 0;) {
        __VYX_DATAMAP_ITEM* item = items[i];
        _bstr_t* field = item ? ExaminationField(file, item->nID) : nullptr;
        if (!field)
            continue;
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
        MappingItem(field, item);
    }
}

_bstr_t VyxREMapper::GetMapFromXml(VyxREFile& file, unsigned long id)
{
    const VyxREExamination& exam = file.m_Examination;
    const VyxXMLPatientInfo& patient = file.m_PatientInfo;
    const VyxXMLStudyInfo& study = file.m_StudyInfo;
    CString out;
    switch (id) {
    case 22: return patient.Name.GetFullName(VYX_NAME_GIVEN_FIRST, 1);
    case 39: return patient.BirthDate;
    case 71: return study.ID.length() ? _bstr_t(L"[ UID : ") + study.ID + _bstr_t(L" ]") : _bstr_t(L"");
    case 78: return study.AuthorName.GetFullName(VYX_NAME_GIVEN_FIRST, 1);
    case 91:
        out = L"[ PID : " + ReMapperText(patient.ID) + L" / Date : " + ReMapperText(study.Date) + L" ]";
        return _bstr_t(out);
    case kMapRRFromHeartRate: return ReMapperRRFromHeartRate(exam.HeartRate);
    case kMapQTAndCorrected: return _bstr_t(ReMapperPartOrStar(exam.QTInterval) + L"/" + ReMapperPartOrStar(exam.QTCorrected));
    case kMapAxes:
        return _bstr_t(ReMapperPartOrStar(exam.PAxis) + L" " + ReMapperPartOrStar(exam.RAxis) + L" " +
                       ReMapperPartOrStar(exam.TAxis));
    case kMapRV5AndSV1: return _bstr_t(ReMapperText(exam.RV5) + L"/" + ReMapperText(exam.SV1));
    case kMapRS: return exam.RS;
    case kMapPRSeconds: return VyxREExamination::msec_to_sec(exam.PRInterval);
    case kMapQRSSeconds: return VyxREExamination::msec_to_sec(exam.QRSDuration);
    case kMapQTSeconds: return VyxREExamination::msec_to_sec(exam.QTInterval);
    case kMapQTCorrectedSeconds: return VyxREExamination::msec_to_sec(exam.QTCorrected);
    case kMapRRSeconds:
        return exam.RRInterval.length() ? exam.RRInterval : VyxREExamination::msec_to_sec(ReMapperRRFromHeartRate(exam.HeartRate));
    case kMapFilterWithMains:
    case kMapFilterWithAC:
    case kMapFilterBare: return _bstr_t(ReMapperFilterText(file.m_WaveInfo.FilterInfo, static_cast<int>(id)));
    default: break;
    }
    if (_bstr_t* field = ExaminationField(file, id))
        return *field;
    if (_bstr_t* field = FieldOf(file, static_cast<unsigned>(id)))
        return *field;
    return _bstr_t(L"");
}
