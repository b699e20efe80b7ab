/*
 * Carries a study record between its fields and an XML element, and hands out single values by
 * numeric code. The author, the device and the extra questions are objects of their own, and
 * clearing, reading and writing are passed on to them. A nested object that fails makes the whole
 * read or write return 0, as do unusable input and a COM error. Steps already done are not undone,
 * so after a failure the record or the element may be partly updated.
 */
#include "xmldata/VyxXMLStudyInfo.h"

#include "xmldata/VyxXMLFieldIds.h"
#include "xmldata/VyxXMLFields.h"

VyxXMLStudyInfo::~VyxXMLStudyInfo() = default;

void VyxXMLStudyInfo::Clear()
{
    const _bstr_t empty(L"");
    ID = Date = Time = ExamCode = DeptCode = Department = RoomCode = RoomNumber = empty;
    Status = Comment = StudyInstanceUID = empty;
    // The nested objects are emptied in place through their own Clear, because the text
    // assignments above do not reach them.
    AuthorName.Clear();
    DeviceInfo.Clear();
    ExtraQuestions.Clear();
}

int VyxXMLStudyInfo::GetValue(unsigned code, _bstr_t& out) const
{
    switch (code) {
    case vyxxmlfields::kStudyFieldID:
        out = ID;
        return 1;
    case vyxxmlfields::kStudyFieldDate:
        out = Date;
        return 1;
    case vyxxmlfields::kStudyFieldTime:
        out = Time;
        return 1;
    case vyxxmlfields::kStudyFieldExamCode:
        out = ExamCode;
        return 1;
    case vyxxmlfields::kStudyFieldDeptCode:
        out = DeptCode;
        return 1;
    case vyxxmlfields::kStudyFieldDepartment:
        out = Department;
        return 1;
    case vyxxmlfields::kStudyFieldRoomCode:
        out = RoomCode;
        return 1;
    case vyxxmlfields::kStudyFieldRoomNumber:
        out = RoomNumber;
        return 1;
    case vyxxmlfields::kStudyFieldAuthorName:
        // The author's full name is put together on request from the parts held in AuthorName.
        out = AuthorName.GetFullName(VYX_NAME_GIVEN_FIRST, 1);
        return 1;
    // The device codes reach into the nested DeviceInfo, so callers can treat its values like the
    // study's own fields.
    case vyxxmlfields::kStudyFieldDeviceVendor:
        out = DeviceInfo.Vendor;
        return 1;
    case vyxxmlfields::kStudyFieldDeviceModel:
        out = DeviceInfo.Model;
        return 1;
    case vyxxmlfields::kStudyFieldDeviceModality:
        out = DeviceInfo.Modality;
        return 1;
    case vyxxmlfields::kStudyFieldDeviceCode:
        out = DeviceInfo.Code;
        return 1;
    case vyxxmlfields::kStudyFieldDeviceSerialNo:
        out = DeviceInfo.SerialNo;
        return 1;
    case vyxxmlfields::kStudyFieldReserved:
        // The reserved code counts as known and returns 1, which sets it apart from an unknown
        // code.
        out = _bstr_t(L"");
        return 1;
    case vyxxmlfields::kStudyFieldStatus:
        out = Status;
        return 1;
    case vyxxmlfields::kStudyFieldComment:
        out = Comment;
        return 1;
    case vyxxmlfields::kStudyFieldStudyInstanceUID:
        out = StudyInstanceUID;
        return 1;
    default:
        // Here out keeps whatever the caller had in it; only the return value tells that the code
        // was not known.
        return 0;
    }
}

// The index has no effect, since each code stands for a single value in a study.
int VyxXMLStudyInfo::GetValueEx(unsigned code, int, _bstr_t& out) const
{
    return GetValue(code, out);
}

int VyxXMLStudyInfo::ReadFromXML(VyxXml& xml, const IXMLDOMNodePtr& element)
{
    using namespace vyxxmlfields;
    if (!CanUse(xml, element))
        return 0;
    try {
        ReadText(xml, element, L"ID", ID);
        ReadText(xml, element, L"Date", Date);
        ReadText(xml, element, L"Time", Time);
        ReadText(xml, element, L"ExamCode", ExamCode);
        // Department and RoomNumber each fill two fields: the code attribute gives the short code
        // and the element's text gives the name or number.
        ReadAttribute(xml, element, L"Department", L"code", DeptCode);
        ReadText(xml, element, L"Department", Department);
        ReadAttribute(xml, element, L"RoomNumber", L"code", RoomCode);
        ReadText(xml, element, L"RoomNumber", RoomNumber);
        // The three nested elements are optional on reading: an absent one is passed over and
        // leaves its object unchanged. One that is present but fails stops the read before Status,
        // Comment and StudyInstanceUID are reached.
        if (IXMLDOMNodePtr author = FindChild(xml, element, L"AuthorName");
            author && !AuthorName.ReadFromXML(xml, author))
            return 0;
        if (IXMLDOMNodePtr device = FindChild(xml, element, L"DeviceInfo");
            device && !DeviceInfo.ReadFromXML(xml, device))
            return 0;
        if (IXMLDOMNodePtr questions = FindChild(xml, element, L"ExtraQuestions");
            questions && !ExtraQuestions.ReadFromXML(xml, questions))
            return 0;
        ReadText(xml, element, L"Status", Status);
        ReadText(xml, element, L"Comment", Comment);
        ReadText(xml, element, L"StudyInstanceUID", StudyInstanceUID);
        return 1;
    } catch (const _com_error&) {
        // Fields assigned before the exception keep their new values; the caller sees only the 0.
        xml.FlushLog();
        return 0;
    }
}

int VyxXMLStudyInfo::WriteToXML(VyxXml& xml, const IXMLDOMNodePtr& element)
{
    using namespace vyxxmlfields;
    if (!CanUse(xml, element))
        return 0;
    try {
        WriteText(xml, element, L"ID", ID);
        WriteText(xml, element, L"Date", Date);
        WriteText(xml, element, L"Time", Time);
        WriteText(xml, element, L"ExamCode", ExamCode);
        WriteText(xml, element, L"Department", Department);
        WriteAttribute(xml, element, L"Department", L"code", DeptCode);
        WriteText(xml, element, L"RoomNumber", RoomNumber);
        WriteAttribute(xml, element, L"RoomNumber", L"code", RoomCode);
        // Unlike the reader, the writer does not accept a missing nested element: it adds one when
        // none is found. A study with no author, device or questions therefore still gets all
        // three elements.
        IXMLDOMNodePtr author = FindOrAddChild(xml, element, L"AuthorName");
        if (!author || !AuthorName.WriteToXML(xml, author))
            return 0;
        IXMLDOMNodePtr device = FindOrAddChild(xml, element, L"DeviceInfo");
        if (!device || !DeviceInfo.WriteToXML(xml, device))
            return 0;
        IXMLDOMNodePtr questions = FindOrAddChild(xml, element, L"ExtraQuestions");
        if (!questions || !ExtraQuestions.WriteToXML(xml, questions))
            return 0;
        WriteText(xml, element, L"Status", Status);
        WriteText(xml, element, L"Comment", Comment);
        WriteText(xml, element, L"StudyInstanceUID", StudyInstanceUID);
        return 1;
    } catch (const _com_error&) {
        xml.FlushLog();
        return 0;
    }
}
