// The eight dual interfaces of the audit-message objects and their class and interface
// identifiers. Methods follow the dispatch slots in the order of their dispatch ids.
#pragma once

#include "Nembra/AuditTypes.h"
#include "Nembra/NembraExport.h"

#include "base/Bstr.h"
#include "base/Unknown.h"
#include "xml/XMLDOMDocument.h"

namespace DCMAUDITLOGGERLib {

// Callers find a class by these values, so changing one cuts off whoever uses the old value.
// CAuditObject and the server's class table keep references to them, not copies, which works
// because namespace-scope constants live as long as the library does.
constexpr CLSID CLSID_AuditMessage = {0x0AD76EA1, 0x15EE, 0x4080, {0x98, 0xFF, 0x04, 0xAE, 0x7F, 0x68, 0xA1, 0xAA}};
constexpr CLSID CLSID_AuditEvent = {0x68A95857, 0x0BD5, 0x4B62, {0x93, 0xE5, 0x55, 0xDD, 0x24, 0xD2, 0x56, 0x27}};
constexpr CLSID CLSID_ActiveParticipant = {0xB98A58F1, 0x9C3F, 0x4A7E, {0xA9, 0xD7, 0x04, 0x34, 0x70, 0x1B, 0x75, 0x7D}};
constexpr CLSID CLSID_AuditSource = {0x8549065A, 0xCD65, 0x4DFB, {0xB7, 0x1D, 0x2D, 0xB4, 0x79, 0x64, 0x90, 0xFB}};
constexpr CLSID CLSID_ParticipantObject = {0x8630E380, 0x603D, 0x413E, {0x8D, 0xCD, 0xAA, 0x11, 0xFF, 0x47, 0x1E, 0x98}};
constexpr CLSID CLSID_ParticipantObjectDescription = {
    0xC25252EC, 0xD9D1, 0x4F2D, {0x8C, 0x5B, 0xD1, 0x3A, 0x30, 0x6C, 0xBF, 0x8C}};
constexpr CLSID CLSID_SOPClass = {0x1135249D, 0xCA6D, 0x4D3B, {0x9B, 0x0C, 0xC1, 0x12, 0x9D, 0x31, 0x58, 0x05}};
constexpr CLSID CLSID_SyslogObject = {0x886F2A66, 0x33BF, 0x477C, {0xB4, 0xDF, 0x4A, 0x21, 0x2A, 0x69, 0x3C, 0x08}};

// QueryInterface of an audit object answers to its one identifier from this group, besides
// IUnknown, IDispatch and ISupportErrorInfo. CAuditMessage::Append also passes these to find out
// what kind of part it was given, so each interface needs a distinct value.
constexpr IID IID_IAuditMessage = {0x68ECDA94, 0x3C91, 0x48D1, {0xBC, 0x31, 0xBA, 0x1E, 0xDB, 0x23, 0x0A, 0x9B}};
constexpr IID IID_IAuditEvent = {0x214B4CC7, 0xFA63, 0x4739, {0xBB, 0x36, 0x99, 0x44, 0xDA, 0x25, 0x83, 0x63}};
constexpr IID IID_IActiveParticipant = {0xE8A2EEAD, 0xDAB7, 0x42CC, {0xBE, 0x8E, 0x05, 0x3B, 0x25, 0xC9, 0x48, 0xFD}};
constexpr IID IID_IAuditSource = {0x8C611241, 0x5530, 0x4E27, {0x85, 0xB3, 0x5D, 0x99, 0x5B, 0x3E, 0x67, 0x93}};
constexpr IID IID_IParticipantObject = {0x28D51A4E, 0x7B8B, 0x4822, {0x80, 0x00, 0xAB, 0xFA, 0x36, 0xE7, 0x44, 0x6E}};
constexpr IID IID_IParticipantObjectDescription = {
    0xE9B9CE86, 0x9B65, 0x47F7, {0xA7, 0x86, 0x79, 0xD9, 0x3E, 0xB8, 0x59, 0xD4}};
constexpr IID IID_ISOPClass = {0x0F51D3D5, 0xBCD6, 0x479F, {0x9C, 0xE3, 0x35, 0xF5, 0x1B, 0xE2, 0xBA, 0xA8}};
constexpr IID IID_ISyslogObject = {0x61B9138E, 0x7240, 0x4367, {0x97, 0xF1, 0x40, 0xF4, 0x50, 0xCE, 0x0C, 0x5E}};

// Create takes the parent node and makes the element that the later calls fill in. An object
// obtained from IAuditMessage::CreateAuditEvent has already had Create called on it; one made
// directly by class identifier has not. In all these interfaces the declaration order fixes the
// virtual table, so inserting or moving a method breaks callers compiled against the old order.
class IAuditEvent : public IDispatch {
public:
    virtual HRESULT Create(const IXMLDOMNodePtr& pAuditMessage, auditEventOutcome nOutcome) = 0;
    virtual HRESULT GetAuditField(IXMLDOMNodePtr* pAuditField) = 0;
    virtual HRESULT AddEventID(auditEventID nEventID) = 0;
    virtual HRESULT AddEventTypeCode(auditEventTypeCode nEventTypeCode) = 0;
    // The value is a position in the list C, R, U, D, E, so 0 stands for C and 4 for E.
    virtual HRESULT SetEventActionCode(auditEventActionCode nActionCode) = 0;
};

// IAuditMessage::CreateActiveParticipant hands this object out with S_OK even when its Create
// failed, so that result alone does not prove that the element was made.
class IActiveParticipant : public IDispatch {
public:
    virtual HRESULT Create(const IXMLDOMNodePtr& pAuditMessage, BSTR bstrUserID) = 0;
    virtual HRESULT GetAuditField(IXMLDOMNodePtr* pAuditField) = 0;
    virtual HRESULT AddRoleIDCode(auditActiveParticipantRoleIDCode nRoleIDCode) = 0;
    virtual HRESULT SetAlternativeUserID(BSTR bstrAlternativeUserID) = 0;
    virtual HRESULT SetUserName(BSTR bstrUserName) = 0;
    virtual HRESULT SetUserIsRequestor(unsigned int nUserIsRequestor) = 0;
    // Takes the identifier and its type code together, so a caller cannot pass one without the
    // other.
    virtual HRESULT SetNetworkPoint(BSTR bstrNetworkPointID, networkAccessPointTypeCode nNetworkAccessPointTypeCode) = 0;
};

// Follows the same pattern as the event: Create with the message's node first, then the calls that
// add to the element.
class IAuditSource : public IDispatch {
public:
    virtual HRESULT Create(const IXMLDOMNodePtr& pAuditMessage, BSTR bstrAuditSourceID) = 0;
    virtual HRESULT GetAuditField(IXMLDOMNodePtr* pAuditField) = 0;
    virtual HRESULT AddAuditSourceTypeCode(auditSourceTypeCode nSourceTypeCode) = 0;
    virtual HRESULT SetAuditEnterpriseSiteID(BSTR bstrAuditEnterpriseSiteID) = 0;
};

// Its parent is a description, not the message. The Create parameters give the nesting: message,
// participant object, description, SOP class.
class ISOPClass : public IDispatch {
public:
    virtual HRESULT Create(const IXMLDOMNodePtr& pParticipantObjectDescription, unsigned int nNumberOfInstances) = 0;
    virtual HRESULT GetAuditField(IXMLDOMNodePtr* pAuditField) = 0;
    virtual HRESULT AddInstance(BSTR bstrUID) = 0;
};

class IParticipantObjectDescription : public IDispatch {
public:
    virtual HRESULT Create(const IXMLDOMNodePtr& pParticipantObject) = 0;
    virtual HRESULT GetAuditField(IXMLDOMNodePtr* pAuditField) = 0;
    virtual HRESULT AddMPPS(BSTR bstrUID) = 0;
    virtual HRESULT AddAccession(BSTR bstrNumber) = 0;
    // The caller passes only the instance count; the description supplies the parent, and the new
    // object comes back through the out pointer.
    virtual HRESULT CreateSOPClass(unsigned int nNumberOfInstances, ISOPClass** pSOPClass) = 0;
    virtual HRESULT Append(IDispatch* pAuditObject) = 0;
};

class IParticipantObject : public IDispatch {
public:
    virtual HRESULT Create(const IXMLDOMNodePtr& pAuditMessage, BSTR bstrParticipantObejctID) = 0;
    virtual HRESULT GetAuditField(IXMLDOMNodePtr* pAuditField) = 0;
    virtual HRESULT SetParticipantObjectTypeCode(participantObjectTypeCode nParticipantObjectTypeCode) = 0;
    virtual HRESULT SetParticipantObjectTypeCodeRole(participantObjectTypeCodeRole nParticipantObjectTypeCodeRole) = 0;
    virtual HRESULT SetParticipantObjectDataLifeCycle(participantObjectDataLifeCycle nParticipantObjectDataLifeCycle) = 0;
    virtual HRESULT SetParticipantObjectSensitivity(BSTR bstrParticipantObjectSensitivity) = 0;
    virtual HRESULT AddParticipantObjectIDTypeCode(participantObjectIDTypeCode nTypeCode) = 0;
    virtual HRESULT AddParticipantObjectDetail(BSTR bstrType, BSTR bstrValue) = 0;
    virtual HRESULT AddParticipantObjectName(BSTR bstrParticipantObjectName) = 0;
    virtual HRESULT AddParticipantObjectQuery(BSTR bstrParticipantObjectQuery) = 0;
    virtual HRESULT CreateParticipantObjectDescription(IParticipantObjectDescription** pDescription) = 0;
    // Takes a plain IDispatch, so the compiler accepts any audit object here and its kind can only
    // be checked at run time.
    virtual HRESULT Append(IDispatch* pAuditObject) = 0;
};

// CAuditMessage does not use this interface: its Append does not ask for it, and AddSyslogInfo
// writes an element of its own directly.
class ISyslogObject : public IDispatch {
public:
    virtual HRESULT Create(const IXMLDOMNodePtr& pAuditMessage, sysSeverity nSeverity, sysFacility nFacility,
                           BSTR bstrHostName) = 0;
    virtual HRESULT GetAuditField(IXMLDOMNodePtr* pAuditField) = 0;
};

// The usual order is to create the parts, fill them in, Append each one and then call
// GetAuditMessageXML or Save. A part returned by a Create method carries one reference, which the
// caller must release.
class IAuditMessage : public IDispatch {
public:
    virtual HRESULT CreateAuditEvent(auditEventOutcome nOutcomeIndicator, IAuditEvent** pAuditEvent) = 0;
    virtual HRESULT CreateActiveParticipant(BSTR bstrUserID, IActiveParticipant** pActiveParticipant) = 0;
    virtual HRESULT CreateAuditSource(BSTR bstrAuditSourceID, IAuditSource** pAuditSource) = 0;
    virtual HRESULT CreateParticipantObject(BSTR bstrParticipantObjectID, IParticipantObject** pParticipantObject) = 0;
    // Can return S_FALSE, which the FAILED macro does not treat as an error; test for S_OK to know
    // that the part was taken.
    virtual HRESULT Append(IDispatch* pAuditObject) = 0;
    virtual HRESULT GetAuditMessageXML(IXMLDOMDocumentPtr* pAuditLog) = 0;
    // nSequence is the first number tried in the file name, not necessarily the one used, because
    // names already taken are skipped.
    virtual HRESULT Save(BSTR bstrFilePath, unsigned int nSequence) = 0;
    // Records the values in the message only; nothing is sent to the host or port.
    virtual HRESULT AddSyslogInfo(sysSeverity nSeverity, sysFacility nFacility, BSTR bstrHostName, int nPort) = 0;
};

} // namespace DCMAUDITLOGGERLib

// The server's entry points: class objects by class identifier, and what COM's registration
// and unloading ask of an in-process server.
extern "C" {
// A null object pointer gives E_POINTER and an unlisted class gives CLASS_E_CLASSNOTAVAILABLE. On
// success the caller owns one reference to the class object.
NEMBRA_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object);
// Answers S_FALSE while any audit object is alive or any server lock is held.
NEMBRA_EXPORT HRESULT DllCanUnloadNow();
NEMBRA_EXPORT HRESULT DllRegisterServer();
NEMBRA_EXPORT HRESULT DllUnregisterServer();
}

// Creates an audit object through its class object, as CoCreateInstance would.
NEMBRA_EXPORT HRESULT NembraCreateInstance(REFCLSID clsid, REFIID iid, void** object);
// The last XML error text of any audit object.
NEMBRA_EXPORT CString NembraLastXmlError();
