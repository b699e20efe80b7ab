/*
 * Stores the order section of a clinical document and exposes it by field code as well as through
 * XML. The author is a nested name with its own element and its own read and write, whose failure
 * fails the whole section. Reading and writing follow the same field order and turn a COM error
 * into 0.
 */
#include "xmldata/VyxXMLOrderInfo.h"

#include "xmldata/VyxXMLFieldIds.h"
#include "xmldata/VyxXMLFields.h"

VyxXMLOrderInfo::~VyxXMLOrderInfo() = default;

void VyxXMLOrderInfo::Clear()
{
    ID = Date = Time = Department = RoomNumber = Comment = _bstr_t(L"");
    AuthorName.Clear();
}

// Returns 1 for a known code even if the field is empty; for an unknown code it returns 0 and
// leaves out as it was.
int VyxXMLOrderInfo::GetValue(unsigned code, _bstr_t& out) const
{
    switch (code) {
    case vyxxmlfields::kOrderFieldID:
        out = ID;
        return 1;
    case vyxxmlfields::kOrderFieldDate:
        out = Date;
        return 1;
    case vyxxmlfields::kOrderFieldTime:
        out = Time;
        return 1;
    case vyxxmlfields::kOrderFieldDepartment:
        out = Department;
        return 1;
    case vyxxmlfields::kOrderFieldRoomNumber:
        out = RoomNumber;
        return 1;
    case vyxxmlfields::kOrderFieldAuthorName:
        // The stored full name comes first; if it is blank, the parts are joined with the given
        // name ahead of the family name.
        out = AuthorName.GetFullName(VYX_NAME_GIVEN_FIRST, 1);
        return 1;
    case vyxxmlfields::kOrderFieldComment:
        out = Comment;
        return 1;
    default:
        return 0;
    }
}

// The second argument has no effect on the result.
int VyxXMLOrderInfo::GetValueEx(unsigned code, int, _bstr_t& out) const
{
    return GetValue(code, out);
}

int VyxXMLOrderInfo::ReadFromXML(VyxXml& xml, const IXMLDOMNodePtr& element)
{
    using namespace vyxxmlfields;
    if (!CanUse(xml, element))
        return 0;
    try {
        ReadText(xml, element, L"ID", ID);
        ReadText(xml, element, L"Date", Date);
        ReadText(xml, element, L"Time", Time);
        ReadText(xml, element, L"Department", Department);
        ReadText(xml, element, L"RoomNumber", RoomNumber);
        // A missing AuthorName is accepted and keeps the current name. One that is present but
        // fails to read ends the call before Comment, with the fields above already replaced.
        if (IXMLDOMNodePtr author = FindChild(xml, element, L"AuthorName");
            author && !AuthorName.ReadFromXML(xml, author))
            return 0;
        ReadText(xml, element, L"Comment", Comment);
        return 1;
    } catch (const _com_error&) {
        xml.FlushLog();
        return 0;
    }
}

int VyxXMLOrderInfo::WriteToXML(VyxXml& xml, const IXMLDOMNodePtr& element) const
{
    using namespace vyxxmlfields;
    if (!CanUse(xml, element))
        return 0;
    try {
        WriteText(xml, element, L"ID", ID);
        WriteText(xml, element, L"Date", Date);
        WriteText(xml, element, L"Time", Time);
        WriteText(xml, element, L"Department", Department);
        WriteText(xml, element, L"RoomNumber", RoomNumber);
        // The author element is created even for an empty name, unlike in reading, where it is
        // optional.
        IXMLDOMNodePtr author = FindOrAddChild(xml, element, L"AuthorName");
        if (!author || !AuthorName.WriteToXML(xml, author))
            return 0;
        WriteText(xml, element, L"Comment", Comment);
        return 1;
    } catch (const _com_error&) {
        xml.FlushLog();
        return 0;
    }
}
