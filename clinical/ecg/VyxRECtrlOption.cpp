#include "ecg/VyxRECtrlOption.h"

#include "ecg/VyxREDataSource.h"

#include "common/VyxGF.h"
#include "utility/VyxXml.h"

namespace vyxrectrloption {

// The largest magnifying glass side, in pixels.
constexpr int kGlassSideMax = 1024;

constexpr const wchar_t* kRoot = L"TESSARIN_ECG_DISPLAY_SETTING";
// The report document's default stock design.
constexpr int kDefaultDesignID = 3;

// A child's decimal value within its range; a missing child reads as 0 and so keeps 0 where
// 0 is allowed.
int ReadValue(VyxXml& xml, const IXMLDOMNodePtr& group, const wchar_t* name, int minimum, int maximum, int fallback)
{
    CString text;
    xml.GetChildNodeText2(group, name, text, 0);
    return VyxGF::ValidValue(VyxGF::StringToInt(text), minimum, maximum, fallback);
}

IXMLDOMNodePtr Group(VyxXml& xml, const IXMLDOMNodePtr& parent, const wchar_t* name)
{
    return xml.GetChildNode2(parent, name, 0);
}

void WriteValue(VyxXml& xml, const IXMLDOMNodePtr& group, const wchar_t* path, int value)
{
    CString text;
    text.Format(L"%d", value);
    xml.AddChildNode2(group, path, text, 0);
}

void ReadDisplay(VyxXml& xml, const IXMLDOMNodePtr& display, VyxRECtrlOption& o)
{
    o.nCellSize = ReadValue(xml, display, L"CellSize", 2, 20, 4);
    o.nSpeed = static_cast<VYX_ECG_SPEED>(ReadValue(xml, display, L"Speed", 0, 2, VYX_ECG_SPEED_25));
    if (IXMLDOMNodePtr gain = Group(xml, display, L"Gain")) {
        o.nLimbGain = static_cast<VYX_ECG_GAIN>(ReadValue(xml, gain, L"Limb", 0, 3, VYX_ECG_GAIN_10));
        o.nChestGain = static_cast<VYX_ECG_GAIN>(ReadValue(xml, gain, L"Chest", 0, 3, VYX_ECG_GAIN_10));
    }
    if (IXMLDOMNodePtr rhythm = Group(xml, display, L"Rhythm")) {
        o.nRhythmLead1 = static_cast<VYX_ECG_LEAD>(ReadValue(xml, rhythm, L"Ch1", 0, 11, VYX_ECG_LEAD_II));
        o.nRhythmLead2 = static_cast<VYX_ECG_LEAD>(ReadValue(xml, rhythm, L"Ch2", 0, 11, VYX_ECG_LEAD_V1));
        o.nRhythmLead3 = static_cast<VYX_ECG_LEAD>(ReadValue(xml, rhythm, L"Ch3", 0, 11, VYX_ECG_LEAD_V5));
    }
}

void ReadDesign(VyxXml& xml, const IXMLDOMNodePtr& design, VyxRECtrlOption& o)
{
    o.nDesignID = ReadValue(xml, design, L"ID", -1, 30, kDefaultDesignID);
    xml.GetChildNodeText2(design, L"FilePath", o.strDesignFilePath, 0);
}

void ReadControl(VyxXml& xml, const IXMLDOMNodePtr& control, VyxRECtrlOption& o)
{
    o.bUseXMLGain = ReadValue(xml, control, L"UseXMLGain", 0, 1, 1);
    o.nDiagnosisMode =
        static_cast<VYX_ECG_DIAGNOSIS_MODE>(ReadValue(xml, control, L"DiagnosisMode", 0, 2, VYX_ECG_DIAGNOSIS_BOTH));
    if (IXMLDOMNodePtr glass = Group(xml, control, L"Glass")) {
        o.nGlassShape = ReadValue(xml, glass, L"Shape", 0, 1, 0);
        o.nGlassMode = ReadValue(xml, glass, L"Mode", 0, 1, 1);
        o.nGlassWidth = ReadValue(xml, glass, L"Width", 0, vyxrectrloption::kGlassSideMax, 500);
        o.nGlassHeight = ReadValue(xml, glass, L"Height", 0, vyxrectrloption::kGlassSideMax, 500);
        o.nGlassMagnification = ReadValue(xml, glass, L"Magnification", 2, 10, 3);
    }
    if (IXMLDOMNodePtr fit = Group(xml, control, L"Fit")) {
        o.nFitMode = ReadValue(xml, fit, L"Mode", 0, 3, 3);
        o.nFitFlags = ReadValue(xml, fit, L"Zoom", 1, 3, 3);
    }
}

void WriteGroups(VyxXml& xml, const IXMLDOMNodePtr& root, const VyxRECtrlOption& o)
{
    IXMLDOMNodePtr display = xml.AddChildNode2(root, L"Display", L"", 0);
    WriteValue(xml, display, L"CellSize", o.nCellSize);
    WriteValue(xml, display, L"Speed", o.nSpeed);
    WriteValue(xml, display, L"Gain/Limb", o.nLimbGain);
    WriteValue(xml, display, L"Gain/Chest", o.nChestGain);
    WriteValue(xml, display, L"Rhythm/Ch1", o.nRhythmLead1);
    WriteValue(xml, display, L"Rhythm/Ch2", o.nRhythmLead2);
    WriteValue(xml, display, L"Rhythm/Ch3", o.nRhythmLead3);

    IXMLDOMNodePtr design = xml.AddChildNode2(root, L"Design", L"", 0);
    WriteValue(xml, design, L"ID", o.nDesignID);
    xml.AddChildNode2(design, L"FilePath", o.strDesignFilePath, 0);

    IXMLDOMNodePtr control = xml.AddChildNode2(root, L"Control", L"", 0);
    WriteValue(xml, control, L"UseXMLGain", o.bUseXMLGain);
    WriteValue(xml, control, L"DiagnosisMode", o.nDiagnosisMode);
    WriteValue(xml, control, L"Glass/Shape", o.nGlassShape);
    WriteValue(xml, control, L"Glass/Mode", o.nGlassMode);
    WriteValue(xml, control, L"Glass/Magnification", o.nGlassMagnification);
    WriteValue(xml, control, L"Glass/Width", o.nGlassWidth);
    WriteValue(xml, control, L"Glass/Height", o.nGlassHeight);
    WriteValue(xml, control, L"Fit/Mode", o.nFitMode);
    WriteValue(xml, control, L"Fit/Zoom", o.nFitFlags);
}

} // namespace vyxrectrloption

VyxRECtrlOption::VyxRECtrlOption()
{
    Clear();
}

VyxRECtrlOption::~VyxRECtrlOption() = default;

void VyxRECtrlOption::Clear()
{
    nCellSize = 4;
    nSpeed = VYX_ECG_SPEED_25;
    nLimbGain = VYX_ECG_GAIN_10;
    nChestGain = VYX_ECG_GAIN_10;
    nRhythmLead1 = VYX_ECG_LEAD_II;
    nRhythmLead2 = VYX_ECG_LEAD_V1;
    nRhythmLead3 = VYX_ECG_LEAD_V5;
    nSepStyle = 2;
    nGainStyle = 2;
    nGainDisplay = 3;
    strDateFormat.Empty();
    strTimeFormat.Empty();
    nDesignID = vyxrectrloption::kDefaultDesignID;
    strDesignFilePath.Empty();
    bUseXMLGain = 1;
    nDiagnosisMode = VYX_ECG_DIAGNOSIS_BOTH;
    nGlassShape = 0;
    nGlassMode = 1;
    nGlassWidth = 500;
    nGlassHeight = 500;
    nGlassMagnification = 3;
    nFitMode = 3;
    nFitFlags = 3;
}

BOOL VyxRECtrlOption::Open(const wchar_t* path)
{
    namespace o = vyxrectrloption;
    Clear();
    VyxXml xml(nullptr, 1, nullptr);
    try {
        if (!xml.Open(path))
            return FALSE;
        IXMLDOMNodePtr root = xml.GetNode2(o::kRoot, 0);
        if (!root)
            return FALSE;
        if (IXMLDOMNodePtr display = o::Group(xml, root, L"Display"))
            o::ReadDisplay(xml, display, *this);
        if (IXMLDOMNodePtr design = o::Group(xml, root, L"Design"))
            o::ReadDesign(xml, design, *this);
        if (IXMLDOMNodePtr control = o::Group(xml, root, L"Control"))
            o::ReadControl(xml, control, *this);
        return TRUE;
    } catch (const _com_error&) {
        xml.FlushLog();
        return FALSE;
    }
}

BOOL VyxRECtrlOption::Save(const wchar_t* path) const
{
    namespace o = vyxrectrloption;
    VyxXml xml(nullptr, 1, nullptr);
    try {
        if (!xml.New() || !xml.CreateRoot2(o::kRoot))
            return FALSE;
        IXMLDOMNodePtr root = xml.GetNode2(o::kRoot, 0);
        if (!root)
            return FALSE;
        o::WriteGroups(xml, root, *this);
        return xml.SaveAs(path) ? TRUE : FALSE;
    } catch (const _com_error&) {
        xml.FlushLog();
        return FALSE;
    }
}
