// Records and enumerations that cross the clinical libraries' interfaces.
#pragma once

#include "base/CString.h"
#include "base/Types.h"

// Four 8-bit parts, the first in the most significant byte; text "v%d.%d.%d.%d".
using __Vyx_VERSION = DWORD;

// What a long operation reports through VyxCallBack.
struct __Vyx_NOTIFY {
    UINT nCode = 0;
    void* pParam = nullptr;
    UINT nParam = 0;
    LONG_PTR lParam = 0;  // the operations of the common library put their __Vyx_PROGRESS here
};

// Progress of a batch file operation.
struct __Vyx_PROGRESS {
    CString strFile;
    int nTotalCount = 0;
    int nCurrentIndex = 0;
    int nTotalPercent = 0;
    int nFilePercent = 0;
    LONGLONG nTotalSize = 0;
    LONGLONG nTotalDone = 0;
    LONGLONG nFileSize = 0;
    LONGLONG nFileDone = 0;
};

// Notification codes of the batch file operations.
constexpr UINT Vyx_NOTIFY_DELETE = 3;
constexpr UINT Vyx_NOTIFY_MOVE = 4;
constexpr UINT Vyx_NOTIFY_COPY = 5;

enum Vyx_AGEUNIT : int {
    Vyx_AGE_YEAR = 0,
    Vyx_AGE_MONTH = 1,
    Vyx_AGE_DAY = 2,
};

enum Vyx_LANGUAGE : int {
    Vyx_LANGUAGE_KOREAN = 0,
    Vyx_LANGUAGE_ENGLISH = 1,
    Vyx_LANGUAGE_JAPANESE = 2,
};
