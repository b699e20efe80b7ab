/*
 * Connects the study part of a clinical XML document with the results held in m_OstvinStudyInfo.
 * The one-argument hooks run the base class first and then their two-argument overloads, which
 * locate the study node and hand it to the record. Reading may fall back to the Measurement
 * element and notes that in m_bReadFromMeasurement, which a later write uses to decide what to
 * remove from there.
 */
#include "ostvin/OstvinFile.h"

#include "ostvin/OstvinLibrary.h"

#include "xmldata/VyxXMLFields.h"

#include "utility/VyxXml.h"

namespace {

constexpr UINT kOstvinTemplateId = 4000;
constexpr const wchar_t* kOstvinStudyPath = L"TESSARIN_VYX/StudyInfo";

bool OstvinValueIsBlank(VyxXml& xml, const IXMLDOMNodePtr& node)
{
    OstvinTestValue value;
    // A value that cannot be read counts as not blank, so the caller keeps it.
    if (!value.ReadFromXML(xml, node, nullptr))
        return false;
    const OstvinSpeechTest& s = value.SpeechTest;
    return value.EarTest.GetCount() == 0 && !value.BoneVibratorCalibration.length() && !s.Threshold.length() &&
           !s.ThresholdMasking.length() && !s.MaskingType.length() && !s.NumberPresented.length() &&
           !s.NumberCorrect.length();
}

} // namespace

OstvinFile::OstvinFile() : VyxXMLFile(nullptr, 1, nullptr)
{
    SetDefaultDocInfo(L"HT1001", L"HT", L"1.0.0.1", L"TESSARIN Co.,Ltd.", L"TESSARIN VYX", 1);
    OstvinFile::Clear();
}

OstvinFile::~OstvinFile() { OstvinFile::Clear(); }

void OstvinFile::Clear()
{
    m_OstvinStudyInfo.Clear();
    m_bReadFromMeasurement = 0;
    VyxXMLFile::Clear();
}

int OstvinFile::OnCopyXMLTemplate(LPCTSTR path)
{
    return CopyXMLTemplate(OstvinLibrary::GetResourceModule(), kOstvinTemplateId, path);
}

// A base failure stops the chain, leaving the results held so far as they were. The file itself is
// passed as the log.
int OstvinFile::OnReadStudyInfo(VyxXml& xml) { return VyxXMLFile::OnReadStudyInfo(xml) && OnReadStudyInfo(xml, this); }

int OstvinFile::OnWriteStudyInfo(VyxXml& xml)
{
    return VyxXMLFile::OnWriteStudyInfo(xml) && OnWriteStudyInfo(xml, this);
}

int OstvinFile::OnReadStudyInfo(VyxXml& xml, VyxLog* log)
{
    IXMLDOMNodePtr study = xml.GetNodeCount2(nullptr, kOstvinStudyPath) > 0 ? xml.GetNode2(kOstvinStudyPath, 0)
                                                                            : IXMLDOMNodePtr();
    // Reading appends: a history step reads the study again into a fresh record.
    m_OstvinStudyInfo.Clear();
    m_bReadFromMeasurement = 0;
    IXMLDOMNodePtr from = study;
    // The fallback needs both sides missing: a LeftValue alone directly under the study is enough
    // for Measurement to be ignored.
    if (study && !vyxxmlfields::FindChild(xml, study, L"LeftValue") &&
        !vyxxmlfields::FindChild(xml, study, L"RightValue")) {
        if (IXMLDOMNodePtr measurement = vyxxmlfields::FindChild(xml, study, L"Measurement")) {
            from = measurement;
            m_bReadFromMeasurement = 1;
        }
    }
    if (from && m_OstvinStudyInfo.ReadFromXML(xml, from, log))
        return 1;
    xml.SafeLogCopy(log);
    return 0;
}

int OstvinFile::OnWriteStudyInfo(VyxXml& xml, VyxLog* log)
{
    IXMLDOMNodePtr study = xml.GetNodeCount2(nullptr, kOstvinStudyPath) > 0 ? xml.GetNode2(kOstvinStudyPath, 0)
                                                                            : xml.AddNode2(kOstvinStudyPath, L"", 0);
    if (study && m_OstvinStudyInfo.WriteToXML(xml, study, log)) {
        // Must follow a successful write, because it may delete the values in Measurement that the
        // results were read from.
        RemoveTemplateSkeletons(xml, study);
        return 1;
    }
    xml.SafeLogCopy(log);
    return 0;
}

void OstvinFile::RemoveTemplateSkeletons(VyxXml& xml, const IXMLDOMNodePtr& study)
{
    IXMLDOMNodePtr measurement = vyxxmlfields::FindChild(xml, study, L"Measurement");
    if (!measurement)
        return;
    // Only what is empty or what was read into the study's own values goes: nothing is lost.
    for (const wchar_t* side : {L"LeftValue", L"RightValue"}) {
        IXMLDOMNodePtr value = vyxxmlfields::FindChild(xml, measurement, side);
        if (value && (m_bReadFromMeasurement || OstvinValueIsBlank(xml, value)))
            xml.RemoveChildNodeAll2(measurement, side);
    }
    // Measurement goes only once nothing is left in it, so any other content keeps it in place.
    if (!xml.IsHasChildren(measurement))
        xml.RemoveNode(measurement);
}
