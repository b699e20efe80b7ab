/*
 * Start snapshots the caller's fields into m_request; Run and its helpers then read that copy on
 * the worker thread, so it needs no lock. Run checks the copy, connects, fills a message for the
 * command and hands it to LogSendReceive, which lists it, sends it and waits for the status.
 * Results travel back as 1 for done, 0 for a failure status or nothing to send, and -1 for a
 * failed send or no response; Run turns them into an outcome and into a release or an abort. The
 * log path is shared between threads under one mutex.
 */
#include "Torvel/DcmGPPPSRequestor.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmItem.h"
#include "Ambrel/DcmObject.h"

#include "base/CodePage.h"
#include "base/PrivateFolder.h"
#include "base/DebugOutput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <memory>
#include <mutex>

namespace gppps_requestor {

// The owner alone reads and writes the request file.
constexpr mode_t kOwnerReadWrite = 0600;

// CheckRequest lets no other command through, and Run relies on that when it treats whatever is
// not N-CREATE as N-SET.
constexpr unsigned short kNCreate = 0x0140;
constexpr unsigned short kNSet = 0x0120;
constexpr int kMaxCodesText = 255;
constexpr int kMaxCodeEntries = 256;
constexpr int kMaxReferenceText = 199;
const wchar_t* const kWithheld = L"(withheld)";

// One mutex serves all requestors in the process and guards m_strLogPath, which the worker writes
// while another thread may call GetLogPath. It is not recursive, so code holding it must not call
// GetLogPath or AppendLog.
std::mutex& LogMutex()
{
    static std::mutex mutex;
    return mutex;
}

// The parts of a text split at the separator, empty parts kept.
std::vector<CString> SplitText(const CString& text, wchar_t separator)
{
    // A text with n separators gives n + 1 parts: "a||b" split at "|" gives "a", "" and "b", and
    // an empty text gives one empty part.
    std::vector<CString> parts;
    int start = 0;
    for (;;) {
        const int at = text.Find(separator, start);
        if (at < 0) {
            parts.push_back(text.Mid(start));
            return parts;
        }
        parts.push_back(text.Mid(start, at - start));
        start = at + 1;
    }
}

// Study, series and instance of a reference; a text of fewer parts counts as three empty ones.
struct Reference {
    CString study, series, instance;
};

// "1.2:1.3:1.4" fills all three fields and "::1.5" the instance alone; parts after the third are
// dropped.
Reference ReadReference(const CString& text)
{
    const std::vector<CString> parts = SplitText(text, L':');
    if (parts.size() < 3)
        return {};
    return {parts[0], parts[1], parts[2]};
}

// Tests the form alone, 14 characters from 0 to 9, and not whether the month or hour is in range.
// An empty text fails, so CheckRequest tests for that first.
bool IsDateTime(const CString& text)
{
    if (text.GetLength() != 14)
        return false;
    for (int i = 0; i < 14; ++i)
        if (text[i] < L'0' || text[i] > L'9')
            return false;
    return true;
}

// Success and the warning statuses count as done.
bool IsDoneStatus(unsigned short status)
{
    // The mask takes in the whole 0xB000 to 0xBFFF range: 0xB007 & 0xF000 is 0xB000, hence done,
    // while 0x0110 matches nothing here and counts as failed.
    return status == 0x0000 || status == 0x0001 || status == 0x0107 || status == 0x0116 || (status & 0xF000) == 0xB000;
}

CString Hex(unsigned short status)
{
    CString text;
    text.Format(L"0x%04X", status);
    return text;
}

// A file only the user may read, made fresh: the name is unique to this request.
CString CreateLogFile(const CString& folder)
{
    // Shared by all threads of the process, so two requests within the same second still get
    // different names; the process ID keeps them apart from those of another running instance.
    static std::atomic<unsigned> serial{0};
    wchar_t stamp[32] = {};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) != nullptr)
        std::wcsftime(stamp, 32, L"%Y%m%d%H%M%S", &local);
    // O_EXCL makes open fail on a name already taken, and each retry draws a new serial. The file
    // is left empty and closed, since the later writers go by its path. After 100 failures the
    // empty path tells WriteLog to do without a file.
    for (int attempt = 0; attempt < 100; ++attempt) {
        CString path;
        path.Format(L"%sGPPPS-RQ-%s-%d-%u.txt", folder.GetString(), stamp, static_cast<int>(::getpid()),
                    serial.fetch_add(1));
        const std::string narrow = base::ToNarrow(path.GetString(), CP_UTF8);
        const int fd = ::open(narrow.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              gppps_requestor::kOwnerReadWrite);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
    }
    return CString();
}

} // namespace gppps_requestor

CDcmGPPPSRequestor::CDcmGPPPSRequestor(CDcmApp& app) : CDcmAssocRequestor(&app), m_strCalledHost(L"localhost") {}

// The worker uses this object's members, so it has to be joined here, before they are destroyed.
CDcmGPPPSRequestor::~CDcmGPPPSRequestor()
{
    if (IsRunning())
        StopThread(THIN_THREAD_NO_LIMIT);
    JoinThread();
}

CString CDcmGPPPSRequestor::LogFolder()
{
    const CString data = UserDataFolder();
    if (data.IsEmpty())
        return CString();
    const CString folder = data + L"logs";
    // CreateLogFile appends the file name directly, so the slash at the end is needed. An empty
    // result means no log, which does not stop the request.
    return EnsurePrivateFolder(folder) ? folder + L"/" : CString();
}

CString CDcmGPPPSRequestor::GetLogPath() const
{
    std::lock_guard<std::mutex> hold(gppps_requestor::LogMutex());
    return m_strLogPath;
}

int CDcmGPPPSRequestor::Start()
{
    if (IsRunning())
        return 0;
    // The previous body has returned; its thread is gone once joined, so the copy is ours.
    JoinThread();
    Request r;
    r.calledAE = m_strCalledAE;
    r.calledHost = m_strCalledHost;
    r.calledPort = m_nCalledPort;
    // A null step pointer is not an error yet: hasStep stays false and CheckRequest refuses the
    // request on the worker.
    r.hasStep = m_pStepRecord != nullptr;
    if (m_pStepRecord)
        r.step = *m_pStepRecord;
    r.command = m_nCommand;
    if (m_pReferences)
        for (POSITION p = m_pReferences->GetHeadPosition(); p != nullptr;)
            r.references.push_back(m_pReferences->GetNext(p));
    r.spsClass = m_strRefSPSClassUID;
    r.spsInstance = m_strRefSPSInstanceUID;
    r.spsTransaction = m_strRefSPSTransactionUID;
    r.ppsInstance = m_strPPSInstanceUID;
    r.charset = m_strCharacterSet;
    r.patientName = m_strPatientName;
    r.patientID = m_strPatientID;
    r.patientBirthDate = m_strPatientBirthDate;
    r.patientSex = m_strPatientSex;
    r.retrieveAE = m_strRetrieveAE;
    m_request = std::move(r);
    // Reset before the thread starts, so that GetOutcome cannot return the previous request's
    // result for this one.
    m_outcome = NotRun;
    {
        std::lock_guard<std::mutex> hold(gppps_requestor::LogMutex());
        m_strLogPath.Empty();
    }
    return CThinThread::Start();
}

// Called from Run, after Start has returned, so a bad request shows as the outcome Refused and not
// in Start's return value. The first problem found is the one reported.
CString CDcmGPPPSRequestor::CheckRequest() const
{
    using namespace gppps_requestor;
    const Request& r = m_request;
    if (!r.hasStep)
        return L"no step record";
    if (r.command != kNCreate && r.command != kNSet)
        return L"unknown command " + Hex(r.command);
    // An empty date-time is sent empty; any other text than 14 digits would be cut wrongly.
    if (r.command == kNCreate && !r.step.startDateTime.IsEmpty() && !IsDateTime(r.step.startDateTime))
        return L"start date-time is not 14 digits";
    if (!r.step.endDateTime.IsEmpty() && !IsDateTime(r.step.endDateTime))
        return L"end date-time is not 14 digits";
    // SendSet writes none of these codes, so their limits are tested for N-CREATE alone.
    const CString* codes[] = {&r.step.humanPerformerCodes,        &r.step.stationNameCodes,
                              &r.step.stationClassCodes,          &r.step.stationGeographicLocationCodes,
                              &r.step.processingApplicationCodes, &r.step.performedWorkitemCodes};
    if (r.command == kNCreate)
        for (const CString* text : codes)
            if (text->GetLength() > kMaxCodesText || static_cast<int>(SplitText(*text, L'|').size()) > kMaxCodeEntries)
                return L"codes text longer than 255 characters or 256 entries";
    if (r.command == kNSet) {
        if (r.references.empty())
            return L"no references";
        for (const CString& text : r.references)
            if (text.GetLength() > kMaxReferenceText)
                return L"reference longer than 199 characters";
        // Later references may leave out the study or series and then join the one already open.
        // The first has nothing to join, so it must name all three; FillReferences depends on this
        // when it dereferences study.
        const Reference first = ReadReference(r.references.front());
        if (first.study.IsEmpty() || first.series.IsEmpty() || first.instance.IsEmpty())
            return L"the first reference does not name study, series and instance";
    }
    return CString();
}

void CDcmGPPPSRequestor::Run()
{
    // GetOutcome reads Failed from here until a later step replaces it, so the value is final only
    // once the thread has ended.
    m_outcome = Failed;
    const CString problem = CheckRequest();
    if (!problem.IsEmpty()) {
        // Without a message the log file holds this reason alone.
        WriteLog(nullptr, L"refused, nothing sent: " + problem);
        m_outcome = Refused;
        return;
    }
    if (Connect(m_request.calledAE, m_request.calledHost, m_request.calledPort, kServiceList, nullptr) != DCM_SUCCESS) {
        OutputDebugStringW(L"GP-PPS request: no association\n");
        m_outcome = NotConnected;
        return;
    }
    CString service;
    CDcmObject::GetServiceName(kSOPClassUID, service);
    CDcmObject message;
    message.Create();
    message.SetServiceCommand(service, m_request.command);
    const int result = m_request.command == gppps_requestor::kNCreate ? SendCreate(message) : SendSet(message);
    // After a successful send LogSendReceive has closed the message already; this call serves a
    // failed send and an N-SET that stopped before sending.
    message.Close();
    // A response came (1 or 0): release; no response or a failed send (-1): abort.
    EndAssociation(result >= 0);
    m_outcome = result == 1 ? Done : Failed;
}

// An association ID of 0 means there is nothing to end. After an abort the ID is set to 0 here.
void CDcmGPPPSRequestor::EndAssociation(bool release)
{
    if (GetId() == 0)
        return;
    if (release)
        Close();
    else {
        Abort();
        m_nAssocId = 0;
    }
}

void CDcmGPPPSRequestor::FillCommon(CDcmObject& message)
{
    const Request& r = m_request;
    // The commands name the performed step in different elements: N-CREATE as the affected
    // instance (0000,1000), N-SET as the requested one (0000,1001). The reference to the scheduled
    // step goes out with N-CREATE only, the next workitem code with N-SET only.
    if (r.command == gppps_requestor::kNCreate) {
        message.SetValue(0x00001000, r.ppsInstance);
        CDcmItem item;
        if (message.CreateItem(0x00404016, CString(), &item) == DCM_SUCCESS) {
            item.SetValue(0x00081150, r.spsClass);
            item.SetValue(0x00081155, r.spsInstance);
            item.SetValue(0x00404023, r.spsTransaction);
        }
    } else {
        message.SetValue(0x00001001, r.ppsInstance);
        message.SetCode(0x00404031, L"110007", L"DCM", CString(), L"Report Verification");
    }
    message.SetValue(0x00080005, r.charset);
    // WriteLog masks patient fields by tag, so another identifying field added here needs its tag
    // in the hidden list there.
    message.SetValue(0x00100010, r.patientName);
    message.SetValue(0x00100020, r.patientID);
    message.SetValue(0x00100030, r.patientBirthDate);
    message.SetValue(0x00100040, r.patientSex);
}

// "A1:X:Room|B2" adds one item, with value A1, scheme X and meaning Room; B2 has one part and is
// passed over. Parts after the third are dropped, so a meaning cannot contain a colon.
void CDcmGPPPSRequestor::AddCodeSequence(CDcmObjectCommon& target, unsigned long tag, const CString& codes)
{
    if (codes.IsEmpty())
        return;
    for (const CString& entry : gppps_requestor::SplitText(codes, L'|')) {
        const std::vector<CString> parts = gppps_requestor::SplitText(entry, L':');
        if (parts.size() < 3)
            continue;
        target.SetNextCode(tag, parts[0], parts[1], CString(), parts[2]);
    }
}

int CDcmGPPPSRequestor::SendCreate(CDcmObject& message)
{
    const GPPPSStepRecord& s = m_request.step;
    FillCommon(message);
    message.SetValue(0x00000002, CString(kSOPClassUID));
    // The performer codes lie one level deeper than the other codes: in a sequence inside this
    // item, not in the message itself.
    CDcmItem performer;
    if (message.CreateItem(0x00404035, CString(), &performer) == DCM_SUCCESS)
        AddCodeSequence(performer, 0x00404009, s.humanPerformerCodes);
    message.SetValue(0x00400253, s.performedProcedureStepID);
    AddCodeSequence(message, 0x00404028, s.stationNameCodes);
    AddCodeSequence(message, 0x00404029, s.stationClassCodes);
    AddCodeSequence(message, 0x00404030, s.stationGeographicLocationCodes);
    AddCodeSequence(message, 0x00404007, s.processingApplicationCodes);
    // Date and time are separate elements: YYYYMMDDHHMMSS splits into YYYYMMDD and HHMMSS.
    // CheckRequest has made sure of 14 digits or none, and an empty text gives two empty values.
    message.SetValue(0x00400244, s.startDateTime.Left(8));
    message.SetValue(0x00400245, s.startDateTime.Mid(8));
    message.SetValue(0x00404002, s.status);
    message.SetValue(0x00400254, s.description);
    message.SetValue(0x00400280, s.comments);
    AddCodeSequence(message, 0x00404019, s.performedWorkitemCodes);
    message.SetValue(0x00400250, s.endDateTime.Left(8));
    message.SetValue(0x00400251, s.endDateTime.Mid(8));
    return LogSendReceive(message);
}

// Builds a tree of studies, series and instances from the flat list, keeping the study and series
// last opened. "1.2:1.3:1.4", "::1.5", ":1.6:1.7" give study 1.2 with series 1.3 holding 1.4 and
// 1.5, and series 1.6 holding 1.7; written is then 3. The order of the list therefore matters.
int CDcmGPPPSRequestor::FillReferences(CDcmObject& message)
{
    using gppps_requestor::Reference;
    const CString& sopClass = m_request.step.referencedSOPClassUID;
    // Items stay alive until the message has gone out.
    std::vector<std::unique_ptr<CDcmItem>> items;
    CDcmItem* study = nullptr;
    CDcmItem* series = nullptr;
    int written = 0;
    auto newItem = [&](CDcmObjectCommon& parent, unsigned long tag, bool next) -> CDcmItem* {
        // Each item is allocated on its own, so study and series keep pointing at valid items when
        // the vector grows.
        items.push_back(std::make_unique<CDcmItem>());
        const DCMRESULT made = next ? parent.CreateNextItem(tag, CString(), items.back().get())
                                    : parent.CreateItem(tag, CString(), items.back().get());
        return made == DCM_SUCCESS ? items.back().get() : nullptr;
    };
    // Opens a series under the current study, which must be set, and writes its first instance.
    // The chain stops at the first write that fails.
    auto startSeries = [&](const Reference& ref, bool next) -> bool {
        series = newItem(*study, 0x00081115, next);
        return series && series->SetValue(0x0020000E, ref.series) == DCM_SUCCESS &&
               series->SetValue(0x00080054, m_request.retrieveAE) == DCM_SUCCESS &&
               series->SetRefSOP(0x00081199, sopClass, ref.instance) == DCM_SUCCESS;
    };
    for (const CString& text : m_request.references) {
        const Reference ref = gppps_requestor::ReadReference(text);
        bool ok = true;
        if (!ref.study.IsEmpty()) {
            // A further study starts an Output Information item of its own.
            if (ref.series.IsEmpty() || ref.instance.IsEmpty()) {
                OutputDebugStringW(L"GP-PPS request: a reference without series or instance is left out\n");
                continue;
            }
            // The argument is evaluated before study is assigned, so the first study uses
            // CreateItem and later ones CreateNextItem. Its first series passes false for the same
            // reason.
            study = newItem(message, 0x00404033, study != nullptr);
            ok = study && study->SetValue(0x0020000D, ref.study) == DCM_SUCCESS && startSeries(ref, false);
        } else if (ref.instance.IsEmpty()) {
            OutputDebugStringW(L"GP-PPS request: a reference without instance is left out\n");
            continue;
        } else if (ref.series.IsEmpty()) {
            ok = series && series->SetNextRefSOP(0x00081199, sopClass, ref.instance) == DCM_SUCCESS;
        } else {
            ok = startSeries(ref, true);
        }
        if (!ok)
            break;
        ++written;
    }
    return written;
}

int CDcmGPPPSRequestor::SendSet(CDcmObject& message)
{
    const GPPPSStepRecord& s = m_request.step;
    FillCommon(message);
    message.SetValue(0x00000003, CString(kSOPClassUID));
    // Nothing is sent in this case; Run releases the association and reports Failed.
    if (FillReferences(message) == 0)
        return 0;
    message.SetValue(0x00404002, s.status);
    message.SetValue(0x00400254, s.description);
    message.SetValue(0x00400280, s.comments);
    message.SetValue(0x00400250, s.endDateTime.Left(8));
    message.SetValue(0x00400251, s.endDateTime.Mid(8));
    return LogSendReceive(message);
}

void CDcmGPPPSRequestor::WriteLog(CDcmObject* message, const CString& note)
{
    const CString folder = LogFolder();
    const CString path = folder.IsEmpty() ? CString() : gppps_requestor::CreateLogFile(folder);
    {
        // The lock ends with this block because AppendLog, called below, takes the same mutex
        // through GetLogPath. The path is stored even when empty, so an earlier one does not
        // linger.
        std::lock_guard<std::mutex> hold(gppps_requestor::LogMutex());
        m_strLogPath = path;
    }
    if (path.IsEmpty()) {
        OutputDebugStringW(L"GP-PPS request: no log file\n");
        return;
    }
    if (message) {
        // The patient's name, ID and birth date stay out of the log.
        const unsigned long hidden[] = {0x00100010, 0x00100020, 0x00100030};
        CString kept[3];
        for (int i = 0; i < 3; ++i) {
            // The message itself is changed for the listing, so the real values are saved here and
            // put back after List; otherwise the placeholder would be sent.
            message->GetValue(hidden[i], kept[i]);
            message->SetValue(hidden[i], gppps_requestor::kWithheld);
        }
        message->List(path);
        for (int i = 0; i < 3; ++i)
            message->SetValue(hidden[i], kept[i]);
    }
    if (!note.IsEmpty())
        AppendLog(note);
}

void CDcmGPPPSRequestor::AppendLog(const CString& line)
{
    const CString path = GetLogPath();
    OutputDebugStringW(L"GP-PPS request: " + line + L"\n");
    if (path.IsEmpty())
        return;
    const std::string narrow = base::ToNarrow(path.GetString(), CP_UTF8);
    // Without O_CREAT a log file that has been removed is not made again; the line then reaches
    // the debug output alone.
    const int fd = ::open(narrow.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    const std::string text = base::ToNarrow((line + L"\n").GetString(), CP_UTF8);
    const ssize_t written = ::write(fd, text.data(), text.size());
    (void)written;
    ::close(fd);
}

int CDcmGPPPSRequestor::LogSendReceive(CDcmObject& message)
{
    // Listed before sending, so that a request that fails or gets no answer still leaves a record.
    WriteLog(&message, CString());
    if (SendRequest(message, CString()) != DCM_SUCCESS) {
        AppendLog(L"send failed");
        return -1;
    }
    message.Close();
    CDcmObject response;
    CString service;
    unsigned short command = 0;
    if (ReceiveResponse(response, service, &command, m_nResponseTimeout) != DCM_SUCCESS) {
        if (m_request.command == gppps_requestor::kNSet)
            std::fputs("receive response failed.\n", stdout);
        AppendLog(L"no response");
        return -1;
    }
    // Should GetValue leave this untouched, 0xFFFF is no done status, so a response without a
    // status counts as failed.
    unsigned short status = 0xFFFF;
    response.GetValue(0x00000900, &status);
    response.Close();
    const bool done = gppps_requestor::IsDoneStatus(status);
    // Status 0 logs "status 0x0000 done", 0xB000 logs "status 0xB000 warning, done".
    AppendLog(L"status " + gppps_requestor::Hex(status) +
              (done ? (status ? L" warning, done" : L" done") : L" failed"));
    return done ? 1 : 0;
}
