// Questions asked at a study with their answers ("ExtraQuestions", one "Extra" child a pair).
#pragma once

#include "xmldata/FeyrunExport.h"

#include "base/Bstr.h"
#include "base/StringArray.h"
#include "xml/XMLDOMNode.h"

class VyxXml;

class FEYRUN_EXPORT VyxXMLExtraQuestion {
public:
    virtual ~VyxXMLExtraQuestion();
    void Clear();
    void AddQuestion(const _bstr_t& question, const _bstr_t& answer);
    // 0 outside 0 to count - 1.
    int GetQuestion(int index, _bstr_t& question, _bstr_t& answer) const;
    int GetCount() const;
    int ReadFromXML(VyxXml& xml, const IXMLDOMNodePtr& element);
    int WriteToXML(VyxXml& xml, const IXMLDOMNodePtr& element) const;

private:
    CStringArray m_arrQuestion;
    CStringArray m_arrAnswer;
};
