// The pure-tone results of one ear, one per frequency, in the order they were added.
#pragma once

#include "ostvin/OstvinEarTestResult.h"
#include "ostvin/OstvinExport.h"

#include "base/Bstr.h"
#include "base/CString.h"
#include "xml/XMLDOMNode.h"

#include <memory>
#include <vector>

class VyxLog;
class VyxXml;

class OSTVIN_EXPORT OstvinEarTest {
public:
    OstvinEarTest() = default;
    OstvinEarTest(const OstvinEarTest& other);
    OstvinEarTest& operator=(const OstvinEarTest& other);
    virtual ~OstvinEarTest();

    int GetCount() const { return static_cast<int>(m_results.size()); }
    void Clear() { m_results.clear(); }
    void AddResult(const OstvinEarTestResult& result);
    void AddResult(const _bstr_t& hz, const _bstr_t& ac, const _bstr_t& acMasking, const _bstr_t& bc,
                   const _bstr_t& bcMasking, const _bstr_t& soundField);
    void AddResult(const wchar_t* hz, const wchar_t* ac, const wchar_t* acMasking, const wchar_t* bc,
                   const wchar_t* bcMasking, const wchar_t* soundField);
    // 0, outputs untouched (the record form cleared), for an index outside the list.
    int GetResult(int index, OstvinEarTestResult& result) const;
    int GetResult(int index, CString& hz, CString& ac, CString& acMasking, CString& bc, CString& bcMasking,
                  CString& soundField) const;
    int GetResult(int index, _bstr_t& hz, _bstr_t& ac, _bstr_t& acMasking, _bstr_t& bc, _bstr_t& bcMasking,
                  _bstr_t& soundField) const;
    // The first result of that frequency: a plain text matches ignoring case, a _bstr_t exactly.
    int GetResultEx(const wchar_t* hz, OstvinEarTestResult& result) const;
    int GetResultEx(const wchar_t* hz, CString& ac, CString& acMasking, CString& bc, CString& bcMasking,
                    CString& soundField) const;
    int GetResultEx(const _bstr_t& hz, _bstr_t& ac, _bstr_t& acMasking, _bstr_t& bc, _bstr_t& bcMasking,
                    _bstr_t& soundField) const;

    // Reading appends to the list.
    int ReadFromXML(VyxXml& xml, const IXMLDOMNodePtr& node, VyxLog* log);
    int WriteToXML(VyxXml& xml, const IXMLDOMNodePtr& node, VyxLog* log) const;

private:
    const OstvinEarTestResult* Find(const wchar_t* hz, bool ignoreCase) const;

    std::vector<std::unique_ptr<OstvinEarTestResult>> m_results;
};
