// One call per DICOM audit event: each builds a whole audit message with the audit objects
// and saves it as one XML file in the save folder. Failures raise _com_error.
#pragma once

#include "Sendrel/SendrelExport.h"

#include "Nembra/AuditTypes.h"

#include "base/ComPtr.h"
#include "base/CString.h"

namespace LOGGER = DCMAUDITLOGGERLib;

namespace DCMAUDITLOGGERLib {
// Forward declarations are enough here because the header only names these interfaces in pointers
// and CComPtr. Releasing a CComPtr needs the full interface, so the constructor, destructor and
// copy members below are declared without bodies; an inline or implicit one would force includers
// to have the complete IAuditMessage.
class IAuditMessage;
class IAuditEvent;
class IParticipantObject;
} // namespace DCMAUDITLOGGERLib

class SENDREL_EXPORT CDcmAuditWrapper {
public:
    CDcmAuditWrapper();
    virtual ~CDcmAuditWrapper();
    CDcmAuditWrapper(const CDcmAuditWrapper&);
    CDcmAuditWrapper& operator=(const CDcmAuditWrapper&);

    // Settings live in the object and go into events raised afterwards. An event call has built
    // and saved its message by the time it returns, so a setter called later doesn't change it.
    void SetUserID(CString userId);
    void SetAuditSourceInfo(CString auditSourceId, LOGGER::auditSourceTypeCode typeCode, CString auditLogId);
    void SetSavePath(CString folder);
    void SetSyslogInfo(CString host, int port);

    // The event methods share a frame: outcome comes first, and severity and facility come last,
    // the same pair that Finish takes.
    int ApplicationActivity(LOGGER::auditEventOutcome outcome, LOGGER::auditEventTypeCode eventType,
                            LOGGER::sysSeverity severity, LOGGER::sysFacility facility);
    int AuditLogUsed(LOGGER::auditEventOutcome outcome, LOGGER::sysSeverity severity, LOGGER::sysFacility facility);
    // Check the order of the ID arguments at each call. This method and DataExport take the study
    // UID before the patient ID, while DICOMInstanceTransferred and DataImport take the patient ID
    // first. They are plain CStrings, so a swapped pair compiles and puts the wrong value in the
    // record.
    int BeginTransferringDICOMInstances(LOGGER::auditEventOutcome outcome, CString destinationId, CString studyUid,
                                        CString patientId, LOGGER::sysSeverity severity, LOGGER::sysFacility facility);
    // An action parameter appears only on events where the caller chooses the action; methods such
    // as DICOMStudyDeleted and DataExport leave the caller no such choice.
    int DICOMInstanceAccessed(LOGGER::auditEventOutcome outcome, LOGGER::auditEventActionCode action, CString patientId,
                              CString studyUid, LOGGER::sysSeverity severity, LOGGER::sysFacility facility);
    int DICOMInstanceTransferred(LOGGER::auditEventOutcome outcome, LOGGER::auditEventActionCode action,
                                 CString destinationId, CString patientId, CString studyUid,
                                 LOGGER::sysSeverity severity, LOGGER::sysFacility facility);
    int DICOMStudyDeleted(LOGGER::auditEventOutcome outcome, CString patientId, CString studyUid,
                          LOGGER::sysSeverity severity, LOGGER::sysFacility facility);
    int DataExport(LOGGER::auditEventOutcome outcome, CString mediaId, CString studyUid, CString patientId,
                   LOGGER::sysSeverity severity, LOGGER::sysFacility facility);
    int DataImport(LOGGER::auditEventOutcome outcome, CString destinationId, CString patientId, CString studyUid,
                   LOGGER::sysSeverity severity, LOGGER::sysFacility facility);
    int NetworkEntry(LOGGER::auditEventOutcome outcome, LOGGER::auditEventTypeCode eventType,
                     LOGGER::sysSeverity severity, LOGGER::sysFacility facility);
    int OrderRecord(LOGGER::auditEventOutcome outcome, LOGGER::auditEventActionCode action, CString patientId,
                    LOGGER::sysSeverity severity, LOGGER::sysFacility facility);
    int PatientRecord(LOGGER::auditEventOutcome outcome, LOGGER::auditEventActionCode action, CString patientId,
                      LOGGER::sysSeverity severity, LOGGER::sysFacility facility);
    // Takes a study as well as a patient, so it doesn't fit PatientEvent, which has room for the
    // patient only.
    int ProcedureRecord(LOGGER::auditEventOutcome outcome, LOGGER::auditEventActionCode action, CString patientId,
                        CString studyUid, LOGGER::sysSeverity severity, LOGGER::sysFacility facility);
    int SecurityAlert(LOGGER::auditEventOutcome outcome, LOGGER::auditEventTypeCode eventType, CString otherUserId,
                      LOGGER::participantObjectTypeCodeRole objectRole, LOGGER::participantObjectIDTypeCode idType,
                      CString objectId, CString alertDescription, LOGGER::sysSeverity severity,
                      LOGGER::sysFacility facility);
    // networkPointType says how networkPointId is to be read, so the two must be chosen together.
    int UserAuthentication(LOGGER::auditEventOutcome outcome, LOGGER::auditEventTypeCode eventType,
                           CString networkPointId, LOGGER::networkAccessPointTypeCode networkPointType,
                           CString otherUserId, LOGGER::sysSeverity severity, LOGGER::sysFacility facility);
    // The responder's ID, the queried SOP class UID, the query, and its transfer syntax UID.
    int Query(LOGGER::auditEventOutcome outcome, CString responderId, CString sopClassUid, CString query,
              CString transferSyntax, LOGGER::sysSeverity severity, LOGGER::sysFacility facility);

private:
    // Stands for an absent code. AddEvent, AddParticipant and AddObject take codes as int rather
    // than as enums, so this value can be passed without a cast; AuditLogUsed, for example, gets
    // neither an action nor an event type from its caller.
    static constexpr int kNone = -1;

    // The helpers neither take nor return the message; m_message carries it from one to the next.
    // An object therefore builds one message at a time, and an event call must not overlap another
    // on the same object.
    void NewMessage();
    void AddEvent(LOGGER::auditEventOutcome outcome, LOGGER::auditEventID eventId, int action, int eventType);
    void AddParticipant(const CString& userId, int requestor, int role);
    void AddSource();
    // A participant object with its type, role and ID type, appended; returned for details.
    CComPtr<LOGGER::IParticipantObject> AddObject(const CString& id, int type, int role, int idType);
    void AddPatient(const CString& patientId);
    // Study first, then patient: the reverse of public methods such as DICOMInstanceAccessed, so
    // arguments passed through have to be reordered.
    void AddStudyAndPatient(const CString& studyUid, const CString& patientId);
    // The order and patient record events: one requesting participant and the patient.
    int PatientEvent(LOGGER::auditEventOutcome outcome, LOGGER::auditEventID eventId,
                     LOGGER::auditEventActionCode action, const CString& patientId, LOGGER::sysSeverity severity,
                     LOGGER::sysFacility facility);
    int Finish(LOGGER::sysSeverity severity, LOGGER::sysFacility facility);
    // A bare pointer, unlike the CComPtr from AddObject, so nothing is released automatically for
    // the caller.
    LOGGER::IAuditMessage* Message() const;

    CString m_saveFolder;
    CString m_userId;
    CString m_auditSourceId;
    CString m_auditLogId;
    CString m_syslogHost;
    int m_syslogPort = 0;
    int m_sequence = 0;
    LOGGER::auditSourceTypeCode m_sourceType = LOGGER::AUDITSOURCE_APPLICATION_SERVER_PROCESS;
    CComPtr<LOGGER::IAuditMessage> m_message;
};
