// The DICOM application object: starts and stops the toolkit, passes configuration
// values to it and registers the local application entity title.
#pragma once

#include "Ambrel/AmbrelExport.h"
#include "Ambrel/DcmCommon.h"
#include "base/Types.h"

class AMBREL_EXPORT CDcmApp : public CDcmCommon {
public:
    CDcmApp() = default;
    ~CDcmApp() override;
    CDcmApp(const CDcmApp&) = delete;
    CDcmApp& operator=(const CDcmApp&) = delete;

    // The toolkit's id of the registered application; 0 when not registered.
    virtual int GetId() const { return m_nAppId; }

    // Toolkit start and stop, counted per process: the first DcmInit starts the
    // toolkit, the DcmExit that brings the count back to 0 stops it.
    static DCMRESULT DcmInit(MC_CONFIG_PROVIDER provider1 = nullptr, MC_CONFIG_PROVIDER provider2 = nullptr,
                             MC_CONFIG_PROVIDER provider3 = nullptr, MC_STATUS* pStatus = nullptr);
    static DCMRESULT DcmExit(MC_STATUS* pStatus = nullptr);
    static DCMRESULT DcmReset(MC_STATUS* pStatus = nullptr);

    static DCMRESULT SetConfig(BoolParm parm, int value, MC_STATUS* pStatus = nullptr);
    static DCMRESULT SetConfig(IntParm parm, int value, MC_STATUS* pStatus = nullptr);
    static DCMRESULT SetConfig(LongParm parm, long value, MC_STATUS* pStatus = nullptr);
    static DCMRESULT SetConfig(LogParm parm, int destination, MC_STATUS* pStatus = nullptr);
    static DCMRESULT SetConfig(StringParm parm, const char* value, MC_STATUS* pStatus = nullptr);
    static DCMRESULT SetConfig(StringParm parm, const CString& value, MC_STATUS* pStatus = nullptr);
    static DCMRESULT GetConfig(BoolParm parm, int* value, MC_STATUS* pStatus = nullptr);
    static DCMRESULT GetConfig(IntParm parm, int* value, MC_STATUS* pStatus = nullptr);
    static DCMRESULT GetConfig(LongParm parm, long* value, MC_STATUS* pStatus = nullptr);
    static DCMRESULT GetConfig(LogParm parm, int* destination, MC_STATUS* pStatus = nullptr);
    static DCMRESULT GetConfig(StringParm parm, int bufferSize, char* buffer, MC_STATUS* pStatus = nullptr);
    static DCMRESULT GetConfig(StringParm parm, CString& value, MC_STATUS* pStatus = nullptr);

    // The toolkit's configuration file; must come before DcmInit.
    static DCMRESULT SetMergeINI(const CString& path, MC_STATUS* pStatus = nullptr);
    // Why the last DcmInit refused the configuration file (its path, lines and reasons); empty
    // when it was read.
    static CString GetConfigurationProblem();

    using CDcmCommon::GetVersion;
    // The toolkit's version text.
    static DCMRESULT GetVersion(int bufferSize, char* buffer, MC_STATUS* pStatus = nullptr);
    static DCMRESULT GetVersion(CString& version, MC_STATUS* pStatus = nullptr);
    // DCM_SUCCESS when the text is exactly the library's interface version.
    static DCMRESULT CheckVersion(const CString& version);

    static void SetLogPrefix(const CString& prefix);
    static void SetMemoryLogProc(void (*proc)(MsgLogType type, const char* message));
    static DCMRESULT CleanupMemory(int timeout, MC_STATUS* pStatus = nullptr);

    // Registers the local AE title (1 to 16 bytes), releasing an earlier registration first.
    DCMRESULT Register(const CString& aeTitle);
    // Releases the registration; the id becomes 0 whatever the toolkit says.
    DCMRESULT Release();

    // Attribute callbacks for all messages of this application (taken over by a message
    // with CDcmObject::UseAttributeProc).
    DCMRESULT RegisterAttributeProc(unsigned long tag, void* userData, MC_ATTRIBUTE_CALLBACK proc);
    DCMRESULT RegisterAttributeProc(const CString& privateCreator, WORD group, BYTE elementByte, void* userData,
                                    MC_PRIVATE_ATTRIBUTE_CALLBACK proc);
    DCMRESULT ReleaseAttributeProc(unsigned long tag);
    DCMRESULT ReleaseAttributeProc(const CString& privateCreator, WORD group, BYTE elementByte);

private:
    int m_nAppId = 0;
    static unsigned int s_nInitCount;
};
