/*
 * Builds the event element of an audit message. Create makes the element through MakeField and
 * stamps time and outcome on it; the other setters then write to that same m_field, so Create has
 * to come first. LocalTimeText also serves the message's file name and syslog time stamp.
 */
#include "Nembra/AuditEvent.h"

#include "Nembra/AuditCodes.h"

#include <ctime>

namespace nembra {

namespace {

constexpr DispatchName kEventNames[] = {
    {L"Create", 1}, {L"GetAuditField", 2}, {L"AddEventID", 3}, {L"AddEventTypeCode", 4}, {L"SetEventActionCode", 5},
};

} // namespace

CString LocalTimeText(const char* format)
{
    // localtime_r fills a tm owned by this call, so concurrent callers do not share a result
    // buffer.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[64];
    // strftime returns 0 when the result does not fit in the 64 bytes, and the text is then empty.
    const size_t n = std::strftime(buffer, sizeof buffer, format, &local);
    return CString(std::wstring(buffer, buffer + n).c_str());
}

CAuditEvent::CAuditEvent()
    : CAuditElement(DCMAUDITLOGGERLib::CLSID_AuditEvent, DCMAUDITLOGGERLib::IID_IAuditEvent, kEventNames, 5)
{
}

HRESULT CAuditEvent::Create(const IXMLDOMNodePtr& pAuditMessage, DCMAUDITLOGGERLib::auditEventOutcome nOutcome)
{
    const HRESULT made = MakeField(pAuditMessage, L"EventIdentification");
    if (FAILED(made))
        return made;
    return Write([&] {
        m_field.setAttribute(L"EventDateTime", LocalTimeText("%Y-%m-%dT%H:%M:%S"));
        m_field.setAttribute(L"EventOutcomeIndicator", Number(nOutcome));
    });
}

HRESULT CAuditEvent::AddEventID(DCMAUDITLOGGERLib::auditEventID nEventID)
{
    return Write([&] {
        IXMLDOMElementPtr child = AddChild(L"EventID");
        WriteCodedValue(child, EventIdCode(nEventID));
    });
}

HRESULT CAuditEvent::AddEventTypeCode(DCMAUDITLOGGERLib::auditEventTypeCode nEventTypeCode)
{
    return Write([&] {
        IXMLDOMElementPtr child = AddChild(L"EventTypeCode");
        WriteCodedValue(child, EventTypeCode(nEventTypeCode));
    });
}

HRESULT CAuditEvent::SetEventActionCode(DCMAUDITLOGGERLib::auditEventActionCode nActionCode)
{
    static const wchar_t* const kActions[] = {L"C", L"R", L"U", L"D", L"E"};
    const int code = static_cast<int>(nActionCode);
    // The range check keeps an unlisted value from indexing past the array: 2 gives U, while 5
    // takes the fallback text.
    return Write([&] { m_field.setAttribute(L"EventActionCode", code >= 0 && code < 5 ? kActions[code] : L""); });
}

} // namespace nembra
