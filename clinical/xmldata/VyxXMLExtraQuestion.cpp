/*
 * Holds question and answer pairs in two parallel arrays, where the same index in both makes one
 * pair. Adding and reading append to both arrays together, and the count is taken from the
 * questions alone, so the arrays must stay equally long.
 */
#include "xmldata/VyxXMLExtraQuestion.h"

#include "xmldata/VyxXMLFields.h"

VyxXMLExtraQuestion::~VyxXMLExtraQuestion() = default;

void VyxXMLExtraQuestion::Clear()
{
    m_arrQuestion.RemoveAll();
    m_arrAnswer.RemoveAll();
}

void VyxXMLExtraQuestion::AddQuestion(const _bstr_t& question, const _bstr_t& answer)
{
    // Str turns a null string into an empty one, so a missing answer still takes its place and the
    // indexes stay aligned.
    m_arrQuestion.Add(vyxxmlfields::Str(question));
    m_arrAnswer.Add(vyxxmlfields::Str(answer));
}

int VyxXMLExtraQuestion::GetQuestion(int index, _bstr_t& question, _bstr_t& answer) const
{
    if (index < 0 || index >= GetCount())
        return 0;
    question = _bstr_t(m_arrQuestion.GetAt(index));
    answer = _bstr_t(m_arrAnswer.GetAt(index));
    return 1;
}

int VyxXMLExtraQuestion::GetCount() const
{
    return static_cast<int>(m_arrQuestion.GetSize());
}

int VyxXMLExtraQuestion::ReadFromXML(VyxXml& xml, const IXMLDOMNodePtr& element)
{
    if (!vyxxmlfields::CanUse(xml, element))
        return 0;
    try {
        // Pairs are appended to those already held; a caller who wants only the element's own
        // pairs calls Clear first.
        const int count = xml.GetNodeCount2(element, L"Extra");
        for (int i = 0; i < count; ++i) {
            IXMLDOMNodePtr extra = xml.GetChildNode2(element, L"Extra", i);
            CString question;
            CString answer;
            xml.GetChildNodeText2(extra, L"Question", question, 0);
            xml.GetChildNodeText2(extra, L"Answer", answer, 0);
            m_arrQuestion.Add(question);
            m_arrAnswer.Add(answer);
        }
        return 1;
    } catch (const _com_error&) {
        xml.FlushLog();
        return 0;
    }
}

int VyxXMLExtraQuestion::WriteToXML(VyxXml& xml, const IXMLDOMNodePtr& element) const
{
    if (!vyxxmlfields::CanUse(xml, element))
        return 0;
    try {
        // Old children go first, or a shorter list would leave stale ones: with three stored and
        // two held, the third would survive.
        xml.RemoveChildNodeAll2(element, L"Extra");
        for (int i = 0; i < GetCount(); ++i) {
            IXMLDOMNodePtr extra = xml.AddChildNode2(element, L"Extra", L"", i);
            if (!extra)
                return 0;
            xml.SetChildNodeText2(extra, L"Question", m_arrQuestion.GetAt(i), 0);
            xml.SetChildNodeText2(extra, L"Answer", m_arrAnswer.GetAt(i), 0);
        }
        return 1;
    } catch (const _com_error&) {
        xml.FlushLog();
        return 0;
    }
}
