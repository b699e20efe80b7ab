// The main program's system information (global object 1001), in slot order: values by key
// 10000 to 10086 under the object's own re-entrant lock.
#pragma once

#include "base/CString.h"
#include "base/Types.h"

namespace corbant {
constexpr int kSystemInfoProgramFolder = 10000;
constexpr int kSystemInfoRenderThreads = 10001;
constexpr int kSystemInfoPluginFolder = 10002;
constexpr int kSystemInfoDisplayDepth = 10003; // bits a pixel of the screen
constexpr int kSystemInfoTempFolder = 10005;
constexpr int kSystemInfoHasSSE = 10006;
constexpr int kSystemInfoHasSSE2 = 10007;
constexpr int kSystemInfoHasMMX = 10009;
constexpr int kSystemInfoIsIntel = 10010;
constexpr int kSystemInfoCacheFolder = 10011;
constexpr int kSystemInfoDateOrder = 10012;    // out2: the date separator
constexpr int kSystemInfoCommonFolder = 10013; // the folder the users of the machine share, ending with '/'
constexpr int kSystemInfoAddresses = 10015;    // a CStringArray of IPv4 addresses
constexpr int kSystemInfoSavedImagesFolder = 10017;
constexpr int kSystemInfoMainLocation = 10021;
constexpr int kSystemInfoVersion = 10023; // out2: the build date
constexpr int kSystemInfoMicrophoneMode = 10030;
constexpr int kSystemInfoTorvelProgram = 10032;
constexpr int kSystemInfoKestrinProgram = 10034;
constexpr int kSystemInfoMainTitle = 10037;    // set only
constexpr int kSystemInfoStudyToFrame = 10040; // set only
constexpr int kSystemInfoPeerVueFolder = 10052;
constexpr int kSystemInfoLanguage = 10053; // two shorts: language, sub-language
constexpr int kSystemInfoTorvelIHEProgram = 10054;
constexpr int kSystemInfoAlwaysEmpty = 10055;
constexpr int kSystemInfoTextToFrame = 10073; // set only
constexpr int kSystemInfoPairToFrame = 10078; // set only
constexpr int kSystemInfoAutoLoading = 10079; // the timer; set: switch and seconds
constexpr int kSystemInfoAutoLoadingRelay = 10080;
constexpr int kSystemInfoKeptText = 10081;
constexpr int kSystemInfoAdditionalImage = 10084; // as the auto-loading timer
constexpr int kSystemInfoAdditionalImageRelay = 10085;
constexpr int kSystemInfoMediumFolder = 10090; // the medium the program was started on, ending with '/'
} // namespace corbant

class IXSystemInfo {
public:
    virtual ~IXSystemInfo() = default;
    // The key fixes the types behind the pointers; an unknown key writes nothing. Always 1.
    virtual int GetInfo(UINT key, void* out1, void* out2) = 0;
    virtual int SetInfo(UINT key, void* in1, void* in2) = 0;
    virtual int Reserved3(int) { return 1; }
    virtual int Reserved4() { return 1; }
    virtual int GetRunType() = 0;
    virtual CString ConvertToothList(CString result, CString toothList, CString templateName) { return result; }
    virtual double GetMemoryBudget() = 0;
    virtual int IsShiftDelayEnabled() = 0;
    virtual void SetReservedFlag(int) {}
    virtual int WriteEpicEvent(CString event, CString userId, CString accessionNumber) { return 1; }
};

// Further keys of the system information: read by the main program's shell, the viewer module
// and the 2D view's menu (the outside programs it offers only where they are installed or
// configured).
namespace corbant {
constexpr int kSystemInfoOperatingSystem = 10008; // an int: 13 on Linux
constexpr int kSystemInfoLocalAETitle = 10014;
constexpr int kSystemInfoCompanionProgram = 10056;   // the path of the companion program started with the host
constexpr int kSystemInfoContextFileEnabled = 10074; // the flag that enables the context file
constexpr int kSystemInfoCorvethProgram = 10042;     // the EKG viewer, empty where it is not installed
constexpr int kSystemInfoQMassDataFolder = 10045;
constexpr int kSystemInfoQMassProgramFolder = 10046;
constexpr int kSystemInfoQFlowDataFolder = 10047;
constexpr int kSystemInfoQFlowProgramFolder = 10048;
constexpr int kSystemInfoOrthoViewFolder = 10050;
constexpr int kSystemInfoQzeInterface = 10051; // the tele-consultation program, empty when it is not configured
} // namespace corbant
