/*
 * Wraps the toolkit's library-wide calls and the registration of one application. The library is
 * started and released by a use count shared by all objects, so each DcmInit needs its own
 * DcmExit. Settings, version and memory calls pass the toolkit's status through ReportStatus
 * together with the caller's pStatus. Register obtains the application id held in m_nAppId, and
 * the attribute callbacks are registered and released under that id, with results going through
 * SetStatus. The usual order is DcmInit, Register, callbacks, Release, DcmExit.
 */
#include "Ambrel/DcmApp.h"

#include "Ambrel/TextConvert.h"
#include "dicomkit/McApplication.h"
#include "dicomkit/McLibrary.h"

#include <vector>

using ambrel::FromToolkit;
using ambrel::ToToolkit;

// Shared by the whole process; the toolkit is started on the step from 0 to 1 and released on the
// step from 1 to 0.
unsigned int CDcmApp::s_nInitCount = 0;

namespace {
// The first size of the configuration problem's text, doubled while too small.
constexpr size_t kProblemTextStart = 4096;

constexpr int kTextBuffer = 256;
} // namespace

CDcmApp::~CDcmApp()
{
    // A registered object calls the toolkit here, so it should be destroyed before the last
    // DcmExit releases the library.
    if (m_nAppId != 0)
        Release();
}

// Only the call that finds the count at 0 uses its providers. Later calls return success without
// passing them on and without writing to pStatus.
DCMRESULT CDcmApp::DcmInit(MC_CONFIG_PROVIDER provider1, MC_CONFIG_PROVIDER provider2, MC_CONFIG_PROVIDER provider3,
                           MC_STATUS* pStatus)
{
    // Counted before the toolkit is called: a failed first start still needs its DcmExit.
    if (s_nInitCount++ != 0)
        return DCM_SUCCESS;
    return ReportStatus(MC_Library_Initialization(provider1, provider2, provider3), pStatus);
}

DCMRESULT CDcmApp::DcmExit(MC_STATUS* pStatus)
{
    // An exit without a matching start is refused; the unsigned count would otherwise wrap from 0
    // to its largest value.
    if (s_nInitCount == 0)
        return DCM_FAILURE;
    // After two starts the first exit only lowers the count to 1; the second one releases the
    // library.
    if (--s_nInitCount != 0)
        return DCM_SUCCESS;
    return ReportStatus(MC_Library_Release(), pStatus);
}

DCMRESULT CDcmApp::DcmReset(MC_STATUS* pStatus)
{
    // The use count is not changed, so the DcmExit calls still owed stay the same.
    return ReportStatus(MC_Library_Reset(), pStatus);
}

// The enumeration type of parm selects the overload, and with it the toolkit call for that kind of
// value.
DCMRESULT CDcmApp::SetConfig(BoolParm parm, int value, MC_STATUS* pStatus)
{
    return ReportStatus(MC_Set_Bool_Config_Value(parm, value), pStatus);
}

DCMRESULT CDcmApp::SetConfig(IntParm parm, int value, MC_STATUS* pStatus)
{
    return ReportStatus(MC_Set_Int_Config_Value(parm, value), pStatus);
}

DCMRESULT CDcmApp::SetConfig(LongParm parm, long value, MC_STATUS* pStatus)
{
    return ReportStatus(MC_Set_Long_Config_Value(parm, value), pStatus);
}

DCMRESULT CDcmApp::SetConfig(LogParm parm, int destination, MC_STATUS* pStatus)
{
    return ReportStatus(MC_Set_Log_Destination(parm, destination), pStatus);
}

DCMRESULT CDcmApp::SetConfig(StringParm parm, const char* value, MC_STATUS* pStatus)
{
    return ReportStatus(MC_Set_String_Config_Value(parm, value), pStatus);
}

DCMRESULT CDcmApp::SetConfig(StringParm parm, const CString& value, MC_STATUS* pStatus)
{
    // The converted text is a temporary that lives until the call has returned.
    return SetConfig(parm, ToToolkit(value).c_str(), pStatus);
}

DCMRESULT CDcmApp::GetConfig(BoolParm parm, int* value, MC_STATUS* pStatus)
{
    return ReportStatus(MC_Get_Bool_Config_Value(parm, value), pStatus);
}

DCMRESULT CDcmApp::GetConfig(IntParm parm, int* value, MC_STATUS* pStatus)
{
    return ReportStatus(MC_Get_Int_Config_Value(parm, value), pStatus);
}

DCMRESULT CDcmApp::GetConfig(LongParm parm, long* value, MC_STATUS* pStatus)
{
    return ReportStatus(MC_Get_Long_Config_Value(parm, value), pStatus);
}

DCMRESULT CDcmApp::GetConfig(LogParm parm, int* destination, MC_STATUS* pStatus)
{
    return ReportStatus(MC_Get_Log_Destination(parm, destination), pStatus);
}

DCMRESULT CDcmApp::GetConfig(StringParm parm, int bufferSize, char* buffer, MC_STATUS* pStatus)
{
    return ReportStatus(MC_Get_String_Config_Value(parm, bufferSize, buffer), pStatus);
}

DCMRESULT CDcmApp::GetConfig(StringParm parm, CString& value, MC_STATUS* pStatus)
{
    // Zero-filled, so a call that writes nothing gives an empty text. The value is assigned even
    // when the call fails.
    char buffer[kTextBuffer] = {};
    const DCMRESULT result = GetConfig(parm, kTextBuffer, buffer, pStatus);
    value = FromToolkit(buffer);
    return result;
}

CString CDcmApp::GetConfigurationProblem()
{
    std::vector<char> buffer(kProblemTextStart);
    // Each retry is four times as large: 4096, 16384, 65536, 262144, then 1048576 bytes. At that
    // size the loop ends even if the text still does not fit.
    while (MC_Get_Configuration_Problem(static_cast<int>(buffer.size()), buffer.data()) == MC_BUFFER_TOO_SMALL &&
           buffer.size() < (1u << 20))
        buffer.resize(buffer.size() * 4);
    // Ends the text inside the buffer whatever the last call left there.
    buffer.back() = '\0';
    return ambrel::FromToolkit(buffer.data());
}

DCMRESULT CDcmApp::SetMergeINI(const CString& path, MC_STATUS* pStatus)
{
    return ReportStatus(MC_Set_MergeINI(ToToolkit(path).c_str()), pStatus);
}

DCMRESULT CDcmApp::GetVersion(int bufferSize, char* buffer, MC_STATUS* pStatus)
{
    return ReportStatus(MC_Get_Version_String(bufferSize, buffer), pStatus);
}

DCMRESULT CDcmApp::GetVersion(CString& version, MC_STATUS* pStatus)
{
    char buffer[kTextBuffer] = {};
    const DCMRESULT result = GetVersion(kTextBuffer, buffer, pStatus);
    version = FromToolkit(buffer);
    return result;
}

DCMRESULT CDcmApp::CheckVersion(const CString& version)
{
    // Compares the whole text exactly and does not ask the toolkit; a newer version fails just as
    // an older one does.
    return version == kInterfaceVersion ? DCM_SUCCESS : DCM_FAILURE;
}

void CDcmApp::SetLogPrefix(const CString& prefix)
{
    MC_Set_Log_Prefix(ToToolkit(prefix).c_str());
}

void CDcmApp::SetMemoryLogProc(void (*proc)(MsgLogType type, const char* message))
{
    MC_Register_MemoryLog_Function(proc);
}

DCMRESULT CDcmApp::CleanupMemory(int timeout, MC_STATUS* pStatus)
{
    return ReportStatus(MC_Cleanup_Memory(timeout), pStatus);
}

DCMRESULT CDcmApp::Register(const CString& aeTitle)
{
    // An object holds one id at a time. The old one is given up first, so if the new registration
    // fails the object is left with none.
    if (m_nAppId != 0)
        Release();
    int id = 0;
    const DCMRESULT result = SetStatus(MC_Register_Application(&id, ToToolkit(aeTitle).c_str()));
    if (result == DCM_SUCCESS)
        m_nAppId = id;
    return result;
}

DCMRESULT CDcmApp::Release()
{
    // The toolkit receives the address of a copy, and the member is cleared whatever the result. A
    // failed release is therefore not repeated by the destructor.
    int id = m_nAppId;
    const DCMRESULT result = SetStatus(MC_Release_Application(&id));
    m_nAppId = 0;
    return result;
}

DCMRESULT CDcmApp::RegisterAttributeProc(unsigned long tag, void* userData, MC_ATTRIBUTE_CALLBACK proc)
{
    // The callback belongs to the id held at this moment: call Register first, and register
    // callbacks again after a new Register. The userData pointer is passed on as it is and never
    // freed here.
    return SetStatus(MC_Register_Callback_Function(m_nAppId, tag, userData, proc));
}

DCMRESULT CDcmApp::RegisterAttributeProc(const CString& privateCreator, WORD group, BYTE elementByte, void* userData,
                                         MC_PRIVATE_ATTRIBUTE_CALLBACK proc)
{
    return SetStatus(MC_Register_pCallback_Function(m_nAppId, ToToolkit(privateCreator).c_str(), group, elementByte,
                                                    userData, proc));
}

DCMRESULT CDcmApp::ReleaseAttributeProc(unsigned long tag)
{
    return SetStatus(MC_Release_Callback_Function(m_nAppId, tag));
}

DCMRESULT CDcmApp::ReleaseAttributeProc(const CString& privateCreator, WORD group, BYTE elementByte)
{
    // Takes the same creator, group and element byte that were given at registration.
    return SetStatus(MC_Release_pCallback_Function(m_nAppId, ToToolkit(privateCreator).c_str(), group, elementByte));
}
