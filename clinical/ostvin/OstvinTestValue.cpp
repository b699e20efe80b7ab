/*
 * Moves one ear's values between memory and its XML element, passing the tone and speech parts on
 * to their own classes and handling the calibration text itself. A part that reports 0 stops the
 * work, and a _com_error is logged and turned into 0 here.
 */
#include "ostvin/OstvinTestValue.h"

#include "xmldata/VyxXMLFields.h"

#include "common/VyxLog.h"
#include "utility/VyxXml.h"

OstvinTestValue::~OstvinTestValue() = default;

void OstvinTestValue::Clear()
{
    EarTest.Clear();
    SpeechTest.Clear();
    BoneVibratorCalibration = _bstr_t();
}

int OstvinTestValue::ReadFromXML(VyxXml& xml, const IXMLDOMNodePtr& node, VyxLog* log)
{
    if (!vyxxmlfields::CanUse(xml, node))
        return 0;
    try {
        // An absent EarTest or SpeechTest is skipped without failing, so a record that is reused
        // keeps its earlier values for that part unless Clear is called before.
        if (IXMLDOMNodePtr ear = vyxxmlfields::FindChild(xml, node, L"EarTest"); ear && !EarTest.ReadFromXML(xml, ear, log))
            return 0;
        if (IXMLDOMNodePtr speech = vyxxmlfields::FindChild(xml, node, L"SpeechTest");
            speech && !SpeechTest.ReadFromXML(xml, speech, log))
            return 0;
        vyxxmlfields::ReadText(xml, node, L"BoneVibratorCalibration", BoneVibratorCalibration);
        return 1;
    } catch (const _com_error&) {
        xml.SafeLogCopy(log);
        return 0;
    }
}

int OstvinTestValue::WriteToXML(VyxXml& xml, const IXMLDOMNodePtr& node, VyxLog* log) const
{
    if (!vyxxmlfields::CanUse(xml, node))
        return 0;
    try {
        // Removing both parts before either is written keeps a repeated save from adding a second
        // copy beside the old one.
        xml.RemoveChildNodeAll2(node, L"EarTest");
        xml.RemoveChildNodeAll2(node, L"SpeechTest");
        if (!EarTest.WriteToXML(xml, xml.AddChildNode2(node, L"EarTest", L"", 0), log))
            return 0;
        if (!SpeechTest.WriteToXML(xml, xml.AddChildNode2(node, L"SpeechTest", L"", 0), log))
            return 0;
        vyxxmlfields::WriteText(xml, node, L"BoneVibratorCalibration", BoneVibratorCalibration);
        return 1;
    } catch (const _com_error&) {
        xml.SafeLogCopy(log);
        return 0;
    }
}
