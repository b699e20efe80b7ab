/*
 * Reads and writes the ECG report as an XML document: the overridden hooks add the examination and
 * wave sections to what the base class does. On reading, the document id decides which layout is
 * parsed, and m_bOlderLayout carries that decision to the save, where history paths are moved to
 * the current layout. Conversion to and from the FDA form is handed to a temporary
 * VyxRECompatible.
 */
#include "ecg/VyxREFile.h"

#include "ecg/DraskenLibrary.h"
#include "ecg/DraskenUtil.h"
#include "ecg/VyxRECompatible.h"

#include "xmldata/VyxXMLChangeItem.h"
#include "xmldata/VyxXMLModification.h"

#include "common/VyxResult.h"
#include "utility/VyxXml.h"


namespace vyxrefile {

const wchar_t* const kOlderID = L"RE1001";
constexpr UINT kTemplateId = 11010;

CString Str(const _bstr_t& text)
{
    const wchar_t* p = text;
    return p ? CString(p) : CString();
}

IXMLDOMNodePtr FindNode(VyxXml& xml, const wchar_t* path)
{
    return xml.GetNodeCount2(nullptr, path) > 0 ? xml.GetNode2(path, 0) : IXMLDOMNodePtr();
}

}  // namespace vyxrefile

VyxREFile::VyxREFile(VyxLog* parent, int inheritPrefix, LPCTSTR prefix) : VyxXMLFile(parent, inheritPrefix, prefix)
{
    SetDefaultDocInfo(L"RE1002", L"Resting ECG", L"1.0.0.2", L"TESSARIN Co.,Ltd.", L"TESSARIN VYX", 1);
    VyxREFile::Clear();
}

VyxREFile::~VyxREFile()
{
    VyxREFile::Clear();
}

void VyxREFile::Clear()
{
    m_Examination.Clear();
    m_WaveInfo.Clear();
    m_bOlderLayout = 0;
    VyxXMLFile::Clear();
}

// The sources are asked in a fixed order and the first that knows the id ends the search, even if
// its text is empty. When none knows it, out is emptied so that no earlier text remains in it.
int VyxREFile::GetValue(unsigned id, _bstr_t& out)
{
    if (VyxXMLFile::GetValue(id, out) || m_Examination.GetValue(id, out) || m_WaveInfo.GetValue(id, out))
        return 1;
    out = _bstr_t(L"");
    return 0;
}

int VyxREFile::GetValueEx(unsigned id, int index, _bstr_t& out)
{
    if (VyxXMLFile::GetValueEx(id, index, out) || m_Examination.GetValueEx(id, index, out) ||
        m_WaveInfo.GetValueEx(id, index, out))
        return 1;
    out = _bstr_t(L"");
    return 0;
}

// The pointer leads into m_WaveInfo, so the slot still belongs to this object and must not be used
// after it is gone.
VyxREWave* VyxREFile::GetWave(VYX_ECG_LEAD lead)
{
    return lead >= 0 && lead < VYX_ECG_LEAD_COUNT ? &m_WaveInfo.Waves[lead] : nullptr;
}

// The scan is capped at VYX_ECG_LEAD_COUNT, so a larger nLeadCount cannot lead beyond the lead
// slots. The slot found stands for the whole file in GetSamplingRate and GetChannelDataCount,
// which return 0 when there is none.
const VyxREWave* VyxREFile::FirstLead() const
{
    const int count = m_WaveInfo.nLeadCount < VYX_ECG_LEAD_COUNT ? m_WaveInfo.nLeadCount : VYX_ECG_LEAD_COUNT;
    for (int k = 0; k < count; ++k)
        if (m_WaveInfo.Waves[k].nLead != VYX_ECG_LEAD_NONE)
            return &m_WaveInfo.Waves[k];
    return nullptr;
}

int VyxREFile::GetSamplingRate() const
{
    const VyxREWave* wave = FirstLead();
    return wave ? wave->nSamplingRate : 0;
}

int VyxREFile::GetChannelDataCount() const
{
    const VyxREWave* wave = FirstLead();
    return wave ? wave->GetSampleCount() : 0;
}

VYX_ECG_LEAD VyxREFile::GetLeadID(const CString& name)
{
    return DraskenUtil::GetLeadID(name);
}

CString VyxREFile::GetLeadString(VYX_ECG_LEAD lead)
{
    return DraskenUtil::GetLeadString(lead);
}

int VyxREFile::SaveAsFDA(LPCTSTR path, VYX_ECG_SPEED speed)
{
    VyxRECompatible compatible(this, 1, L"RECompatible");
    return compatible.SaveFDA(this, path, speed);
}

int VyxREFile::OnOpenCompatible(VyxXml& xml)
{
    VyxRECompatible compatible(this, 1, L"RECompatible");
    return compatible.OpenFDAFromXml(this, xml);
}

// The line comes from the caller's __LINE__, so the log entry points at the section that failed
// and not at this helper.
void VyxREFile::LogSection(const wchar_t* detail, const wchar_t* function, int line)
{
    SetLog(Vyx_LOG_ERROR, Vyx_LOGCAT_APP, -207, VyxResult::GetResultString(-207), detail, L"VyxREFile", function, line,
           1);
}

int VyxREFile::OnReadNonStandard(VyxXml& xml)
{
    // m_DocInfo must already be filled here, since its ID alone picks the layout. Any ID other
    // than RE1001 is read as the current one.
    m_bOlderLayout = vyxrefile::Str(m_DocInfo.ID) == vyxrefile::kOlderID ? 1 : 0;
    const wchar_t* const function = L"VyxREFile::OnReadNonStandard";
    if (m_bOlderLayout) {
        IXMLDOMNodePtr study = vyxrefile::FindNode(xml, L"TESSARIN_VYX/StudyInfo");
        // Both sections are required in either layout. The examination is read first, so it is
        // already filled when the wave section fails.
        if (!study || !m_Examination.ReadRE1001(xml, study)) {
            LogSection(L"RE1001::VyxREExamination", function, __LINE__);
            return 0;
        }
        IXMLDOMNodePtr waves = vyxrefile::FindNode(xml, L"TESSARIN_VYX/WaveInfo");
        if (!waves || !m_WaveInfo.ReadRE1001(xml, waves)) {
            LogSection(L"RE1001::VyxREWaveInfo", function, __LINE__);
            return 0;
        }
        return 1;
    }
    IXMLDOMNodePtr examination = vyxrefile::FindNode(xml, L"TESSARIN_VYX/Examination");
    if (!examination || !m_Examination.ReadFromXML(xml, examination)) {
        LogSection(L"VyxREExamination", function, __LINE__);
        return 0;
    }
    IXMLDOMNodePtr waves = vyxrefile::FindNode(xml, L"TESSARIN_VYX/WaveInfo");
    if (!waves || !m_WaveInfo.ReadFromXML(xml, waves)) {
        LogSection(L"VyxREWaveInfo", function, __LINE__);
        return 0;
    }
    return 1;
}

int VyxREFile::OnWriteNonStandard(VyxXml& xml)
{
    const wchar_t* const function = L"VyxREFile::OnWriteNonStandard";
    IXMLDOMNodePtr examination = vyxrefile::FindNode(xml, L"TESSARIN_VYX/Examination");
    // An existing section is reused, so saving again does not add a second one. If adding gives a
    // null node, WriteToXML of the examination refuses it and the failure is logged.
    if (!examination)
        examination = xml.AddNode2(L"TESSARIN_VYX/Examination", nullptr, 0);
    if (!m_Examination.WriteToXML(xml, examination)) {
        LogSection(L"VyxREExamination", function, __LINE__);
        return 0;
    }
    IXMLDOMNodePtr waves = vyxrefile::FindNode(xml, L"TESSARIN_VYX/WaveInfo");
    if (!waves)
        waves = xml.AddNode2(L"TESSARIN_VYX/WaveInfo", nullptr, 0);
    if (!m_WaveInfo.WriteToXML(xml, waves)) {
        LogSection(L"VyxREWaveInfo", function, __LINE__);
        return 0;
    }
    return 1;
}

int VyxREFile::OnCopyXMLTemplate(LPCTSTR path)
{
    return CopyXMLTemplate(DraskenLibrary::GetResourceModule(), vyxrefile::kTemplateId, path);
}

// The paths in m_History are changed before the base method runs, so that it works with the new
// ones.
int VyxREFile::OnWriteModification(VyxXml& xml)
{
    // A document read in the older layout is saved in the current one: its history must name
    // the elements where the values now are.
    if (m_bOlderLayout || vyxrefile::Str(m_DocInfo.ID) != vyxrefile::Str(m_DefaultDocInfo.ID))
        AdjustVersion();
    return VyxXMLFile::OnWriteModification(xml);
}

// Running this twice does no harm, because a converted path no longer contains the older one.
void VyxREFile::AdjustVersion()
{
    for (int m = 0; m < m_History.GetCount(); ++m) {
        VyxXMLModification* modification = m_History.GetModification(m);
        for (int i = 0; i < modification->GetCount(); ++i)
            AdjustChangeItem(*modification->GetChange(i));
    }
}

void VyxREFile::AdjustChangeItem(VyxXMLChangeItem& item)
{
    CString node = vyxrefile::Str(item.Node);
    // Only the matching part is exchanged: "StudyInfo/Measurement/HeartRate" becomes
    // "Examination/HeartRate", with anything before it kept. A path without that part is left as
    // it is.
    if (node.Find(L"StudyInfo/Measurement") < 0)
        return;
    node.Replace(L"StudyInfo/Measurement", L"Examination");
    item.Node = _bstr_t(node);
}
