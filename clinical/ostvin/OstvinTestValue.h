// The audiometry values of one ear: the pure-tone results, the speech test and the bone
// vibrator's calibration.
#pragma once

#include "ostvin/OstvinEarTest.h"
#include "ostvin/OstvinExport.h"
#include "ostvin/OstvinSpeechTest.h"

#include "base/Bstr.h"
#include "xml/XMLDOMNode.h"

class VyxLog;
class VyxXml;

class OSTVIN_EXPORT OstvinTestValue {
public:
    OstvinTestValue() = default;
    OstvinTestValue(const OstvinTestValue&) = default;
    OstvinTestValue& operator=(const OstvinTestValue&) = default;
    virtual ~OstvinTestValue();
    void Clear();

    int ReadFromXML(VyxXml& xml, const IXMLDOMNodePtr& node, VyxLog* log);
    int WriteToXML(VyxXml& xml, const IXMLDOMNodePtr& node, VyxLog* log) const;

    OstvinEarTest EarTest;
    OstvinSpeechTest SpeechTest;
    _bstr_t BoneVibratorCalibration;
};
