/*
 * One table pairs element names with members, and clearing, lookup by code, reading and writing
 * all walk or index it. A field added to the table is therefore picked up by the loops without
 * further code.
 */
#include "xmldata/VyxXMLDocumentInfo.h"

#include "xmldata/VyxXMLFields.h"

namespace vyxxmldocumentinfo {

struct Field {
    const wchar_t* element;
    _bstr_t VyxXMLDocumentInfo::*member;
};

// The row order is part of the interface: a value code is the row index plus one, so code 4 reads
// kFields[3], the Author. Reordering rows changes what existing codes answer.
const Field kFields[] = {
    {L"ID", &VyxXMLDocumentInfo::ID},
    {L"Type", &VyxXMLDocumentInfo::Type},
    {L"Version", &VyxXMLDocumentInfo::Version},
    {L"Author", &VyxXMLDocumentInfo::Author},
    {L"Application", &VyxXMLDocumentInfo::Application},
    {L"InstitutionName", &VyxXMLDocumentInfo::InstitutionName},
    {L"MatchingUID", &VyxXMLDocumentInfo::MatchingUID},
};

}  // namespace vyxxmldocumentinfo

VyxXMLDocumentInfo::~VyxXMLDocumentInfo() = default;

void VyxXMLDocumentInfo::Clear()
{
    for (const auto& field : vyxxmldocumentinfo::kFields)
        this->*field.member = _bstr_t(L"");
}

int VyxXMLDocumentInfo::GetValue(unsigned code, _bstr_t& out) const
{
    // The upper bound equals the number of rows and must grow with the table. A refused code
    // leaves out untouched, so VyxXMLFile::GetValue can ask its next record.
    if (code < 1 || code > 7)
        return 0;
    out = this->*vyxxmldocumentinfo::kFields[code - 1].member;
    return 1;
}

int VyxXMLDocumentInfo::GetValueEx(unsigned code, int, _bstr_t& out) const
{
    return GetValue(code, out);
}

int VyxXMLDocumentInfo::ReadFromXML(VyxXml& xml, const IXMLDOMNodePtr& element)
{
    if (!vyxxmlfields::CanUse(xml, element))
        return 0;
    try {
        for (const auto& field : vyxxmldocumentinfo::kFields)
            vyxxmlfields::ReadText(xml, element, field.element, this->*field.member);
        return 1;
    } catch (const _com_error&) {
        xml.FlushLog();
        return 0;
    }
}

int VyxXMLDocumentInfo::WriteToXML(VyxXml& xml, const IXMLDOMNodePtr& element) const
{
    if (!vyxxmlfields::CanUse(xml, element))
        return 0;
    try {
        for (const auto& field : vyxxmldocumentinfo::kFields)
            vyxxmlfields::WriteText(xml, element, field.element, this->*field.member);
        return 1;
    } catch (const _com_error&) {
        xml.FlushLog();
        return 0;
    }
}
