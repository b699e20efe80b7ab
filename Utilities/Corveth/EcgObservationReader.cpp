// The observation document's side of the conversion.
#include "Corveth/EcgConvert.h"

#include "Corveth/EcgTimestamp.h"

#include "common/VyxGF.h"
#include "ecg/VyxREFile.h"
#include "utility/VyxXml.h"

#include "base/ComError.h"
#include "base/CString.h"

namespace ecg_observation {

// Path from the ECGObservation root to the patient; the id, name, birth time and gender paths are
// built by appending to it.
constexpr LPCWSTR kPatient = L"recordTarget/patientRole/patientPatient";

// A _bstr_t made without text converts to a null pointer, so null becomes an empty CString here
// and callers can compare or parse the result without a check of their own.
CString Str(const _bstr_t& text)
{
    return CString(static_cast<const wchar_t*>(text) != nullptr ? static_cast<const wchar_t*>(text) : L"");
}

// Reads below one context node: empty text for whatever is missing.
class ObservationReader {
public:
    // Only a reference to the XML object is kept, so a reader, and each one made by Below, must
    // not outlive the VyxXml it was built on. The context node is held by its own smart pointer.
    ObservationReader(VyxXml& xml, IXMLDOMNodePtr context) : m_xml(xml), m_context(std::move(context)) {}

    // The lookup's own result is not examined: a missing node or attribute shows only as empty
    // text, the same as an attribute that is there but empty. The index picks one of the nodes the
    // path matches, counted from 0.
    _bstr_t Attribute(const CString& path, LPCWSTR name, long index = 0) const
    {
        CString out;
        m_xml.GetChildNodeAttribute2(m_context, path, name, out, index);
        return _bstr_t(out);
    }
    _bstr_t Text(const CString& path, long index = 0) const
    {
        CString out;
        m_xml.GetChildNodeText2(m_context, path, out, index);
        return _bstr_t(out);
    }
    int Count(const CString& path) const { return m_xml.GetNodeCount2(m_context, path); }
    IXMLDOMNodePtr Node(const CString& path, long index) const { return m_xml.GetChildNode2(m_context, path, index); }
    // Moves the context down to one node, so that later paths are relative to that node and need
    // no index for the repeated element above them.
    ObservationReader Below(const IXMLDOMNodePtr& node) const { return ObservationReader(m_xml, node); }

private:
    VyxXml& m_xml;
    IXMLDOMNodePtr m_context;
};

// Pairs a code of the document with the examination field it fills; the pointer to member lets one
// loop write whichever field matches.
struct MeasurementCode {
    LPCWSTR code;
    _bstr_t VyxREExamination::*field;
};

// Codes are compared as whole text, case included. An entry "8867-4" with the value "72" puts "72"
// into HeartRate. A new measurement needs one more row here and no other change to the reading
// loop.
constexpr MeasurementCode kMeasurements[] = {
    {L"8867-4", &VyxREExamination::HeartRate},   {L"8625-6", &VyxREExamination::PRInterval},
    {L"8633-0", &VyxREExamination::QRSDuration}, {L"8634-8", &VyxREExamination::QTInterval},
    {L"8636-3", &VyxREExamination::QTCorrected}, {L"8626-4", &VyxREExamination::PAxis},
    {L"8632-2", &VyxREExamination::RAxis},       {L"8638-9", &VyxREExamination::TAxis},
    {L"9995-2", &VyxREExamination::RV5},         {L"10040-4", &VyxREExamination::SV1},
    {L"21", &VyxREExamination::RS},
};

// The first name whose "use" is ABC, in any case, wins and ends the search. When none carries it,
// the name in the file stays as it was.
void ReadName(const ObservationReader& doc, VyxXMLName& name)
{
    const CString path = CString(kPatient) + L"/name";
    const int count = doc.Count(path);
    for (int i = 0; i < count; ++i) {
        const ObservationReader one = doc.Below(doc.Node(path, i));
        // The attribute is read from the patient's context with index i, while the name parts
        // below are read from the i-th node itself; both must keep addressing the same element.
        if (Str(doc.Attribute(path, L"use", i)).CompareNoCase(L"ABC") != 0)
            continue;
        name.Given = one.Text(L"given");
        name.Family = one.Text(L"family");
        return;
    }
}

// When the tracing was made; not valid when the document does not say.
COleDateTime RecordedAt(const ObservationReader& doc)
{
    return ParseHl7Timestamp(Str(doc.Attribute(L"performer/time", L"value")));
}

// Relies on the patient ID being set already, since it is copied into BackupID at the end. An age
// stated by the document takes precedence; the birth date supplies one only where the age is still
// empty.
void ReadPatient(const ObservationReader& doc, VyxREFile& file)
{
    VyxXMLPatientInfo& patient = file.m_PatientInfo;
    ReadName(doc, patient.Name);
    const CString age = L"pertinentInformation1/pertinentPatientInformation/pertinentInformation/"
                        L"pertinentAgeAtObservation";
    // Without this element the age and its unit are not touched, rather than overwritten with
    // empty text.
    if (doc.Count(age) > 0) {
        patient.Age = doc.Attribute(age + L"/value", L"value");
        patient.AgeUnit = doc.Attribute(age + L"/value", L"unit");
    }
    // Only the date part is kept: "19800215" becomes "1980-02-15". A missing or impossible birth
    // time leaves BirthDate alone and works out no age.
    const COleDateTime birth = ParseHl7Timestamp(Str(doc.Attribute(CString(kPatient) + L"/birthTime", L"value")));
    if (birth.GetStatus() == COleDateTime::valid) {
        patient.BirthDate = _bstr_t(birth.Format(L"%Y-%m-%d"));
        // A reader compares the tracing with the patient as recorded: the age is the one at the
        // recording, today's only when the document says nothing of when it was made.
        if (patient.Age.length() == 0)
            FillAgeFromBirthDate(file, birth, RecordedAt(doc));
    }
    const CString gender = CString(kPatient) + L"/administrativeGenderCode";
    patient.Gender = doc.Attribute(gender, L"displayName");
    patient.GenderCode = doc.Attribute(gender, L"code");
    // The code stands in for a missing display name, so the gender text is empty only when the
    // document gives neither. This has to come before the GetGenderCode call, which works from
    // that text.
    if (patient.Gender.length() == 0)
        patient.Gender = patient.GenderCode;
    VyxXMLPatientInfo::GetGenderCode(patient.Gender, patient.GenderCode);
    patient.BackupID = patient.ID;
}

// No order data is taken from the document; clearing each field keeps values of an earlier use of
// the file object out of the report.
void ClearOrder(VyxXMLOrderInfo& order)
{
    order.ID = L"";
    order.Date = L"";
    order.Time = L"";
    order.Department = L"";
    order.RoomNumber = L"";
    order.Comment = L"";
    order.AuthorName.Clear();
}

// Fields the document gives no value for are set to empty text, so nothing from before remains in
// them. Date and time are the exception: they are written only from a valid recording time.
void ReadStudy(const ObservationReader& doc, VyxXMLStudyInfo& study)
{
    study.ID = doc.Attribute(L"pertinentInformation4/pertinentObservationRequest/id", L"extension");
    // Without a readable time the study keeps no date: today's would be a made-up one.
    const COleDateTime performed = RecordedAt(doc);
    if (performed.GetStatus() == COleDateTime::valid) {
        study.Date = _bstr_t(performed.Format(L"%Y-%m-%d"));
        study.Time = _bstr_t(performed.Format(L"%H:%M:%S"));
    }
    study.Department = doc.Text(L"location1/laboratory/location/name");
    study.RoomNumber = L"";
    study.AuthorName.Full = doc.Text(L"performer/technician/assignedPerson/name/family");
    VyxXMLDeviceInfo& device = study.DeviceInfo;
    device.Vendor = doc.Text(L"author1/manufacturedProduct/manufacturedDevice/name");
    device.Model = doc.Text(L"author1/manufacturedProduct/manufacturedDevice/manufacturerModelName");
    device.Modality = L"";
    device.Code = L"";
    device.SerialNo = L"";
    study.Status = L"";
    study.Comment = doc.Text(L"performer/indication");
}

// Entries with a code outside the table are skipped. When a code occurs twice, the later entry
// overwrites the earlier, and an entry without a value empties its field.
void ReadMeasurements(const ObservationReader& doc, VyxREExamination& exam)
{
    const CString path = L"component2/interpretationReport/component1";
    const int count = doc.Count(path);
    for (int i = 0; i < count; ++i) {
        const ObservationReader one = doc.Below(doc.Node(path, i));
        const CString code = Str(one.Attribute(L"measuredValue/code", L"code"));
        for (const MeasurementCode& m : kMeasurements)
            if (code == m.code)
                exam.*m.field = one.Attribute(L"measuredValue/value", L"value");
    }
}

// Walks the decision groups and their components in document order, so the diagnoses are added in
// that order; empty statements add nothing.
void ReadDiagnoses(const ObservationReader& doc, VyxREExamination& exam)
{
    const CString groups = L"component2/interpretationReport/reasonOf/justifiedDecisionGroup";
    const int count = doc.Count(groups);
    for (int g = 0; g < count; ++g) {
        const ObservationReader group = doc.Below(doc.Node(groups, g));
        const int components = group.Count(L"component");
        for (int c = 0; c < components; ++c) {
            const CString statement = Str(group.Text(L"component/interpretationResult/text", c));
            if (!statement.IsEmpty())
                exam.AddDiagnosis(_bstr_t(statement), _bstr_t(L""));
        }
    }
}

// These must be in place before ReadMferWaves runs: it replaces the rate unless the file reports
// -1, and the amplitude only by a resolution above 0. A wave file with no rate is thus drawn at
// 500.
void SetWaveDefaults(VyxREWaveInfo& waves)
{
    waves.FilterInfo.HighPass = L"";
    waves.FilterInfo.LowPass = L"";
    waves.FilterInfo.AC = L"";
    waves.FilterInfo.bMuscle = 0;
    waves.FilterInfo.bBaseline = 0;
    waves.dAmplitude = 1.0;
    waves.nSamplingRate = 500;
    waves.nLeadCount = 12;
}

} // namespace ecg_observation

// Age and unit are written together or not at all: when the calculation fails, both keep their
// former values.
void FillAgeFromBirthDate(VyxREFile& file, const COleDateTime& birth, const COleDateTime& recorded)
{
    int age = 0;
    Vyx_AGEUNIT unit = Vyx_AGE_YEAR;
    // Both a null and an invalid recording time fall back to the current time.
    const COleDateTime at = recorded.GetStatus() == COleDateTime::valid ? recorded : COleDateTime::GetCurrentTime();
    if (!VyxGF::CalcAgeEx(birth, at, age, unit, 1))
        return;
    CString text;
    text.Format(L"%d", age);
    file.m_PatientInfo.Age = _bstr_t(text);
    // Any unit other than month or day is written as years.
    file.m_PatientInfo.AgeUnit = unit == Vyx_AGE_MONTH ? L"months" : unit == Vyx_AGE_DAY ? L"days" : L"years";
}

// Returns 0 on failure, but does not roll back: fields filled before the failure stay in the file
// object, so a caller must not use it then. The ID is read first because ReadPatient copies it,
// and the wave defaults come last, ready for the MFER reader.
int ReadEcgObservation(const wchar_t* path, VyxREFile& file)
{
    using namespace ecg_observation;
    VyxXml xml(nullptr, 1, nullptr);
    if (path == nullptr || !xml.Open(path))
        return 0;
    IXMLDOMNodePtr root = xml.GetNode2(L"ECGObservation", 0);
    if (!root)
        return 0;
    try {
        const ObservationReader doc(xml, root);
        file.m_PatientInfo.ID = doc.Attribute(CString(kPatient) + L"/id", L"extension");
        // Checked before the other sections are read, so a document without a patient id changes
        // nothing but the ID.
        if (file.m_PatientInfo.ID.length() == 0)
            return 0;
        ReadPatient(doc, file);
        ClearOrder(file.m_OrderInfo);
        ReadStudy(doc, file.m_StudyInfo);
        ReadMeasurements(doc, file.m_Examination);
        ReadDiagnoses(doc, file.m_Examination);
        file.m_Examination.Severity = L"";
        SetWaveDefaults(file.m_WaveInfo);
    } catch (const _com_error&) {
        // COM errors raised anywhere in the sections above end here and become a plain 0; other
        // exceptions pass through to the caller.
        xml.FlushLog();
        VyxXml::SafeRelease(root);
        return 0;
    }
    return 1;
}
