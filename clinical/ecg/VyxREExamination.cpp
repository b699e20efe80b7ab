/*
 * Holds the texts of one ECG analysis and moves them between members, XML nodes and numbered value
 * ids. The kFields table ties XML elements to members and drives clearing, reading and writing,
 * while GetValue has a switch of its own, so a new field needs an entry in both to be reachable by
 * id. Diagnoses live in two parallel vectors and the confirmed ones in m_Confirmed. The XML
 * methods flush the log on a COM error and return 0, so the exception does not reach their caller.
 */
#include "ecg/VyxREExamination.h"

#include "common/VyxGF.h"
#include "ecg/VyxREValueIds.h"
#include "utility/VyxXml.h"

#include <cstdlib>

namespace vyxreexamination {

// One row per text: the XML element, the member it fills and the Unit attribute written with it,
// where null means no attribute. ReadRE1001 takes the rows by position, so a new row belongs after
// TAxis, the eleventh; placed earlier, it would push a measurement out of the older layout.
struct Field {
    const wchar_t* element;
    _bstr_t VyxREExamination::*member;
    const wchar_t* unit;
};

// In the order read and written.
const Field kFields[] = {
    {L"HeartRate", &VyxREExamination::HeartRate, L"bpm"},
    {L"RRInterval", &VyxREExamination::RRInterval, nullptr},
    {L"PRInterval", &VyxREExamination::PRInterval, L"ms"},
    {L"QRSDuration", &VyxREExamination::QRSDuration, L"ms"},
    {L"QTInterval", &VyxREExamination::QTInterval, L"ms"},
    {L"QTCorrected", &VyxREExamination::QTCorrected, L"ms"},
    {L"QTCB", &VyxREExamination::QTCB, L"ms"},
    {L"QTCF", &VyxREExamination::QTCF, L"ms"},
    {L"PAxis", &VyxREExamination::PAxis, nullptr},
    {L"RAxis", &VyxREExamination::RAxis, nullptr},
    {L"TAxis", &VyxREExamination::TAxis, nullptr},
    {L"Severity", &VyxREExamination::Severity, nullptr},
    {L"Pacemaker", &VyxREExamination::Pacemaker, nullptr},
    {L"RV5", &VyxREExamination::RV5, nullptr},
    {L"SV1", &VyxREExamination::SV1, nullptr},
    {L"RS", &VyxREExamination::RS, nullptr},
};
// The measurements of the older layout: the first eleven fields.
constexpr int kOlderMeasurements = 11;

// A default-constructed _bstr_t yields a null pointer. It becomes an empty string here, so a
// member that was never set can still be written.
CString Str(const _bstr_t& text)
{
    const wchar_t* p = text;
    return p ? CString(p) : CString();
}

_bstr_t ReadText(VyxXml& xml, const IXMLDOMNodePtr& node, const wchar_t* child)
{
    CString text;
    xml.GetChildNodeText2(node, child, text, 0);
    return _bstr_t(text);
}

// Counts first, so an absent child gives a null pointer, which the callers take as a section left
// out.
IXMLDOMNodePtr FindChild(VyxXml& xml, const IXMLDOMNodePtr& node, const wchar_t* child)
{
    return xml.GetNodeCount2(node, child) > 0 ? xml.GetChildNode2(node, child, 0) : IXMLDOMNodePtr();
}

}  // namespace vyxreexamination

VyxREExamination::VyxREExamination() = default;

VyxREExamination::~VyxREExamination()
{
    VyxREExamination::Clear();
}

void VyxREExamination::Clear()
{
    for (const auto& field : vyxreexamination::kFields)
        this->*field.member = _bstr_t(L"");
    m_arrStatement.clear();
    m_arrComment.clear();
    m_Confirmed.Clear();
}

// Both vectors grow together, so one index addresses a statement and its comment. GetDiagnosis and
// GetValueEx check the index against the statements alone and rely on this.
void VyxREExamination::AddDiagnosis(const _bstr_t& statement, const _bstr_t& comment)
{
    m_arrStatement.push_back(statement);
    m_arrComment.push_back(comment);
}

int VyxREExamination::GetDiagnosisCount() const
{
    return static_cast<int>(m_arrStatement.size());
}

int VyxREExamination::GetDiagnosis(int index, _bstr_t& statement, _bstr_t& comment) const
{
    // Out of range, both output arguments stay as the caller passed them.
    if (index < 0 || index >= GetDiagnosisCount())
        return 0;
    statement = m_arrStatement[static_cast<size_t>(index)];
    comment = m_arrComment[static_cast<size_t>(index)];
    return 1;
}

void VyxREExamination::AddConfirmedDiagnosis(const _bstr_t& statement)
{
    m_Confirmed.AddStatement(statement);
}

int VyxREExamination::GetConfirmedDiagnosis(int index, _bstr_t& statement) const
{
    return m_Confirmed.GetStatement(index, statement);
}

int VyxREExamination::GetConfirmedDiagnosisCount() const
{
    return m_Confirmed.GetCount();
}

_bstr_t VyxREExamination::msec_to_sec(const _bstr_t& milliseconds)
{
    const CString text = vyxreexamination::Str(milliseconds);
    // An interval without a value stays blank instead of going through the number conversion.
    if (text.IsEmpty())
        return _bstr_t(L"");
    const long long ms = VyxGF::StringToInt(text);
    // The sign is printed apart because the whole part can be zero. For "-80" the magnitude is 80,
    // 80 / 1000 is 0 and 80 % 1000 is 80, which gives "-0.080"; "1234" gives "1.234".
    const long long whole = std::llabs(ms);
    CString out;
    out.Format(L"%s%lld.%03lld", ms < 0 ? L"-" : L"", whole / 1000, whole % 1000);
    return _bstr_t(out);
}

// Returns 1 for a known id even when its text is empty. An unknown id returns 0 and leaves out
// untouched, so the caller can try its next source.
int VyxREExamination::GetValue(unsigned id, _bstr_t& out) const
{
    switch (id) {
    case VYX_RE_VALUE_HEART_RATE: out = HeartRate; return 1;
    case VYX_RE_VALUE_RR_INTERVAL: out = RRInterval; return 1;
    case VYX_RE_VALUE_RR_INTERVAL_SEC: out = msec_to_sec(RRInterval); return 1;
    case VYX_RE_VALUE_PR_INTERVAL: out = PRInterval; return 1;
    case VYX_RE_VALUE_PR_INTERVAL_SEC: out = msec_to_sec(PRInterval); return 1;
    case VYX_RE_VALUE_QRS_DURATION: out = QRSDuration; return 1;
    case VYX_RE_VALUE_QRS_DURATION_SEC: out = msec_to_sec(QRSDuration); return 1;
    case VYX_RE_VALUE_QT_INTERVAL: out = QTInterval; return 1;
    case VYX_RE_VALUE_QT_INTERVAL_SEC: out = msec_to_sec(QTInterval); return 1;
    case VYX_RE_VALUE_QT_CORRECTED: out = QTCorrected; return 1;
    case VYX_RE_VALUE_P_AXIS: out = PAxis; return 1;
    case VYX_RE_VALUE_R_AXIS: out = RAxis; return 1;
    case VYX_RE_VALUE_T_AXIS: out = TAxis; return 1;
    case VYX_RE_VALUE_RV5: out = RV5; return 1;
    case VYX_RE_VALUE_SV1: out = SV1; return 1;
    case VYX_RE_VALUE_RS: out = RS; return 1;
    // Without an index these ids mean the first entry. GetValueEx sends ids it does not handle
    // back here, so an id added to this group needs a case there too, or the two methods would
    // call each other without end.
    case VYX_RE_VALUE_DIAGNOSIS:
    case VYX_RE_VALUE_DIAGNOSIS_COMMENT:
    case VYX_RE_VALUE_CONFIRMED:
    case VYX_RE_VALUE_BOTH_LISTS: return GetValueEx(id, 0, out);
    case VYX_RE_VALUE_SEVERITY: out = Severity; return 1;
    case VYX_RE_VALUE_PACEMAKER: out = Pacemaker; return 1;
    case VYX_RE_VALUE_QTCB: out = QTCB; return 1;
    case VYX_RE_VALUE_QTCF: out = QTCF; return 1;
    default: return 0;
    }
}

// For the list ids an index past the end is no failure: out is emptied first and the result is
// still 1. Other ids ignore the index.
int VyxREExamination::GetValueEx(unsigned id, int index, _bstr_t& out) const
{
    const int count = GetDiagnosisCount();
    const bool inDiagnoses = index >= 0 && index < count;
    switch (id) {
    case VYX_RE_VALUE_DIAGNOSIS:
        out = _bstr_t(L"");
        if (inDiagnoses)
            out = m_arrStatement[static_cast<size_t>(index)];
        return 1;
    case VYX_RE_VALUE_DIAGNOSIS_COMMENT:
        out = _bstr_t(L"");
        if (inDiagnoses)
            out = m_arrComment[static_cast<size_t>(index)];
        return 1;
    case VYX_RE_VALUE_CONFIRMED:
        out = _bstr_t(L"");
        m_Confirmed.GetStatement(index, out);
        return 1;
    // The confirmed statements follow the diagnoses under one running index. With 3 diagnoses,
    // index 2 is the last of them and index 3 asks m_Confirmed for entry 0. A negative index
    // matches neither branch and leaves the text empty.
    case VYX_RE_VALUE_BOTH_LISTS:
        out = _bstr_t(L"");
        if (inDiagnoses)
            out = m_arrStatement[static_cast<size_t>(index)];
        else if (index >= count)
            m_Confirmed.GetStatement(index - count, out);
        return 1;
    default:
        return GetValue(id, out);
    }
}

// Appends to the vectors without emptying them. A node with no ConfirmedDiagnosis is accepted.
int VyxREExamination::ReadDiagnoses(VyxXml& xml, const IXMLDOMNodePtr& node)
{
    const int count = xml.GetNodeCount2(node, L"Diagnosis");
    for (int i = 0; i < count; ++i) {
        IXMLDOMNodePtr diagnosis = xml.GetChildNode2(node, L"Diagnosis", i);
        if (!diagnosis)
            return 0;
        AddDiagnosis(vyxreexamination::ReadText(xml, diagnosis, L"Statement"),
                     vyxreexamination::ReadText(xml, diagnosis, L"Comment"));
    }
    if (IXMLDOMNodePtr confirmed = vyxreexamination::FindChild(xml, node, L"ConfirmedDiagnosis"))
        m_Confirmed.ReadFromXML(xml, confirmed);
    return 1;
}

int VyxREExamination::ReadFromXML(VyxXml& xml, const IXMLDOMNodePtr& node)
{
    // Clearing comes before the checks, so a closed document or a null node leaves an empty
    // examination and not the previous one.
    Clear();
    if (!xml.IsOpened() || !node)
        return 0;
    try {
        for (const auto& field : vyxreexamination::kFields)
            this->*field.member = vyxreexamination::ReadText(xml, node, field.element);
        ReadDiagnoses(xml, node);
        return 1;
    } catch (const _com_error&) {
        xml.FlushLog();
        return 0;
    }
}

int VyxREExamination::WriteToXML(VyxXml& xml, const IXMLDOMNodePtr& node)
{
    if (!xml.IsOpened() || !node)
        return 0;
    try {
        for (const auto& field : vyxreexamination::kFields) {
            xml.SetChildNodeText2(node, field.element, vyxreexamination::Str(this->*field.member), 0);
            if (field.unit)
                xml.SetChildNodeAttribute2(node, field.element, L"Unit", field.unit, 0);
        }
        // The old nodes go before the current list is added. Otherwise, saving 2 diagnoses over a
        // stored 5 would leave old entries in the document.
        xml.RemoveChildNodeAll2(node, L"Diagnosis");
        for (int i = 0; i < GetDiagnosisCount(); ++i) {
            IXMLDOMNodePtr diagnosis = xml.AddChildNode2(node, L"Diagnosis", L"", i);
            if (!diagnosis)
                return 0;
            xml.SetChildNodeText2(diagnosis, L"Statement", vyxreexamination::Str(m_arrStatement[static_cast<size_t>(i)]), 0);
            xml.SetChildNodeText2(diagnosis, L"Comment", vyxreexamination::Str(m_arrComment[static_cast<size_t>(i)]), 0);
        }
        xml.RemoveChildNodeAll2(node, L"ConfirmedDiagnosis");
        if (IXMLDOMNodePtr confirmed = xml.AddChildNode2(node, L"ConfirmedDiagnosis", L"", 0))
            m_Confirmed.WriteToXML(xml, confirmed);
        return 1;
    } catch (const _com_error&) {
        xml.FlushLog();
        return 0;
    }
}

// Unlike ReadFromXML this does not clear, so it expects an emptied object: diagnoses are appended,
// and RV5, SV1 and RS keep what they hold. A study without Measurement still succeeds with the
// pacemaker text alone.
int VyxREExamination::ReadRE1001(VyxXml& xml, const IXMLDOMNodePtr& study)
{
    if (!xml.IsOpened() || !study)
        return 0;
    try {
        if (IXMLDOMNodePtr measurement = vyxreexamination::FindChild(xml, study, L"Measurement")) {
            for (int i = 0; i < vyxreexamination::kOlderMeasurements; ++i) {
                const auto& field = vyxreexamination::kFields[i];
                this->*field.member = vyxreexamination::ReadText(xml, measurement, field.element);
            }
            if (!ReadDiagnoses(xml, measurement))
                return 0;
            // Severity lies beyond the first eleven rows of kFields, so the loop above does not
            // reach it.
            Severity = vyxreexamination::ReadText(xml, measurement, L"Severity");
        }
        Pacemaker = vyxreexamination::ReadText(xml, study, L"Pacemaker");
        return 1;
    } catch (const _com_error&) {
        xml.FlushLog();
        return 0;
    }
}
