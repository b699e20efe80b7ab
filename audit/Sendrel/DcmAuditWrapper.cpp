/*
 * Turns one application event into one saved audit message. The event methods share a path:
 * NewMessage, AddEvent, the participants, AddSource, the objects if there are any, and Finish
 * last. They work on m_message, which holds the message being built, and on the user, source,
 * syslog and folder settings, which must be set beforehand. Failures leave through ThrowIfFailed
 * as exceptions, so the 1 at the end is reached only when no step failed. A half-built message is
 * dropped by the next NewMessage.
 */
#include "Sendrel/DcmAuditWrapper.h"

#include "Nembra/AuditInterfaces.h"

namespace {

// Lends the string's own buffer without copying it. It has no BSTR length prefix, must not be
// freed, and is good only while the CString lives unchanged, which holds for the calls here
// because they use it at once.
BSTR AsBstr(const CString& text) { return const_cast<BSTR>(text.GetString()); }

// The object's interface IDispatch for the Append calls.
template <class T>
IDispatch* AsDispatch(const CComPtr<T>& object)
{
    // A plain upcast that adds no reference, so the result must not be released and is valid only
    // as long as the object is held.
    return static_cast<IDispatch*>(object.p());
}

} // namespace

CDcmAuditWrapper::CDcmAuditWrapper() = default;
CDcmAuditWrapper::~CDcmAuditWrapper() = default;
// Copies member by member: the copy refers to the same current message until one of the two starts
// a new one, and its sequence counter goes on separately from the same number.
CDcmAuditWrapper::CDcmAuditWrapper(const CDcmAuditWrapper&) = default;
CDcmAuditWrapper& CDcmAuditWrapper::operator=(const CDcmAuditWrapper&) = default;

void CDcmAuditWrapper::SetUserID(CString userId) { m_userId = userId; }

// The source ID and type go into each message through AddSource; the log ID is used by
// AuditLogUsed alone.
void CDcmAuditWrapper::SetAuditSourceInfo(CString auditSourceId, LOGGER::auditSourceTypeCode typeCode,
                                          CString auditLogId)
{
    m_auditSourceId = auditSourceId;
    m_sourceType = typeCode;
    m_auditLogId = auditLogId;
}

void CDcmAuditWrapper::SetSavePath(CString folder)
{
    m_saveFolder = folder;
    // Numbering starts again at 0 with each call, even when the folder is the same as before.
    m_sequence = 0;
}

// Only stored here; Finish writes both values into the message.
void CDcmAuditWrapper::SetSyslogInfo(CString host, int port)
{
    m_syslogHost = host;
    m_syslogPort = port;
}

// Gives the message being built, as a borrowed pointer that callers must not release. Without one
// it throws E_POINTER, so a failed NewMessage comes to light at the first step that follows.
LOGGER::IAuditMessage* CDcmAuditWrapper::Message() const
{
    if (!m_message)
        _com_issue_error(E_POINTER);
    return m_message.p();
}

void CDcmAuditWrapper::NewMessage()
{
    // The old message goes first. If creation then fails, m_message stays empty and the next step
    // throws, instead of adding a second event to the previous message.
    m_message.Release();
    LOGGER::IAuditMessage* made = nullptr;
    if (SUCCEEDED(NembraCreateInstance(LOGGER::CLSID_AuditMessage, LOGGER::IID_IAuditMessage,
                                       reinterpret_cast<void**>(&made))))
        m_message.Attach(made);
}

// The action and the event type are plain integers so that kNone can be passed. It is tested for
// the type only, where it means that no type code is written; the action is written in each case.
void CDcmAuditWrapper::AddEvent(LOGGER::auditEventOutcome outcome, LOGGER::auditEventID eventId, int action,
                                int eventType)
{
    CComPtr<LOGGER::IAuditEvent> event;
    ThrowIfFailed(Message()->CreateAuditEvent(outcome, &event));
    ThrowIfFailed(event->SetEventActionCode(static_cast<LOGGER::auditEventActionCode>(action)));
    ThrowIfFailed(event->AddEventID(eventId));
    if (eventType != kNone)
        ThrowIfFailed(event->AddEventTypeCode(static_cast<LOGGER::auditEventTypeCode>(eventType)));
    // The event becomes part of the message here and not at its creation, so a failure in the
    // steps above leaves the message without a partial event.
    ThrowIfFailed(Message()->Append(AsDispatch(event)));
}

// kNone leaves a value out, which differs from 0: requestor 0 writes UserIsRequestor="false", 1
// writes "true", and kNone writes no attribute at all. A role of kNone likewise adds no role code.
void CDcmAuditWrapper::AddParticipant(const CString& userId, int requestor, int role)
{
    CComPtr<LOGGER::IActiveParticipant> participant;
    ThrowIfFailed(Message()->CreateActiveParticipant(AsBstr(userId), &participant));
    if (requestor != kNone)
        ThrowIfFailed(participant->SetUserIsRequestor(static_cast<unsigned int>(requestor)));
    if (role != kNone)
        ThrowIfFailed(participant->AddRoleIDCode(static_cast<LOGGER::auditActiveParticipantRoleIDCode>(role)));
    ThrowIfFailed(Message()->Append(AsDispatch(participant)));
}

// Reads the stored source settings, so a change made by SetAuditSourceInfo applies from the next
// message on.
void CDcmAuditWrapper::AddSource()
{
    CComPtr<LOGGER::IAuditSource> source;
    ThrowIfFailed(Message()->CreateAuditSource(AsBstr(m_auditSourceId), &source));
    ThrowIfFailed(source->AddAuditSourceTypeCode(m_sourceType));
    ThrowIfFailed(Message()->Append(AsDispatch(source)));
}

// Returns the object before it is part of the message, which lets SecurityAlert and Query add
// details first. The caller must append it; otherwise the object is missing from the saved file
// without an error.
CComPtr<LOGGER::IParticipantObject> CDcmAuditWrapper::AddObject(const CString& id, int type, int role, int idType)
{
    CComPtr<LOGGER::IParticipantObject> object;
    ThrowIfFailed(Message()->CreateParticipantObject(AsBstr(id), &object));
    ThrowIfFailed(object->SetParticipantObjectTypeCode(static_cast<LOGGER::participantObjectTypeCode>(type)));
    ThrowIfFailed(object->SetParticipantObjectTypeCodeRole(static_cast<LOGGER::participantObjectTypeCodeRole>(role)));
    ThrowIfFailed(object->AddParticipantObjectIDTypeCode(static_cast<LOGGER::participantObjectIDTypeCode>(idType)));
    return object;
}

// The complete patient step, append included, for events that need nothing more on the patient.
void CDcmAuditWrapper::AddPatient(const CString& patientId)
{
    const auto patient = AddObject(patientId, LOGGER::PARTICIPANTOBJECT_PERSON, LOGGER::PARTICIPANTOBJECT_ROLE_PATIENT,
                                   LOGGER::PARTICIPANTOBJECT_ID_PATIENT_ID);
    ThrowIfFailed(Message()->Append(AsDispatch(patient)));
}

// Writes two separate objects, first the study and then the patient. Both parameters are strings,
// so the compiler does not notice a swap, and the callers differ: BeginTransferringDICOMInstances
// and DataExport take the study first, the other callers take the patient first.
void CDcmAuditWrapper::AddStudyAndPatient(const CString& studyUid, const CString& patientId)
{
    const auto study = AddObject(studyUid, LOGGER::PARTICIPANTOBJECT_SYSTEM_OBJECT, LOGGER::PARTICIPANTOBJECT_ROLE_REPORT,
                                 LOGGER::PARTICIPANTOBJECT_ID_STUDY_INSTANCE_UID);
    ThrowIfFailed(Message()->Append(AsDispatch(study)));
    AddPatient(patientId);
}

int CDcmAuditWrapper::Finish(LOGGER::sysSeverity severity, LOGGER::sysFacility facility)
{
    // Comes after the parts, so the syslog block stands last in the document, and before Save,
    // which would otherwise write the file without it.
    ThrowIfFailed(Message()->AddSyslogInfo(severity, facility, AsBstr(m_syslogHost), m_syslogPort));
    // The number is used up even if Save fails, so a later message does not ask for it again.
    // After SetSavePath the first message gets 0 and the second 1.
    const int sequence = m_sequence++;
    ThrowIfFailed(Message()->Save(AsBstr(m_saveFolder), static_cast<unsigned int>(sequence)));
    return 1;
}

// The user ID stands for the application itself here: it carries the application role and is
// marked as not being the requestor.
int CDcmAuditWrapper::ApplicationActivity(LOGGER::auditEventOutcome outcome, LOGGER::auditEventTypeCode eventType,
                                          LOGGER::sysSeverity severity, LOGGER::sysFacility facility)
{
    NewMessage();
    AddEvent(outcome, LOGGER::EVENTID_APPLICATION_ACTIVITY, LOGGER::ACTION_EXECUTE, eventType);
    AddParticipant(m_userId, 0, LOGGER::ROLEID_APPLICATION);
    AddSource();
    return Finish(severity, facility);
}

int CDcmAuditWrapper::AuditLogUsed(LOGGER::auditEventOutcome outcome, LOGGER::sysSeverity severity,
                                   LOGGER::sysFacility facility)
{
    NewMessage();
    AddEvent(outcome, LOGGER::EVENTID_AUDIT_LOG_USED, LOGGER::ACTION_READ, kNone);
    AddParticipant(m_userId, 1, kNone);
    AddSource();
    // The log is described as an object named by the ID from SetAuditSourceInfo and typed as a
    // URI. No patient or study belongs to this event.
    const auto log = AddObject(m_auditLogId, LOGGER::PARTICIPANTOBJECT_SYSTEM_OBJECT,
                               LOGGER::PARTICIPANTOBJECT_ROLE_SECURITY_RESOURCE, LOGGER::PARTICIPANTOBJECT_ID_URI);
    ThrowIfFailed(Message()->Append(AsDispatch(log)));
    return Finish(severity, facility);
}

// The user is the source and destinationId the destination. Neither is marked as requestor, so
// that attribute is absent instead of "false".
int CDcmAuditWrapper::BeginTransferringDICOMInstances(LOGGER::auditEventOutcome outcome, CString destinationId,
                                                      CString studyUid, CString patientId, LOGGER::sysSeverity severity,
                                                      LOGGER::sysFacility facility)
{
    NewMessage();
    AddEvent(outcome, LOGGER::EVENTID_BEGIN_TRANSFERRING_DICOM_INSTANCES, LOGGER::ACTION_EXECUTE, kNone);
    AddParticipant(m_userId, kNone, LOGGER::ROLEID_SOURCE);
    AddParticipant(destinationId, kNone, LOGGER::ROLEID_DESTINATION);
    AddSource();
    AddStudyAndPatient(studyUid, patientId);
    return Finish(severity, facility);
}

// The user is written without a role or requestor mark, and the action comes from the caller,
// since an access may read as well as change.
int CDcmAuditWrapper::DICOMInstanceAccessed(LOGGER::auditEventOutcome outcome, LOGGER::auditEventActionCode action,
                                            CString patientId, CString studyUid, LOGGER::sysSeverity severity,
                                            LOGGER::sysFacility facility)
{
    NewMessage();
    AddEvent(outcome, LOGGER::EVENTID_DICOM_INSTANCES_ACCESSED, action, kNone);
    AddParticipant(m_userId, kNone, kNone);
    AddSource();
    AddStudyAndPatient(studyUid, patientId);
    return Finish(severity, facility);
}

// Has the same participants as BeginTransferringDICOMInstances, but the caller chooses the action
// and passes the patient before the study.
int CDcmAuditWrapper::DICOMInstanceTransferred(LOGGER::auditEventOutcome outcome, LOGGER::auditEventActionCode action,
                                               CString destinationId, CString patientId, CString studyUid,
                                               LOGGER::sysSeverity severity, LOGGER::sysFacility facility)
{
    NewMessage();
    AddEvent(outcome, LOGGER::EVENTID_DICOM_INSTANCES_TRANSFERRED, action, kNone);
    AddParticipant(m_userId, kNone, LOGGER::ROLEID_SOURCE);
    AddParticipant(destinationId, kNone, LOGGER::ROLEID_DESTINATION);
    AddSource();
    AddStudyAndPatient(studyUid, patientId);
    return Finish(severity, facility);
}

// The action is fixed to delete, so unlike the access event there is no action parameter.
int CDcmAuditWrapper::DICOMStudyDeleted(LOGGER::auditEventOutcome outcome, CString patientId, CString studyUid,
                                        LOGGER::sysSeverity severity, LOGGER::sysFacility facility)
{
    NewMessage();
    AddEvent(outcome, LOGGER::EVENTID_DICOM_STUDY_DELETED, LOGGER::ACTION_DELETE, kNone);
    AddParticipant(m_userId, kNone, kNone);
    AddSource();
    AddStudyAndPatient(studyUid, patientId);
    return Finish(severity, facility);
}

// An export counts as a read of the data, with the medium as a second participant in the
// destination media role.
int CDcmAuditWrapper::DataExport(LOGGER::auditEventOutcome outcome, CString mediaId, CString studyUid,
                                 CString patientId, LOGGER::sysSeverity severity, LOGGER::sysFacility facility)
{
    NewMessage();
    AddEvent(outcome, LOGGER::EVENTID_EXPORT, LOGGER::ACTION_READ, kNone);
    AddParticipant(m_userId, kNone, LOGGER::ROLEID_SOURCE);
    AddParticipant(mediaId, kNone, LOGGER::ROLEID_DESTINATION_MEDIA);
    AddSource();
    AddStudyAndPatient(studyUid, patientId);
    return Finish(severity, facility);
}

// Mirrors DataExport with the action create. The destination is written first, and the user
// follows in the source media role.
int CDcmAuditWrapper::DataImport(LOGGER::auditEventOutcome outcome, CString destinationId, CString patientId,
                                 CString studyUid, LOGGER::sysSeverity severity, LOGGER::sysFacility facility)
{
    NewMessage();
    AddEvent(outcome, LOGGER::EVENTID_IMPORT, LOGGER::ACTION_CREATE, kNone);
    AddParticipant(destinationId, kNone, LOGGER::ROLEID_DESTINATION);
    AddParticipant(m_userId, kNone, LOGGER::ROLEID_SOURCE_MEDIA);
    AddSource();
    AddStudyAndPatient(studyUid, patientId);
    return Finish(severity, facility);
}

// The event type tells what happened on the network; the node itself is a participant with
// requestor "false" and no role.
int CDcmAuditWrapper::NetworkEntry(LOGGER::auditEventOutcome outcome, LOGGER::auditEventTypeCode eventType,
                                   LOGGER::sysSeverity severity, LOGGER::sysFacility facility)
{
    NewMessage();
    AddEvent(outcome, LOGGER::EVENTID_NETWORK_ENTRY, LOGGER::ACTION_EXECUTE, eventType);
    AddParticipant(m_userId, 0, kNone);
    AddSource();
    return Finish(severity, facility);
}

int CDcmAuditWrapper::OrderRecord(LOGGER::auditEventOutcome outcome, LOGGER::auditEventActionCode action,
                                  CString patientId, LOGGER::sysSeverity severity, LOGGER::sysFacility facility)
{
    return PatientEvent(outcome, LOGGER::EVENTID_ORDER_RECORD, action, patientId, severity, facility);
}

int CDcmAuditWrapper::PatientRecord(LOGGER::auditEventOutcome outcome, LOGGER::auditEventActionCode action,
                                    CString patientId, LOGGER::sysSeverity severity, LOGGER::sysFacility facility)
{
    return PatientEvent(outcome, LOGGER::EVENTID_PATIENT_RECORD, action, patientId, severity, facility);
}

// Common body of OrderRecord and PatientRecord, which differ only in the event ID. A change here
// alters both messages.
int CDcmAuditWrapper::PatientEvent(LOGGER::auditEventOutcome outcome, LOGGER::auditEventID eventId,
                                   LOGGER::auditEventActionCode action, const CString& patientId,
                                   LOGGER::sysSeverity severity, LOGGER::sysFacility facility)
{
    NewMessage();
    AddEvent(outcome, eventId, action, kNone);
    AddParticipant(m_userId, 1, kNone);
    AddSource();
    AddPatient(patientId);
    return Finish(severity, facility);
}

// Goes the way of PatientEvent but names the study too, placed before the patient.
int CDcmAuditWrapper::ProcedureRecord(LOGGER::auditEventOutcome outcome, LOGGER::auditEventActionCode action,
                                      CString patientId, CString studyUid, LOGGER::sysSeverity severity,
                                      LOGGER::sysFacility facility)
{
    NewMessage();
    AddEvent(outcome, LOGGER::EVENTID_PROCEDURE_RECORD, action, kNone);
    AddParticipant(m_userId, 1, kNone);
    AddSource();
    AddStudyAndPatient(studyUid, patientId);
    return Finish(severity, facility);
}

// The user is written as the requestor and otherUserId as the second, non-requesting participant.
// What the alert concerns is left to the caller, who gives the role, the ID type and the ID of the
// object.
int CDcmAuditWrapper::SecurityAlert(LOGGER::auditEventOutcome outcome, LOGGER::auditEventTypeCode eventType,
                                    CString otherUserId, LOGGER::participantObjectTypeCodeRole objectRole,
                                    LOGGER::participantObjectIDTypeCode idType, CString objectId,
                                    CString alertDescription, LOGGER::sysSeverity severity,
                                    LOGGER::sysFacility facility)
{
    NewMessage();
    AddEvent(outcome, LOGGER::EVENTID_SECURITY_ALERT, LOGGER::ACTION_EXECUTE, eventType);
    AddParticipant(m_userId, 1, kNone);
    AddParticipant(otherUserId, 0, kNone);
    AddSource();
    const auto alert = AddObject(objectId, LOGGER::PARTICIPANTOBJECT_SYSTEM_OBJECT, objectRole, idType);
    // Must come before Append is reached with the finished object; the text is stored in Base64,
    // while its label stays readable.
    ThrowIfFailed(alert->AddParticipantObjectDetail(const_cast<BSTR>(L"Alert Description"), AsBstr(alertDescription)));
    ThrowIfFailed(Message()->Append(AsDispatch(alert)));
    return Finish(severity, facility);
}

int CDcmAuditWrapper::UserAuthentication(LOGGER::auditEventOutcome outcome, LOGGER::auditEventTypeCode eventType,
                                         CString networkPointId, LOGGER::networkAccessPointTypeCode networkPointType,
                                         CString otherUserId, LOGGER::sysSeverity severity,
                                         LOGGER::sysFacility facility)
{
    NewMessage();
    AddEvent(outcome, LOGGER::EVENTID_USER_AUTHENTICATION, LOGGER::ACTION_EXECUTE, eventType);
    // Built by hand because AddParticipant has no parameter for a network point. The steps are
    // otherwise the same, including the final Append.
    CComPtr<LOGGER::IActiveParticipant> local;
    ThrowIfFailed(Message()->CreateActiveParticipant(AsBstr(m_userId), &local));
    ThrowIfFailed(local->SetUserIsRequestor(1));
    ThrowIfFailed(local->SetNetworkPoint(AsBstr(networkPointId), networkPointType));
    ThrowIfFailed(Message()->Append(AsDispatch(local)));
    // The second participant has no network point and is marked as not requesting.
    AddParticipant(otherUserId, 0, kNone);
    AddSource();
    return Finish(severity, facility);
}

// The asking user is the requestor and the responder is not. The queried SOP class is the object,
// and it carries the query itself, so no patient or study is listed.
int CDcmAuditWrapper::Query(LOGGER::auditEventOutcome outcome, CString responderId, CString sopClassUid,
                            CString query, CString transferSyntax, LOGGER::sysSeverity severity,
                            LOGGER::sysFacility facility)
{
    NewMessage();
    AddEvent(outcome, LOGGER::EVENTID_QUERY, LOGGER::ACTION_EXECUTE, kNone);
    AddParticipant(m_userId, 1, kNone);
    AddParticipant(responderId, 0, kNone);
    AddSource();
    const auto queried = AddObject(sopClassUid, LOGGER::PARTICIPANTOBJECT_SYSTEM_OBJECT,
                                   LOGGER::PARTICIPANTOBJECT_ROLE_REPORT, LOGGER::PARTICIPANTOBJECT_ID_SOP_CLASS_UID);
    // Query and transfer syntax become two children in this order, both in Base64, so query text
    // with characters special to XML needs no escaping.
    ThrowIfFailed(queried->AddParticipantObjectQuery(AsBstr(query)));
    ThrowIfFailed(queried->AddParticipantObjectDetail(const_cast<BSTR>(L"TransferSyntax"), AsBstr(transferSyntax)));
    ThrowIfFailed(Message()->Append(AsDispatch(queried)));
    return Finish(severity, facility);
}
