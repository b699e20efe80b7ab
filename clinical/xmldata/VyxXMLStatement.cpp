/*
 * Keeps an ordered list of texts and maps it to repeated child elements. Reading appends to the
 * list, so call Clear first when only the document's statements are wanted. Writing replaces the
 * element's earlier statements, and both return 0 on unusable input or a COM error.
 */
#include "xmldata/VyxXMLStatement.h"

#include "xmldata/VyxXMLFields.h"

VyxXMLStatement::~VyxXMLStatement() = default;

void VyxXMLStatement::Clear()
{
    m_arrStatement.RemoveAll();
}

void VyxXMLStatement::AddStatement(const _bstr_t& text)
{
    m_arrStatement.Add(vyxxmlfields::Str(text));
}

int VyxXMLStatement::GetStatement(int index, _bstr_t& text) const
{
    if (index < 0 || index >= GetCount())
        return 0;
    text = _bstr_t(m_arrStatement.GetAt(index));
    return 1;
}

int VyxXMLStatement::GetCount() const
{
    return static_cast<int>(m_arrStatement.GetSize());
}

int VyxXMLStatement::ReadFromXML(VyxXml& xml, const IXMLDOMNodePtr& element)
{
    if (!vyxxmlfields::CanUse(xml, element))
        return 0;
    try {
        const int count = xml.GetNodeCount2(element, L"Statement");
        for (int i = 0; i < count; ++i) {
            CString text;
            xml.GetChildNodeText2(element, L"Statement", text, i);
            // Empty elements are dropped, so list positions can differ from element positions.
            if (!text.IsEmpty())
                m_arrStatement.Add(text);
        }
        return 1;
    } catch (const _com_error&) {
        xml.FlushLog();
        return 0;
    }
}

int VyxXMLStatement::WriteToXML(VyxXml& xml, const IXMLDOMNodePtr& element) const
{
    if (!vyxxmlfields::CanUse(xml, element))
        return 0;
    try {
        xml.RemoveChildNodeAll2(element, L"Statement");
        // Counts written elements separately from i so that positions have no gaps: "a", "", "b"
        // are written at 0 and 1.
        int written = 0;
        for (int i = 0; i < GetCount(); ++i) {
            const CString& text = m_arrStatement.GetAt(i);
            if (text.IsEmpty())
                continue;
            if (!xml.AddChildNode2(element, L"Statement", text, written++))
                return 0;
        }
        return 1;
    } catch (const _com_error&) {
        xml.FlushLog();
        return 0;
    }
}
