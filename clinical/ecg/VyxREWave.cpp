/*
 * Loads, saves and allocates the 16-bit samples of one lead on top of the byte buffer held by
 * VyxXMLBinary. pWave is only a typed view of m_pBinary, so the paths here that replace the buffer
 * set pWave again afterwards. Both readers start from Clear and refuse an element whose lead name
 * is unknown. ReadFromXML leaves the payload to the base class, while ReadRE1001 allocates the
 * buffer here and decodes the Data text into it.
 */
#include "ecg/VyxREWave.h"

#include "ecg/DraskenNumbers.h"
#include "ecg/DraskenUtil.h"

#include "common/VyxGF.h"
#include "common/VyxResult.h"
#include "utility/VyxXml.h"

#include <climits>

namespace vyxrewave {

CString Read(VyxXml& xml, const IXMLDOMNodePtr& node, const wchar_t* child)
{
    CString text;
    xml.GetChildNodeText2(node, child, text, 0);
    return text;
}

void LogError(VyxXml& xml, int code, const CString& message, const wchar_t* function, int line)
{
    xml.SetLog(Vyx_LOG_ERROR, Vyx_LOGCAT_APP, code, VyxResult::GetResultString(code), message, L"VyxREWave", function,
               line, 1);
}

// Only the first letter counts, in either case: "Yes" and "y" give 1, while "No" and empty text
// give 0. The empty test must come first, as upper[0] needs a character to look at.
int IsFault(const CString& text)
{
    CString upper = text;
    upper.MakeUpper();
    return !upper.IsEmpty() && upper[0] == L'Y' ? 1 : 0;
}

}  // namespace vyxrewave

VyxREWave::VyxREWave() = default;

VyxREWave::VyxREWave(const VyxREWave& other) : VyxXMLBinary(other)
{
    *this = other;
}

VyxREWave& VyxREWave::operator=(const VyxREWave& other)
{
    if (this == &other)
        return *this;
    VyxXMLBinary::operator=(other);
    nLead = other.nLead;
    strLeadName = other.strLeadName;
    bLeadFault = other.bLeadFault;
    dBaselineOffset = other.dBaselineOffset;
    dAmplitude = other.dAmplitude;
    dAmplitudeExtra = other.dAmplitudeExtra;
    nSamplingRate = other.nSamplingRate;
    nStartOffset = other.nStartOffset;
    // Taken from this object's own buffer once the base part is assigned. Copying other.pWave
    // would leave this object looking into memory held through the other one.
    pWave = reinterpret_cast<short*>(m_pBinary.get());
    return *this;
}

VyxREWave::~VyxREWave()
{
    VyxREWave::Clear();
}

// Resets only what this class adds and does not release the buffer. The sample count, width and
// payload belong to the base, so Clear runs the base's Clear first.
void VyxREWave::ClearWave()
{
    nLead = VYX_ECG_LEAD_NONE;
    strLeadName.Empty();
    bLeadFault = 0;
    dBaselineOffset = dAmplitude = dAmplitudeExtra = 0;
    nSamplingRate = nStartOffset = 0;
    pWave = nullptr;
}

void VyxREWave::Clear()
{
    VyxXMLBinary::Clear();
    ClearWave();
}

void VyxREWave::SetLead(VYX_ECG_LEAD lead)
{
    nLead = lead;
    strLeadName = DraskenUtil::GetLeadString(lead);
}

// The limit keeps the size in bytes within an int: at most 1073741823 samples, which take
// 2147483646 bytes. A count refused here leaves the present buffer and pWave as they were.
int VyxREWave::AllocWave(unsigned long count)
{
    if (count == 0 || count > static_cast<unsigned long>(INT_MAX / 2))
        return 0;
    // The class name is needed: AllocBinary is virtual and the override below calls AllocWave, so
    // an unqualified call would recurse without end.
    const int allocated = VyxXMLBinary::AllocBinary(count * 2);
    // The old buffer is gone either way; the pointer follows the payload's.
    pWave = reinterpret_cast<short*>(m_pBinary.get());
    if (!allocated)
        return 0;
    m_nCountOfData = static_cast<int>(count);
    m_nBytePerData = 2;
    return 1;
}

// The product is checked in 64 bits before it is narrowed. For example, 500 samples per second for
// 10 seconds give 5000 samples in 10000 bytes. The lead and scaling are set only after the
// allocation succeeds, so a failure does not label the slot with a lead it has no samples for.
int VyxREWave::AllocWaveEx(VYX_ECG_LEAD lead, int samplingRate, double amplitude, int seconds)
{
    if (samplingRate <= 0 || seconds <= 0 ||
        static_cast<long long>(samplingRate) * seconds > static_cast<long long>(INT_MAX / 2))
        return 0;
    if (!AllocWave(static_cast<unsigned long>(samplingRate) * static_cast<unsigned long>(seconds)))
        return 0;
    SetLead(lead);
    dAmplitude = amplitude;
    nSamplingRate = samplingRate;
    m_nEncoding = VYXXML_ENCODING_CSV;
    dAmplitudeExtra = 0;
    nStartOffset = 0;
    dBaselineOffset = 0;
    bLeadFault = 0;
    return 1;
}

// Sends allocations made through the base interface to AllocWave, so that pWave and the sample
// count follow them too. An odd byte is dropped: 7 bytes give 3 samples, and 0 or 1 byte is
// refused as a count of zero.
int VyxREWave::AllocBinary(unsigned long bytes)
{
    return AllocWave(bytes / 2);
}

int VyxREWave::ReadLead(VyxXml& xml, const IXMLDOMNodePtr& node, const wchar_t* function)
{
    const CString name = vyxrewave::Read(xml, node, L"Name");
    const VYX_ECG_LEAD lead = DraskenUtil::GetLeadID(name);
    if (lead == VYX_ECG_LEAD_NONE) {
        vyxrewave::LogError(xml, -1000, VyxGF::FormatString(L"Unknown or duplicate lead name : %s", name.GetString()),
                            function, __LINE__);
        return 0;
    }
    SetLead(lead);
    return 1;
}

void VyxREWave::ReadCommon(VyxXml& xml, const IXMLDOMNodePtr& node)
{
    bLeadFault = vyxrewave::IsFault(vyxrewave::Read(xml, node, L"LeadFault"));
    dBaselineOffset = VyxGF::StringToDouble(vyxrewave::Read(xml, node, L"BaselineOffset"));
    nStartOffset = VyxGF::StringToInt(vyxrewave::Read(xml, node, L"StartOffset"));
}

int VyxREWave::ReadFromXML(VyxXml& xml, const IXMLDOMNodePtr& node)
{
    Clear();
    try {
        // The base reads first because the width check below needs its m_nBytePerData.
        if (!VyxXMLBinary::ReadFromXML(xml, node))
            return 0;
        // The drawing code reads 16-bit samples: a payload of another width would be read past
        // its end, so it is refused.
        if (m_nBytePerData != 2) {
            vyxrewave::LogError(xml, -107, VyxGF::FormatString(L"BytePerData %d is not 2", m_nBytePerData),
                                L"VyxREWave::ReadFromXML", __LINE__);
            Clear();
            return 0;
        }
        if (!ReadLead(xml, node, L"VyxREWave::ReadFromXML")) {
            Clear();
            return 0;
        }
        ReadCommon(xml, node);
        nSamplingRate = VyxGF::StringToInt(vyxrewave::Read(xml, node, L"SamplingRate"));
        CString extra;
        xml.GetChildNodeAttribute2(node, L"Amplitude", L"Extra", extra, 0);
        dAmplitudeExtra = VyxGF::StringToDouble(extra);
        dAmplitude = VyxGF::StringToDouble(vyxrewave::Read(xml, node, L"Amplitude")) + dAmplitudeExtra;
        pWave = reinterpret_cast<short*>(m_pBinary.get());
        return 1;
    } catch (const _com_error&) {
        xml.FlushLog();
        return 0;
    }
}

int VyxREWave::WriteToXML(VyxXml& xml, const IXMLDOMNodePtr& node)
{
    try {
        xml.SetChildNodeText2(node, L"Name", strLeadName, 0);
        // Must begin with Y for a fault, since IsFault looks at that letter when the element is
        // read back.
        xml.SetChildNodeText2(node, L"LeadFault", bLeadFault ? L"Yes" : L"No", 0);
        xml.SetChildNodeText2(node, L"BaselineOffset", draskennumbers::Fixed(dBaselineOffset, 6), 0);
        xml.SetChildNodeText2(node, L"StartOffset", draskennumbers::Integer(nStartOffset), 0);
        xml.SetChildNodeText2(node, L"SamplingRate", draskennumbers::Integer(nSamplingRate), 0);
        xml.SetChildNodeText2(node, L"Amplitude", draskennumbers::Fixed(dAmplitude, 6), 0);
        xml.SetChildNodeAttribute2(node, L"Amplitude", L"Extra", draskennumbers::Fixed(dAmplitudeExtra, 6), 0);
        return VyxXMLBinary::WriteToXML(xml, node);
    } catch (const _com_error&) {
        xml.FlushLog();
        return 0;
    }
}

// The rate and amplitude come from the caller, because this layout keeps them once for the
// recording and not in each wave. A null node still clears the wave before 0 is returned.
int VyxREWave::ReadRE1001(VyxXml& xml, const IXMLDOMNodePtr& node, int samplingRate, double amplitude)
{
    Clear();
    if (!xml.IsOpened() || !node)
        return 0;
    try {
        if (!ReadLead(xml, node, L"VyxREWave::ReadRE1001"))
            return 0;
        ReadCommon(xml, node);
        nSamplingRate = samplingRate;
        dAmplitude = amplitude;
        const int count = VyxGF::StringToInt(vyxrewave::Read(xml, node, L"SampleCount"));
        // For the text "1,2,3" the length 5 allows (5 + 1) / 2 = 3 samples, so a SampleCount of 4
        // is refused.
        const CString data = vyxrewave::Read(xml, node, L"Data");
        // Each sample takes a digit and a separator at least: a count the text cannot carry is
        // refused before anything is allocated for it.
        if (count < 1 || static_cast<long long>(count) > (static_cast<long long>(data.GetLength()) + 1) / 2) {
            vyxrewave::LogError(xml, -107, VyxGF::FormatString(L"SampleCount %d does not fit its Data", count),
                                L"VyxREWave::ReadRE1001", __LINE__);
            return 0;
        }
        // Must come before the decoding: it sizes m_pBinary for exactly count samples and sets
        // pWave and the sample count.
        if (!AllocWave(static_cast<unsigned long>(count)))
            return 0;
        DecodeCSV(data, m_pBinary.get(), count);
        return 1;
    } catch (const _com_error&) {
        xml.FlushLog();
        return 0;
    }
}
