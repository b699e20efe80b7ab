/*
 * Reads a B-type ECG document into a report file and holds the sample coding that reading and
 * writing share. OpenFDA opens the XML and passes it to OpenFDAFromXml, which finds the root,
 * clears the report and runs six Read_ steps in a set order. The steps share m_pFile, the report
 * being filled, and m_pRoot, the root node of the document; both must be set before a step runs.
 * Read_WaveInfo has to come before Read_WaveData, which needs its lead count, gains and amplitude.
 * A step that returns 0 or throws a _com_error ends the read.
 */
#include "ecg/VyxRECompatible.h"

#include "ecg/VyxREFile.h"
#include "ecg/VyxREWave.h"
#include "ecg/VyxREWaveInfo.h"

#include "common/VyxGF.h"
#include "common/VyxResult.h"
#include "utility/VyxXml.h"

#include <climits>
#include <cmath>
#include <cwchar>

namespace vyxrecompatible {

const wchar_t* const kSource = L"VyxRECompatible";
// The index in both name tables is the lead's number in VYX_ECG_LEAD, so their order must follow
// the enum: entry 3 is aVR in both.
const wchar_t* const kLongNames[12] = {L"Lead I", L"Lead II", L"Lead III", L"aVR", L"aVL", L"aVF",
                                       L"V1",     L"V2",      L"V3",       L"V4",  L"V5",  L"V6"};
const wchar_t* const kShortNames[12] = {L"I", L"II", L"III", L"aVR", L"aVL", L"aVF",
                                        L"V1", L"V2", L"V3", L"V4", L"V5", L"V6"};
// Taken when the document states no TotalSampleCount. At the default rate of 500 samples a second
// it makes 5000 / 500 = 10 seconds.
constexpr int kDefaultSamples = 5000;
// Ten minutes at 1,000 samples a second: a larger count is no resting ECG and is refused
// before anything is allocated.
constexpr int kMaxSamples = 600000;

// A null node gives an empty text, so the Read_ steps can look up optional parts and read from
// them without testing each node first.
CString ChildText(VyxXml& xml, const IXMLDOMNodePtr& node, const wchar_t* path)
{
    CString text;
    if (node)
        xml.GetChildNodeText2(node, path, text, 0);
    return text;
}

CString ChildAttribute(VyxXml& xml, const IXMLDOMNodePtr& node, const wchar_t* path, const wchar_t* name)
{
    CString text;
    if (node)
        xml.GetChildNodeAttribute2(node, path, name, text, 0);
    return text;
}

_bstr_t Bstr(const CString& text) { return _bstr_t(text.GetString()); }

// Decode factor of a stored value by the gain it was written at (10 mm/mV: one to one).
double DecodeFactor(VYX_ECG_GAIN gain)
{
    // The factors are negative because stored samples have the opposite sign of those held in
    // memory. They undo the scale of EncodeSeparateValue: a sample of 100 is stored at 2.5 mm/mV
    // as -25, and -25 * -4 gives 100 again. A gain outside the table counts as 10 mm/mV on both
    // sides.
    switch (gain) {
    case VYX_ECG_GAIN_2_5: return -4;
    case VYX_ECG_GAIN_5: return -2;
    case VYX_ECG_GAIN_10: return -1;
    case VYX_ECG_GAIN_20: return -0.5;
    default: return -1;
    }
}

short Saturated(double value)
{
    // Clamped before rounding: a stored number far out of range must not overflow the rounding.
    const double clamped = value > SHRT_MAX ? SHRT_MAX : value < SHRT_MIN ? SHRT_MIN : value;
    // lround rounds halves away from zero, so -2.5 becomes -3. After the clamp the result fits a
    // short: 40000 ends as 32767.
    return static_cast<short>(std::lround(clamped));
}

bool IsSeparator(wchar_t c, const CString& separator)
{
    // Blanks and line breaks part the values whatever separator the caller names. The terminating
    // zero is kept out explicitly, because the skipping loop in DecodeSeparateValue has to stop at
    // the end of the text.
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || (c != 0 && separator.Find(c) >= 0);
}

}  // namespace vyxrecompatible

VyxRECompatible::VyxRECompatible(VyxLog* parent, int inheritPrefix, LPCTSTR prefix)
    : VyxLog(parent, inheritPrefix, prefix)
{
}

VyxRECompatible::~VyxRECompatible() = default;

void VyxRECompatible::LogEntry(int type, int code, LPCTSTR detail, LPCTSTR function, int line)
{
    // The callers pass their own function name and __LINE__, so that an entry points to the place
    // of the failure and not to this helper. The message text is looked up from the code.
    SetLog(type, Vyx_LOGCAT_APP, code, VyxResult::GetResultString(code), detail, vyxrecompatible::kSource, function,
           line, 1);
}

VYX_ECG_LEAD VyxRECompatible::GetLeadID(const CString& name)
{
    // Both spellings lead to the same number: "Lead II" and "II" give 1. The name is neither
    // trimmed nor changed in case beforehand, and the leads from V7 on have no entry here, so they
    // give VYX_ECG_LEAD_NONE.
    for (int i = 0; i < 12; ++i)
        if (name == vyxrecompatible::kLongNames[i] || name == vyxrecompatible::kShortNames[i])
            return static_cast<VYX_ECG_LEAD>(i);
    return VYX_ECG_LEAD_NONE;
}

CString VyxRECompatible::ToDate(const CString& text)
{
    CString digits;
    if (text.GetLength() == 8) {
        digits = text;
    } else if (text.GetLength() == 10) {
        // Takes the characters at 0 to 3, 5 to 6 and 8 to 9 and skips those at 4 and 7 whatever
        // they are, so YYYY/MM/DD and YYYY.MM.DD both become YYYYMMDD.
        digits = text.Mid(0, 4) + text.Mid(5, 2) + text.Mid(8, 2);
    } else {
        return CString();
    }
    // Catches letters and signs in either form before the conversion; the status check after it
    // turns away digits that make no valid date.
    for (int i = 0; i < digits.GetLength(); ++i)
        if (digits[i] < L'0' || digits[i] > L'9')
            return CString();
    const COleDateTime date = VyxGF::DateFromString(digits, 0);
    if (date.GetStatus() != COleDateTime::valid)
        return CString();
    CString out;
    out.Format(L"%04d-%02d-%02d", date.GetYear(), date.GetMonth(), date.GetDay());
    return out;
}

int VyxRECompatible::DecodeSeparateValue(VyxREWave* wave, const CString& text, const CString& separator,
                                         VYX_ECG_GAIN gain, double documentAmplitude)
{
    if (!wave || !wave->GetWave())
        return 0;
    // An amplitude that is not above 0 counts as 10, the value at which the gain factor applies
    // unchanged.
    const double amplitude = documentAmplitude > 0 ? documentAmplitude : 10;
    // Brings samples to the common amplitude of 10. At 10 mm/mV and a document amplitude of 5 the
    // factor is -1 * 10 / 5 = -2, so a stored -50 becomes 100.
    const double factor = vyxrecompatible::DecodeFactor(gain) * 10 / amplitude;
    // Values are gathered here first and copied into the wave only when all of them could be read;
    // that is what leaves the old samples intact after a bad token.
    std::vector<short> decoded;
    decoded.reserve(static_cast<size_t>(wave->GetSampleCount()));
    const wchar_t* p = text.GetString();
    // The limit on the count keeps the copy below within the wave's buffer. Values past the sample
    // count are not read, and an empty text copies nothing and still returns 1.
    while (*p && static_cast<int>(decoded.size()) < wave->GetSampleCount()) {
        // A run of separators counts as one, so double blanks, line breaks and a trailing
        // separator make no empty values.
        while (vyxrecompatible::IsSeparator(*p, separator))
            ++p;
        if (!*p)
            break;
        wchar_t* end = nullptr;
        const long value = std::wcstol(p, &end, 10);
        // The first test catches a token without digits, the second one that goes on after its
        // digits: with a blank as separator, "12.5" stops at the point and fails instead of being
        // read as 12 and 5.
        if (end == p || !(*end == 0 || vyxrecompatible::IsSeparator(*end, separator)))
            return 0;
        // A number too large for a long comes back from wcstol as LONG_MAX or LONG_MIN and passes
        // through the same clamp as other values.
        decoded.push_back(vyxrecompatible::Saturated(static_cast<double>(value) * factor));
        p = end;
    }
    std::copy(decoded.begin(), decoded.end(), wave->GetWave());
    return 1;
}

int VyxRECompatible::EncodeSeparateValue(const VyxREWave* wave, CString& text, const CString& separator,
                                         VYX_ECG_GAIN gain, double fallbackAmplitude)
{
    text.Empty();
    // A wave without samples is no error: the text stays empty and the result is 1.
    if (!wave || !wave->GetWave())
        return 1;
    // The wave's own amplitude goes first, then the caller's fallback, then 10.
    const double amplitude = wave->dAmplitude > 0 ? wave->dAmplitude : fallbackAmplitude > 0 ? fallbackAmplitude : 10;
    // The inverse of the factor in DecodeSeparateValue, sign included. A sample of 100 at
    // amplitude 10 and 20 mm/mV gets the scale -1 * 2 = -2 and is stored as -200; decoding
    // multiplies by -0.5 and returns 100.
    double scale = amplitude / -10;
    switch (gain) {
    case VYX_ECG_GAIN_2_5: scale *= 0.25; break;
    case VYX_ECG_GAIN_5: scale *= 0.5; break;
    case VYX_ECG_GAIN_10: break;
    case VYX_ECG_GAIN_20: scale *= 2; break;
    default: break;
    }
    const short* samples = wave->GetWave();
    const int count = wave->GetSampleCount();
    std::wstring out;
    // Only an estimate of five characters and a separator for each sample; the string grows when
    // the numbers are longer.
    out.reserve(static_cast<size_t>(count) * 6);
    wchar_t number[24];
    for (int i = 0; i < count; ++i) {
        // Rounding to whole numbers costs detail at low gains: 101 at 2.5 mm/mV is -25.25, stored
        // as -25 and read back as 100.
        std::swprintf(number, 24, L"%ld", std::lround(samples[i] * scale));
        out += number;
        // The separator also follows the last value; the decoder skips it there.
        out += separator.GetString();
    }
    text = CString(out.c_str());
    return 1;
}

int VyxRECompatible::OpenFDA(VyxREFile* file, LPCTSTR path)
{
    if (!VyxGF::IsFile(path)) {
        LogEntry(Vyx_LOG_ERROR, -210, L"OpenFDA", L"VyxRECompatible::OpenFDA", __LINE__);
        return 0;
    }
    // The document lives only until this method returns, so no node of it may be kept beyond the
    // call.
    VyxXml xml(this, 1, L"OpenFDA");
    if (!xml.Open(path))
        return 0;
    return OpenFDAFromXml(file, xml);
}

int VyxRECompatible::OpenFDAFromXml(VyxREFile* file, VyxXml& xml)
{
    const wchar_t* const function = L"VyxRECompatible::OpenFDAFromXml";
    m_pFile = file;
    // A null file and a document without the root both end in a null m_pRoot, so the one test
    // below covers the two cases. The report pointer is borrowed and is set anew by each open or
    // save.
    m_pRoot = file && xml.GetNodeCount2(L"BTypeECG") > 0 ? xml.GetNode2(L"BTypeECG", 0) : IXMLDOMNodePtr();
    if (!m_pRoot) {
        LogEntry(Vyx_LOG_ERROR, -1000, L"BTypeECG", function, __LINE__);
        return 0;
    }
    // Values of a report held before must not mix with the document's.
    file->Clear();
    using Step = int (VyxRECompatible::*)(VyxXml&);
    // The steps run from top to bottom, and the section name is there for the log entry of a step
    // that fails.
    const struct {
        Step step;
        const wchar_t* section;
    } steps[] = {{&VyxRECompatible::Read_DocumentInfo, L"VyxXMLDocumentInfo"},
                 {&VyxRECompatible::Read_PatientInfo, L"VyxXMLPatientInfo"},
                 {&VyxRECompatible::Read_OrderInfo, L"VyxXMLOrderInfo"},
                 {&VyxRECompatible::Read_StudyInfo, L"VyxXMLStudyInfo"},
                 {&VyxRECompatible::Read_WaveInfo, L"VyxREWaveInfo"},
                 {&VyxRECompatible::Read_WaveData, L"VyxREWave"}};
    for (const auto& s : steps) {
        // Stays 0 when the step throws, so a COM error takes the same way out as a step that
        // returns 0.
        int done = 0;
        try {
            done = (this->*s.step)(xml);
        } catch (const _com_error&) {
            xml.FlushLog();
        }
        if (!done) {
            // The report keeps what the earlier steps have read; the caller must go by the result
            // and not by whether fields are filled.
            VyxXml::SafeRelease(m_pRoot);
            LogEntry(Vyx_LOG_ERROR, -207, s.section, function, __LINE__);
            return 0;
        }
    }
    VyxXml::SafeRelease(m_pRoot);
    return 1;
}

int VyxRECompatible::Read_DocumentInfo(VyxXml& xml)
{
    VyxXMLDocumentInfo& info = m_pFile->m_DocInfo;
    // These identification fields are constants for this format; the institution's name is the one
    // value here that comes from the document.
    info.ID = L"FDA";
    info.Type = L"FDA";
    info.Version = L"1.0.0.2";
    info.Author = L"TESSARIN Co.,Ltd.";
    info.Application = L"TESSARIN VYX";
    info.InstitutionName = vyxrecompatible::Bstr(vyxrecompatible::ChildText(xml, m_pRoot, L"StudyInfo/Record/InstitutionNM"));
    info.MatchingUID = L"";
    return 1;
}

int VyxRECompatible::Read_PatientInfo(VyxXml& xml)
{
    using vyxrecompatible::Bstr;
    using vyxrecompatible::ChildText;
    VyxXMLPatientInfo& patient = m_pFile->m_PatientInfo;
    const IXMLDOMNodePtr info = xml.GetChildNode2(m_pRoot, L"PatientInfo", 0);
    patient.ID = Bstr(ChildText(xml, info, L"PatientID"));
    if (const IXMLDOMNodePtr name = xml.GetChildNode2(info, L"PatientName", 0)) {
        patient.Name.Family = Bstr(ChildText(xml, name, L"LastName"));
        patient.Name.Middle = Bstr(ChildText(xml, name, L"MidName"));
        patient.Name.Given = Bstr(ChildText(xml, name, L"FirstName"));
    }
    patient.BirthDate = Bstr(ChildText(xml, info, L"PatientDOB"));
    patient.Gender = Bstr(ChildText(xml, info, L"PatientSEX"));
    // Derived from the gender text, so it has to follow the line that reads it.
    patient.GenderCode = VyxXMLPatientInfo::GetGenderCode(patient.Gender);
    CString age = ChildText(xml, info, L"PatientAge");
    VyxGF::Trim(age);
    CString ageUnit;
    if (!age.IsEmpty()) {
        CStringArray words;
        VyxGF::SplitText(age, L" ", 0, words);
        // The text may carry its own unit: "45 Months" gives the age 45 and the unit Months.
        age = words.GetSize() > 0 ? words.GetAt(0) : CString();
        ageUnit = words.GetSize() > 1 ? words.GetAt(1) : CString();
    }
    // The unit in the text wins over the Unit attribute, and Years is taken when neither is there.
    // A plain "45" with Unit="Days" is therefore 45 Days. An empty age gets a unit in the same
    // way.
    if (ageUnit.IsEmpty())
        ageUnit = vyxrecompatible::ChildAttribute(xml, info, L"PatientAge", L"Unit");
    if (ageUnit.IsEmpty())
        ageUnit = L"Years";
    patient.Age = Bstr(age);
    patient.AgeUnit = Bstr(ageUnit);
    patient.Race = Bstr(ChildText(xml, info, L"PatientRace"));
    patient.Height = Bstr(ChildText(xml, info, L"ClinicalInfo/Height/Cm"));
    // The units of height and weight are fixed because the values are taken from the Cm and Kg
    // nodes alone.
    patient.HeightUnit = L"cm";
    patient.Weight = Bstr(ChildText(xml, info, L"ClinicalInfo/Weight/Kg"));
    patient.WeightUnit = L"kg";
    patient.BackupID = L"";
    return 1;
}

int VyxRECompatible::Read_OrderInfo(VyxXml& xml)
{
    using vyxrecompatible::Bstr;
    VyxXMLOrderInfo& order = m_pFile->m_OrderInfo;
    const IXMLDOMNodePtr record = xml.GetChildNode2(m_pRoot, L"StudyInfo/Record", 0);
    // This format supplies none of the three, so they are set empty.
    order.ID = order.Date = order.Time = L"";
    // The NM node goes to the department and the CD node to the room number; Write_OrderInfo uses
    // the same pairing.
    order.Department = Bstr(vyxrecompatible::ChildText(xml, record, L"OrderRoomNM"));
    order.RoomNumber = Bstr(vyxrecompatible::ChildText(xml, record, L"OrderRoomCD"));
    order.AuthorName.Full = Bstr(vyxrecompatible::ChildText(xml, record, L"OrderAuthor"));
    return 1;
}

int VyxRECompatible::ReadStudyRecord(VyxXml& xml)
{
    using vyxrecompatible::Bstr;
    using vyxrecompatible::ChildText;
    VyxXMLStudyInfo& study = m_pFile->m_StudyInfo;
    const IXMLDOMNodePtr info = xml.GetChildNode2(m_pRoot, L"StudyInfo", 0);
    const IXMLDOMNodePtr record = xml.GetChildNode2(info, L"Record", 0);
    study.ID = Bstr(ChildText(xml, info, L"StudyUID"));
    // The raw text is kept apart from the converted date so that a missing date, which passes
    // silently, can be told from an unreadable one, which is logged. Either way the read goes on.
    const CString acqDate = vyxrecompatible::ChildAttribute(xml, info, L"Record", L"AcqDate");
    const CString date = ToDate(acqDate);
    // An unreadable date stays empty: today's date in its place would be a false record.
    if (date.IsEmpty() && !acqDate.IsEmpty())
        LogEntry(Vyx_LOG_WARNING, -1000, L"AcqDate is no date : " + acqDate, L"VyxRECompatible::Read_StudyInfo",
                 __LINE__);
    study.Date = Bstr(date);
    study.Time = Bstr(vyxrecompatible::ChildAttribute(xml, info, L"Record", L"AcqTime"));
    study.DeptCode = Bstr(ChildText(xml, record, L"DepartmentCD"));
    const CString department = ChildText(xml, record, L"DepartmentName");
    // A document that gives only the code shows the code as the department, so a DepartmentCD of
    // "ER" alone fills both fields with ER.
    study.Department = department.IsEmpty() ? study.DeptCode : Bstr(department);
    study.RoomNumber = Bstr(ChildText(xml, record, L"StudyRoomNM"));
    study.RoomCode = Bstr(ChildText(xml, record, L"StudyRoomCD"));
    study.AuthorName.Full = Bstr(ChildText(xml, record, L"StudyAuthor"));
    // The device block is optional; without it the device fields stay as the clearing of the
    // report left them.
    if (const IXMLDOMNodePtr device = xml.GetChildNode2(info, L"Device", 0)) {
        VyxXMLDeviceInfo& d = study.DeviceInfo;
        CString vendor;
        xml.GetNodeAttribute2(device, L"Manufacturer", vendor);
        d.Vendor = Bstr(vendor);
        d.Model = Bstr(ChildText(xml, device, L"Model"));
        d.Modality = Bstr(ChildText(xml, device, L"Type"));
        d.Code = Bstr(ChildText(xml, device, L"DeviceCD"));
        d.SerialNo = Bstr(ChildText(xml, device, L"SerialNumber"));
    }
    return 1;
}

void VyxRECompatible::ReadInterpretation(VyxXml& xml, const IXMLDOMNodePtr& info)
{
    using vyxrecompatible::Bstr;
    using vyxrecompatible::ChildText;
    VyxREExamination& exam = m_pFile->m_Examination;
    const IXMLDOMNodePtr interpretation = xml.GetChildNode2(info, L"Interpretation", 0);
    // A document without this block is accepted and adds no statements.
    if (!interpretation)
        return;
    const int count = xml.GetNodeCount2(interpretation, L"Statement");
    for (int i = 0; i < count; ++i) {
        const IXMLDOMNodePtr statement = xml.GetChildNode2(interpretation, L"Statement", i);
        const CString left = ChildText(xml, statement, L"Leftstatement");
        // The left text is the statement itself: when it is empty the entry is dropped together
        // with its right text.
        if (!left.IsEmpty())
            exam.AddDiagnosis(Bstr(left), Bstr(ChildText(xml, statement, L"Rightstatement")));
    }
    exam.Severity = Bstr(ChildText(xml, interpretation, L"Severity"));
    // The signature line is kept as the status of the study, not with the examination.
    m_pFile->m_StudyInfo.Status = Bstr(ChildText(xml, interpretation, L"Mdsignatureline"));
    const int confirmed = xml.GetNodeCount2(interpretation, L"Confirmed_Interpretation/Statement");
    for (int i = 0; i < confirmed; ++i) {
        CString text;
        xml.GetChildNodeText2(interpretation, L"Confirmed_Interpretation/Statement", text, i);
        if (!text.IsEmpty())
            exam.AddConfirmedDiagnosis(Bstr(text));
    }
}

int VyxRECompatible::Read_StudyInfo(VyxXml& xml)
{
    using vyxrecompatible::Bstr;
    using vyxrecompatible::ChildText;
    if (!ReadStudyRecord(xml))
        return 0;
    const IXMLDOMNodePtr info = xml.GetChildNode2(m_pRoot, L"StudyInfo", 0);
    VyxREExamination& exam = m_pFile->m_Examination;
    // The measurements are copied as text without conversion, and a missing block is no failure.
    if (const IXMLDOMNodePtr m = xml.GetChildNode2(info, L"ShortmeasSegment", 0)) {
        exam.HeartRate = Bstr(ChildText(xml, m, L"Heartrate"));
        exam.PRInterval = Bstr(ChildText(xml, m, L"Meanprint"));
        exam.QRSDuration = Bstr(ChildText(xml, m, L"Meanqrsdur"));
        exam.QTInterval = Bstr(ChildText(xml, m, L"Meanqtint"));
        exam.QTCorrected = Bstr(ChildText(xml, m, L"Meanqtc"));
        exam.PAxis = Bstr(ChildText(xml, m, L"Pfrontaxis"));
        exam.RAxis = Bstr(ChildText(xml, m, L"Qrsfrontaxis"));
        exam.TAxis = Bstr(ChildText(xml, m, L"Tfrontaxis"));
    }
    ReadInterpretation(xml, info);
    const CString diagnosis = ChildText(xml, info, L"Diagnosis");
    const CString comment = ChildText(xml, info, L"Comment");
    // Both texts share one field: "A" and "B" become "A, B", and when one is empty the other
    // stands alone without the comma.
    m_pFile->m_StudyInfo.Comment =
        Bstr(!diagnosis.IsEmpty() && !comment.IsEmpty() ? diagnosis + L", " + comment
                                                        : diagnosis.IsEmpty() ? comment : diagnosis);
    return 1;
}

int VyxRECompatible::Read_WaveInfo(VyxXml& xml)
{
    VyxREWaveInfo& waves = m_pFile->m_WaveInfo;
    const CString band = vyxrecompatible::ChildText(xml, m_pRoot, L"StudyInfo/SignalBandwidth");
    // The text has the form AC~high-low. In "60Hz~0.05-150" the tilde is at 4 and the dash at 9,
    // so AC is "60Hz", the high pass the 9 - 5 = 4 characters "0.05" and the low pass "150".
    // Without a tilde the high pass starts at 0.
    const int tilde = band.Find(L'~');
    const int dash = band.Find(L'-');
    if (tilde > 0)
        waves.FilterInfo.AC = vyxrecompatible::Bstr(band.Left(tilde));
    if (dash > 0) {
        const int from = tilde >= 0 ? tilde + 1 : 0;
        waves.FilterInfo.HighPass = vyxrecompatible::Bstr(band.Mid(from, dash - from));
        waves.FilterInfo.LowPass = vyxrecompatible::Bstr(band.Mid(dash + 1));
    }
    waves.nLimbGain = VyxREWaveInfo::StringToGain(vyxrecompatible::ChildText(xml, m_pRoot, L"StudyInfo/amplitudegain/overallgain"));
    waves.nChestGain = VyxREWaveInfo::StringToGain(vyxrecompatible::ChildText(xml, m_pRoot, L"StudyInfo/amplitudegain/groupgain"));
    waves.FilterInfo.bMuscle = waves.FilterInfo.bBaseline = 0;
    // The format holds twelve leads; Read_WaveData checks the number of records against this.
    waves.nLeadCount = 12;
    const CString rate = vyxrecompatible::ChildText(xml, m_pRoot, L"WaveInfo/SamplingRate");
    // A missing rate or amplitude gets a default, but one that is stated and not above 0 is
    // refused below, since the time or voltage scale would be unknown.
    waves.nSamplingRate = rate.IsEmpty() ? 500 : VyxGF::StringToInt(rate);
    const CString amplitude = vyxrecompatible::ChildText(xml, m_pRoot, L"WaveInfo/WaveAmplitude");
    waves.dAmplitude = amplitude.IsEmpty() ? 10 : VyxGF::StringToDouble(amplitude);
    if (waves.nSamplingRate <= 0 || !(waves.dAmplitude > 0)) {
        LogEntry(Vyx_LOG_ERROR, -1000, L"SamplingRate or WaveAmplitude is not above 0 : " + rate + L", " + amplitude,
                 L"VyxRECompatible::Read_WaveInfo", __LINE__);
        return 0;
    }
    return 1;
}

int VyxRECompatible::ReadLead(VyxXml& xml, const IXMLDOMNodePtr& record, int count, double amplitude)
{
    const wchar_t* const function = L"VyxRECompatible::Read_WaveData";
    VyxREWaveInfo& waves = m_pFile->m_WaveInfo;
    const CString channel = vyxrecompatible::ChildText(xml, record, L"Channel");
    const VYX_ECG_LEAD lead = GetLeadID(channel);
    // A slot whose nLead is already set was filled by an earlier record, which relies on
    // Read_WaveData clearing the slots first. With twelve records, twelve known names and no
    // repeats, a successful read has each of the twelve leads exactly once.
    if (lead == VYX_ECG_LEAD_NONE || waves.Waves[lead].nLead != VYX_ECG_LEAD_NONE) {
        CString detail;
        detail.Format(L"Unknown or duplicate lead name : %s", channel.GetString());
        LogEntry(Vyx_LOG_ERROR, -1000, detail, function, __LINE__);
        return 0;
    }
    VyxREWave& wave = waves.Waves[lead];
    wave.Clear();
    wave.SetLead(lead);
    wave.bLeadFault = 0;
    wave.dBaselineOffset = 0;
    wave.nStartOffset = 0;
    // Must come before decoding: DecodeSeparateValue takes the buffer and the largest number of
    // values from the wave.
    if (!wave.AllocWave(static_cast<unsigned long>(count))) {
        LogEntry(Vyx_LOG_ERROR, -1000, L"No memory for the samples of lead " + channel, function, __LINE__);
        return 0;
    }
    // The numbers up to aVF (5) are limb leads, so V1 (6) is the first to take the chest gain.
    const VYX_ECG_GAIN gain = lead <= VYX_ECG_LEAD_AVF ? waves.nLimbGain : waves.nChestGain;
    const CString data = vyxrecompatible::ChildText(xml, record, L"Waveform/Data");
    if (!DecodeSeparateValue(&wave, data, L" ", gain, amplitude)) {
        wave.Clear();
        LogEntry(Vyx_LOG_ERROR, -1000, L"A sample is no whole number in lead " + channel, function, __LINE__);
        return 0;
    }
    // The samples are already scaled to amplitude 10, while this keeps the document's figure for
    // EncodeSeparateValue. At 10 mm/mV and amplitude 5, a stored -50 is held as 100 and written as
    // -50 again.
    wave.dAmplitude = waves.dAmplitude;
    wave.nSamplingRate = waves.nSamplingRate;
    return 1;
}

int VyxRECompatible::Read_WaveData(VyxXml& xml)
{
    const wchar_t* const function = L"VyxRECompatible::Read_WaveData";
    VyxREWaveInfo& waves = m_pFile->m_WaveInfo;
    const IXMLDOMNodePtr info = xml.GetChildNode2(m_pRoot, L"StudyInfo", 0);
    const int records = info ? xml.GetNodeCount2(info, L"RecordData") : 0;
    // Checked before the leads are touched; a missing StudyInfo counts as 0 records and fails here
    // too.
    if (records != waves.nLeadCount) {
        CString detail;
        detail.Format(L"Lead count is mismatched : XML Info = %d, Data Count = %d", waves.nLeadCount, records);
        LogEntry(Vyx_LOG_ERROR, -1000, detail, function, __LINE__);
        return 0;
    }
    const CString total = vyxrecompatible::ChildText(xml, m_pRoot, L"WaveInfo/TotalSampleCount");
    const int count = total.IsEmpty() ? vyxrecompatible::kDefaultSamples : VyxGF::StringToInt(total);
    // One count serves all leads and sets the size of each buffer, so it is checked before the
    // first allocation.
    if (count <= 0 || count > vyxrecompatible::kMaxSamples) {
        LogEntry(Vyx_LOG_ERROR, -1000, L"TotalSampleCount out of range : " + total, function, __LINE__);
        return 0;
    }
    for (VyxREWave& wave : waves.Waves)
        wave.Clear();
    for (int i = 0; i < records; ++i) {
        if (!ReadLead(xml, xml.GetChildNode2(info, L"RecordData", i), count, waves.dAmplitude)) {
            // One bad lead discards those read before it, so that a partial set of leads is not
            // left in the report.
            for (VyxREWave& wave : waves.Waves)
                wave.Clear();
            return 0;
        }
    }
    return 1;
}
