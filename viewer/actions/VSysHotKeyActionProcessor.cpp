/*
 * Turns a key press into a call of the action bound to it: the key map yields a code, the code
 * yields a member function pointer, and that function's answer goes back to the caller. Pending
 * actions get their bodies from one macro here and answer 0, which reads like an unbound key. The
 * two maps of modification times last as long as the object, and closing a study must drop its
 * entries.
 */
#include "viewer/actions/VSysHotKeyActionProcessor.h"

#include "api/host/ObjectIds.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/ActionInfo.h"
#include "api/host/IVUIMapManager.h"
#include "api/host/IXLogManager.h"
#include "ui/User.h"
#include "api/framework/StandInJournal.h"
#include "viewer/module/ViewerObject.h"

#include <string>

namespace sys_hotkey_processor {

constexpr int kKeyLogLevel = 3;
constexpr int kKeyLogKind = 2;

// An action that waits for its family: noted, nothing done.
int PendingAction(const char* name)
{
    NoteStandInCall(std::string("CVSysHotKeyActionProcessor::") + name);
    return 0;
}

} // namespace sys_hotkey_processor

// Windows gives every program that registers this same text the same message number, so the string
// must match the sender's exactly.
CVSysHotKeyActionProcessor::CVSysHotKeyActionProcessor()
    : CVUIComponent(0), m_uploadJobMessage(::RegisterWindowMessageW(L"OZV_REQUEST_UPLOAD_JOB"))
{
}

CVSysHotKeyActionProcessor::~CVSysHotKeyActionProcessor()
{
    // Runs in the destructor body, while the members are still alive.
    RemoveReportCopies();
    m_knownModified.clear();
    m_reportedModified.clear();
}

int CVSysHotKeyActionProcessor::KeyDown(UINT key, UINT repeat, UINT flags, POINT* point)
{
    // The point is only traced. It does not reach the action, which has to read the cursor itself
    // if it needs it.
    const POINT cursor = point != nullptr ? *point : POINT{0, 0};
    ZeltoTraceEx(L"CVSysHotKeyActionProcessor::KeyDown Start : nChar(%d), nRepCnt(%d), nFlag(%d), point(%d,%d) \n",
                 static_cast<int>(key), static_cast<int>(repeat), static_cast<int>(flags), static_cast<int>(cursor.x),
                 static_cast<int>(cursor.y));
    int result = 0;
    if (auto* keyMap = static_cast<IVUIMapManager*>(GetViewerObject(corbant::kViewerUIMapManager))) {
        const UINT code = keyMap->GetKeyCode(key, repeat, flags);
        const _ACTIONHANDLER handler = keyMap->GetActionHandler(code, L"SYSTEM");
        if (auto* log = static_cast<IXLogManager*>(GetViewerObject(corbant::kGlobalLogManager))) {
            CString text;
            text.Format(L"Key code: %d", static_cast<int>(code));
            log->WriteLog(sys_hotkey_processor::kKeyLogLevel, sys_hotkey_processor::kKeyLogKind,
                          L"CVSysHotKeyActionProcessor", L"KeyDown", text);
        }
        if (handler.system != nullptr)
            result = (this->*handler.system)(key, ((flags & 0xFFFF) << 16) | (repeat & 0xFFFF));
    }
    ZeltoTraceEx(L"CVSysHotKeyActionProcessor::KeyDown End\n");
    return result;
}

#define PELIDOR_DEFINE_HOTKEY_ACTION(name)                                                                             \
    int CVSysHotKeyActionProcessor::name(UINT, UINT) { return sys_hotkey_processor::PendingAction(#name); }
// An action that gets a body of its own must move from the pending list to another one, or it
// would be defined twice.
PELIDOR_PENDING_HOTKEY_ACTIONS(PELIDOR_DEFINE_HOTKEY_ACTION)
#undef PELIDOR_DEFINE_HOTKEY_ACTION


void CVSysHotKeyActionProcessor::RemoveStudyKey(CString studyKey)
{
    const std::wstring key(studyKey.GetString(), static_cast<size_t>(studyKey.GetLength()));
    m_knownModified.erase(key);
    m_reportedModified.erase(key);
    CString note = L"CVSysHotKeyActionProcessor::RemoveStudyKey ";
    note += studyKey;
    std::string narrow;
    // The journal takes narrow text, so each character from 128 up becomes one '?' and the length
    // stays the same.
    for (int i = 0; i < note.GetLength(); ++i)
        narrow += static_cast<char>(note[i] < 128 ? note[i] : '?');
    NoteStandInCall(narrow);
}
