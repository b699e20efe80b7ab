/*
 * Keeps a list of ear test results as texts and moves it between memory and XML. Adding goes
 * through the record overload, which stores its own copy, and lookups go either by position or
 * through Find to the first matching Hz text. ReadFromXML appends a record for each Result
 * element, while WriteToXML replaces the Result elements under the node with the current list, so
 * a caller who wants to reload must call Clear first. The methods that can fail return 1 on
 * success and 0 otherwise.
 */
#include "ostvin/OstvinEarTest.h"

#include "xmldata/VyxXMLFields.h"

#include "common/VyxLog.h"
#include "utility/VyxXml.h"

#include "base/ComError.h"

#include <cwctype>

namespace {

CString EarTestText(const _bstr_t& text) { return vyxxmlfields::Str(text); }

// Walks both texts until one ends or a character differs. A null counts as empty, so null and an
// empty text match. Case is folded one character at a time by towlower, which follows the current
// C locale.
bool EarTestSameText(const wchar_t* a, const wchar_t* b, bool ignoreCase)
{
    a = a ? a : L"";
    b = b ? b : L"";
    for (; *a && *b; ++a, ++b)
        if (ignoreCase ? std::towlower(*a) != std::towlower(*b) : *a != *b)
            return false;
    // At least one text has ended here, so equality means both did: 500 against 5000 compares the
    // terminator with a 0 and fails.
    return *a == *b;
}

} // namespace

// The list starts out empty and the assignment fills it, so both ways of copying share one deep
// copy.
OstvinEarTest::OstvinEarTest(const OstvinEarTest& other) { *this = other; }

OstvinEarTest& OstvinEarTest::operator=(const OstvinEarTest& other)
{
    // Without this test a self-assignment would empty the list before copying from it.
    if (this != &other) {
        m_results.clear();
        // The unique_ptr elements cannot be copied, so each record is cloned and the two lists
        // share none.
        for (const auto& r : other.m_results)
            AddResult(*r);
    }
    return *this;
}

OstvinEarTest::~OstvinEarTest() = default;

void OstvinEarTest::AddResult(const OstvinEarTestResult& result)
{
    m_results.push_back(std::make_unique<OstvinEarTestResult>(result));
}

void OstvinEarTest::AddResult(const _bstr_t& hz, const _bstr_t& ac, const _bstr_t& acMasking, const _bstr_t& bc,
                              const _bstr_t& bcMasking, const _bstr_t& soundField)
{
    OstvinEarTestResult r;
    r.Hz = hz;
    r.AC = ac;
    r.ACMasking = acMasking;
    r.BC = bc;
    r.BCMasking = bcMasking;
    r.SoundField = soundField;
    AddResult(r);
}

void OstvinEarTest::AddResult(const wchar_t* hz, const wchar_t* ac, const wchar_t* acMasking, const wchar_t* bc,
                              const wchar_t* bcMasking, const wchar_t* soundField)
{
    // A null becomes an empty text. Converting to _bstr_t also selects the overload above; passing
    // the raw pointers on would call this one again without end.
    const auto t = [](const wchar_t* s) { return _bstr_t(s ? s : L""); };
    AddResult(t(hz), t(ac), t(acMasking), t(bc), t(bcMasking), t(soundField));
}

int OstvinEarTest::GetResult(int index, OstvinEarTestResult& result) const
{
    result.Clear();
    if (index < 0 || index >= GetCount())
        return 0;
    result = *m_results[static_cast<size_t>(index)];
    return 1;
}

int OstvinEarTest::GetResult(int index, CString& hz, CString& ac, CString& acMasking, CString& bc,
                             CString& bcMasking, CString& soundField) const
{
    // With three results, 0 to 2 pass, while -1 and 3 return before any output is written.
    if (index < 0 || index >= GetCount())
        return 0;
    const OstvinEarTestResult& r = *m_results[static_cast<size_t>(index)];
    hz = EarTestText(r.Hz);
    ac = EarTestText(r.AC);
    acMasking = EarTestText(r.ACMasking);
    bc = EarTestText(r.BC);
    bcMasking = EarTestText(r.BCMasking);
    soundField = EarTestText(r.SoundField);
    return 1;
}

int OstvinEarTest::GetResult(int index, _bstr_t& hz, _bstr_t& ac, _bstr_t& acMasking, _bstr_t& bc,
                             _bstr_t& bcMasking, _bstr_t& soundField) const
{
    if (index < 0 || index >= GetCount())
        return 0;
    const OstvinEarTestResult& r = *m_results[static_cast<size_t>(index)];
    hz = r.Hz;
    ac = r.AC;
    acMasking = r.ACMasking;
    bc = r.BC;
    bcMasking = r.BCMasking;
    soundField = r.SoundField;
    return 1;
}

// Scans in list order, so of several results with the same Hz the earliest wins. Texts are
// compared, not numbers: 1000 and 1000.0 differ. The list still owns the returned record, so the
// pointer must not outlive a Clear or an assignment.
const OstvinEarTestResult* OstvinEarTest::Find(const wchar_t* hz, bool ignoreCase) const
{
    for (const auto& r : m_results)
        if (EarTestSameText(r->Hz, hz, ignoreCase))
            return r.get();
    return nullptr;
}

int OstvinEarTest::GetResultEx(const wchar_t* hz, OstvinEarTestResult& result) const
{
    result.Clear();
    const OstvinEarTestResult* found = Find(hz, true);
    if (!found)
        return 0;
    result = *found;
    return 1;
}

int OstvinEarTest::GetResultEx(const wchar_t* hz, CString& ac, CString& acMasking, CString& bc, CString& bcMasking,
                               CString& soundField) const
{
    const OstvinEarTestResult* r = Find(hz, true);
    if (!r)
        return 0;
    ac = EarTestText(r->AC);
    acMasking = EarTestText(r->ACMasking);
    bc = EarTestText(r->BC);
    bcMasking = EarTestText(r->BCMasking);
    soundField = EarTestText(r->SoundField);
    return 1;
}

int OstvinEarTest::GetResultEx(const _bstr_t& hz, _bstr_t& ac, _bstr_t& acMasking, _bstr_t& bc, _bstr_t& bcMasking,
                               _bstr_t& soundField) const
{
    const OstvinEarTestResult* r = Find(hz, false);
    if (!r)
        return 0;
    ac = r->AC;
    acMasking = r->ACMasking;
    bc = r->BC;
    bcMasking = r->BCMasking;
    soundField = r->SoundField;
    return 1;
}

int OstvinEarTest::ReadFromXML(VyxXml& xml, const IXMLDOMNodePtr& node, VyxLog* log)
{
    if (!vyxxmlfields::CanUse(xml, node))
        return 0;
    try {
        const int count = xml.GetNodeCount2(node, L"Result");
        for (int i = 0; i < count; ++i) {
            IXMLDOMNodePtr element = xml.GetChildNode2(node, L"Result", i);
            OstvinEarTestResult r;
            CString hz;
            xml.GetNodeAttribute2(element, L"Hz", hz);
            r.Hz = _bstr_t(hz);
            vyxxmlfields::ReadText(xml, element, L"AC", r.AC);
            vyxxmlfields::ReadText(xml, element, L"ACMasking", r.ACMasking);
            vyxxmlfields::ReadText(xml, element, L"BC", r.BC);
            vyxxmlfields::ReadText(xml, element, L"BCMasking", r.BCMasking);
            vyxxmlfields::ReadText(xml, element, L"SoundField", r.SoundField);
            // Stored only once all its fields are read: a COM error partway through an element
            // drops that record, while those added before it stay in the list even though 0 is
            // returned.
            AddResult(r);
        }
        return 1;
    } catch (const _com_error&) {
        xml.SafeLogCopy(log);
        return 0;
    }
}

int OstvinEarTest::WriteToXML(VyxXml& xml, const IXMLDOMNodePtr& node, VyxLog* log) const
{
    if (!vyxxmlfields::CanUse(xml, node))
        return 0;
    try {
        // The old elements go first, otherwise each save into the same node would add the whole
        // list again.
        xml.RemoveChildNodeAll2(node, L"Result");
        for (size_t i = 0; i < m_results.size(); ++i) {
            const OstvinEarTestResult& r = *m_results[i];
            IXMLDOMNodePtr element = xml.AddChildNode2(node, L"Result", L"", static_cast<long>(i));
            // Hz is kept as an attribute, unlike the other values. The names here must match those
            // in ReadFromXML, or a saved list would not read back.
            xml.SetNodeAttribute2(element, L"Hz", EarTestText(r.Hz));
            vyxxmlfields::WriteText(xml, element, L"AC", r.AC);
            vyxxmlfields::WriteText(xml, element, L"ACMasking", r.ACMasking);
            vyxxmlfields::WriteText(xml, element, L"BC", r.BC);
            vyxxmlfields::WriteText(xml, element, L"BCMasking", r.BCMasking);
            vyxxmlfields::WriteText(xml, element, L"SoundField", r.SoundField);
        }
        return 1;
    } catch (const _com_error&) {
        xml.SafeLogCopy(log);
        return 0;
    }
}
