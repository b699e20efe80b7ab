// The speech test of one ear, its five values as texts.
#pragma once

#include "ostvin/OstvinExport.h"

#include "base/Bstr.h"
#include "xml/XMLDOMNode.h"

class VyxLog;
class VyxXml;

// Each field manages its own string, so the defaulted copies give an independent record and
// nothing here needs freeing by hand.
class OSTVIN_EXPORT OstvinSpeechTest {
public:
    OstvinSpeechTest() = default;
    OstvinSpeechTest(const OstvinSpeechTest&) = default;
    OstvinSpeechTest& operator=(const OstvinSpeechTest&) = default;
    virtual ~OstvinSpeechTest();
    void Clear();

    int ReadFromXML(VyxXml& xml, const IXMLDOMNodePtr& node, VyxLog* log);
    int WriteToXML(VyxXml& xml, const IXMLDOMNodePtr& node, VyxLog* log) const;

    // On a new object the five texts are null, not empty, so code converting one to wchar_t* tests
    // the pointer first.
    _bstr_t Threshold;
    _bstr_t ThresholdMasking;
    _bstr_t MaskingType;
    _bstr_t NumberPresented;
    _bstr_t NumberCorrect;
};
