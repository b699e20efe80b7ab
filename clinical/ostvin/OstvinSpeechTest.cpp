/*
 * Moves the texts of one speech test between memory and an XML node. Reader and writer use the
 * same five element names, so a name changed in one must change in the other.
 */
#include "ostvin/OstvinSpeechTest.h"

#include "xmldata/VyxXMLFields.h"

#include "common/VyxLog.h"
#include "utility/VyxXml.h"

OstvinSpeechTest::~OstvinSpeechTest() = default;

// Assigning a fresh object also resets fields added later.
void OstvinSpeechTest::Clear() { *this = OstvinSpeechTest(); }

int OstvinSpeechTest::ReadFromXML(VyxXml& xml, const IXMLDOMNodePtr& node, VyxLog* log)
{
    if (!vyxxmlfields::CanUse(xml, node))
        return 0;
    try {
        // There is no rollback: if a later read throws, the fields already read keep their new
        // texts although 0 is returned.
        vyxxmlfields::ReadText(xml, node, L"Threshold", Threshold);
        vyxxmlfields::ReadText(xml, node, L"ThresholdMasking", ThresholdMasking);
        vyxxmlfields::ReadText(xml, node, L"MaskingType", MaskingType);
        vyxxmlfields::ReadText(xml, node, L"NumberPresented", NumberPresented);
        vyxxmlfields::ReadText(xml, node, L"NumberCorrect", NumberCorrect);
        return 1;
    } catch (const _com_error&) {
        xml.SafeLogCopy(log);
        return 0;
    }
}

int OstvinSpeechTest::WriteToXML(VyxXml& xml, const IXMLDOMNodePtr& node, VyxLog* log) const
{
    if (!vyxxmlfields::CanUse(xml, node))
        return 0;
    try {
        vyxxmlfields::WriteText(xml, node, L"Threshold", Threshold);
        vyxxmlfields::WriteText(xml, node, L"ThresholdMasking", ThresholdMasking);
        vyxxmlfields::WriteText(xml, node, L"MaskingType", MaskingType);
        vyxxmlfields::WriteText(xml, node, L"NumberPresented", NumberPresented);
        vyxxmlfields::WriteText(xml, node, L"NumberCorrect", NumberCorrect);
        return 1;
    } catch (const _com_error&) {
        // The COM error ends here and callers see only the 0.
        xml.SafeLogCopy(log);
        return 0;
    }
}
