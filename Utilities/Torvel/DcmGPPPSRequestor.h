// Sends one General Purpose Performed Procedure Step message on a worker thread: an N-CREATE
// that records a performed step, or an N-SET that completes it with the references of what
// it produced and asks for report verification next. Each request is listed to a log file of
// its own in the user's private log folder before it goes out; the association is released
// after the response and aborted when the request cannot be completed.
#pragma once

#include "Torvel/GPPPSStepRecord.h"

#include "Ambrel/DcmAssocRequestor.h"
#include "Sendrel/ThinThread.h"

#include "base/CString.h"
#include "base/StringList.h"

#include <atomic>
#include <vector>

class CDcmApp;
class CDcmObject;
class CDcmObjectCommon;

class CDcmGPPPSRequestor : public CDcmAssocRequestor, public CThinThread {
public:
    static constexpr const wchar_t* kSOPClassUID = L"1.2.840.10008.5.1.4.32.3";
    static constexpr const wchar_t* kServiceList = L"Worklist_Service_List";
    // How the last request ended.
    enum Outcome { NotRun = 0, Done = 1, Failed = 2, Refused = 3, NotConnected = 4 };

    explicit CDcmGPPPSRequestor(CDcmApp& app);
    ~CDcmGPPPSRequestor() override;

    CDcmApp& GetApp() const { return *GetDcmApp(); }

    // Takes a copy of the fields, the step record and the references, so that the caller may
    // change them at once, then runs the request on a new thread. 0 while one is running.
    int Start() override;
    Outcome GetOutcome() const { return m_outcome; }
    // The log file of the last request; empty when none was written.
    CString GetLogPath() const;

    // The response wait, in seconds.
    void SetResponseTimeout(int seconds) { m_nResponseTimeout = seconds; }

    // Filled by the caller before Start.
    CString m_strCalledAE = L"MELLOCK";
    CString m_strCalledHost;
    int m_nCalledPort = 204;
    const GPPPSStepRecord* m_pStepRecord = nullptr;
    unsigned short m_nCommand = 0;
    const CStringList* m_pReferences = nullptr;
    CString m_strRefSPSClassUID;
    CString m_strRefSPSInstanceUID;
    CString m_strRefSPSTransactionUID;
    CString m_strPPSInstanceUID;
    CString m_strCharacterSet;
    CString m_strPatientName;
    CString m_strPatientID;
    CString m_strPatientBirthDate;
    CString m_strPatientSex;
    CString m_strRetrieveAE;

    // Codes text to items of the tag's sequence; entries of fewer than three parts are skipped.
    static void AddCodeSequence(CDcmObjectCommon& target, unsigned long tag, const CString& codes);
    // The log folder: "logs" in the user's data folder, private to the user.
    static CString LogFolder();

protected:
    void Run() override;

private:
    // The request as it was when Start was called.
    struct Request {
        CString calledAE, calledHost;
        int calledPort = 0;
        GPPPSStepRecord step;
        bool hasStep = false;
        unsigned short command = 0;
        std::vector<CString> references;
        CString spsClass, spsInstance, spsTransaction, ppsInstance;
        CString charset, patientName, patientID, patientBirthDate, patientSex, retrieveAE;
    };

    // The reason a request cannot go out as given; empty when it can.
    CString CheckRequest() const;
    void FillCommon(CDcmObject& message);
    int SendCreate(CDcmObject& message);
    int SendSet(CDcmObject& message);
    // 0 when no reference could be written.
    int FillReferences(CDcmObject& message);
    int LogSendReceive(CDcmObject& message);
    void WriteLog(CDcmObject* message, const CString& note);
    void AppendLog(const CString& line);
    void EndAssociation(bool release);

    Request m_request;
    int m_nResponseTimeout = 60;
    std::atomic<Outcome> m_outcome{NotRun};
    CString m_strLogPath;
};
