/*
 * Turns the numeric codes of audit events, event types, roles and object identifiers into the
 * code, code system and display name that the message carries. Each lookup function formats the
 * number as text, picks the code system and searches its own table for the name. WriteCodedValue
 * then puts the three parts on an element as attributes.
 */
#include "Nembra/AuditCodes.h"

#include "xml/XMLDOMElement.h"

namespace nembra {

namespace {

struct Name {
    long value;
    const wchar_t* display;
};

constexpr Name kEventIds[] = {
    {10000001, L"Health Services Provision Event"}, {10000002, L"Medication Event"},
    {10000003, L"Patient Care Resource Assignment"}, {10000004, L"Patient Care Episode"},
    {10000005, L"Patient Care Protocol"}, {110100, L"Application Activity"}, {110101, L"Audit Log Used"},
    {110102, L"Begin Transferring DICOM Instances"}, {110103, L"DICOM Instances Accessed"},
    {110104, L"DICOM Instances Transferred"}, {110105, L"DICOM Study Deleted"}, {110106, L"Export"},
    {110107, L"Import"}, {110108, L"Network Entry"}, {110109, L"Order Record"}, {110110, L"Patient Record"},
    {110111, L"Procedure Record"}, {110112, L"Query"}, {110113, L"Security Alert"},
    {110114, L"User Authentication"},
};

constexpr Name kEventTypes[] = {
    {110120, L"Application Start"}, {110121, L"Application Stop"}, {110122, L"Login"}, {110123, L"Logout"},
    {110124, L"Attach"}, {110125, L"Detach"}, {110126, L"Node Authentication"}, {110127, L"Emergency Override"},
    {110128, L"Network Configuration"}, {110129, L"Security Configuration"}, {110130, L"Hardware Configuration"},
    {110131, L"Software Configuration"}, {110132, L"Use of Restricted Function"},
    {110133, L"Audit Recording Stopped"}, {110134, L"Audit Recording Started"},
    {110135, L"Object Security Attributes Changed"}, {110136, L"Security Roles Changed"},
    {110137, L"User Security Attributes Changed"},
};

constexpr Name kRoles[] = {
    {110150, L"Application"}, {110151, L"Application Launcher"}, {110152, L"Destination"}, {110153, L"Source"},
    {110154, L"Destination Media"}, {110155, L"Source Media"},
};

// Patient numbers and URIs are the audit schema's own identifier types.
constexpr Name kObjectIdTypes[] = {
    {2, L"Patient Number"}, {12, L"URI"}, {110180, L"Study Instance UID"}, {110181, L"SOP Class UID"},
    {110182, L"Node ID"},
};

// A linear search, so the tables need no order. An unlisted value gives an empty string and no
// error: event 999 becomes code 999, system DCM and an empty display name.
template <size_t N>
CString DisplayOf(const Name (&table)[N], long value)
{
    for (const Name& entry : table)
        if (entry.value == value)
            return entry.display;
    return CString();
}

CString Decimal(long value)
{
    CString text;
    text.Format(L"%ld", value);
    return text;
}

} // namespace

CodedValue EventIdCode(long value)
{
    // Only the IHE events carry IHE codes; every other number is a DICOM code.
    if (value >= 10000001 && value <= 10000005) {
        // The last four digits follow the prefix: 10000003 gives "0003" and so the code IHE0003.
        // The table is still searched with the full number.
        const CString digits = Decimal(value);
        return {L"IHE" + digits.Right(4), L"IHE", DisplayOf(kEventIds, value)};
    }
    return {Decimal(value), L"DCM", DisplayOf(kEventIds, value)};
}

CodedValue EventTypeCode(long value) { return {Decimal(value), L"DCM", DisplayOf(kEventTypes, value)}; }

// The code system is fixed here, so a role added to kRoles from another system would need a case
// of its own, as in EventIdCode.
CodedValue RoleIdCode(long value) { return {Decimal(value), L"DCM", DisplayOf(kRoles, value)}; }

CodedValue ObjectIdTypeCode(long value)
{
    // These two values are the ones kObjectIdTypes lists outside the DICOM range: 2 gives RFC-3881
    // with "Patient Number", while 110180 gives DCM with "Study Instance UID". A further schema
    // type needs adding both here and in the table.
    const bool schemaType = value == 2 || value == 12;
    return {Decimal(value), schemaType ? L"RFC-3881" : L"DCM", DisplayOf(kObjectIdTypes, value)};
}

// Nothing is caught here: a _com_error from setAttribute travels to the caller, where a
// surrounding Write turns it into an HRESULT. Attributes set before the failure stay on the
// element.
void WriteCodedValue(IXMLDOMElementPtr& element, const CodedValue& value)
{
    element.setAttribute(L"code", value.code);
    element.setAttribute(L"codeSystemName", value.codeSystemName);
    element.setAttribute(L"displayName", value.displayName);
}

} // namespace nembra
