// The button record of one tool, as the GUI data manager keeps it.
#pragma once

#include "api/framework/CorbantExport.h"
#include "base/CString.h"
#include "base/Types.h"

struct CORBANT_EXPORT _BUTTON_INFO {
    CString groupName;
    UINT buttonId = 0;          // the command id
    void* normalBitmap = nullptr;
    void* largeBitmap = nullptr;
    int imageIndex = 0;
    DWORD style = 0;            // the value 4 marks a radio (mode) tool
    DWORD reserved = 0xFFFF;
    int flag = 0;
    CString caption;
    CString moduleFileName;     // the library whose toolbar holds the button
    UINT stateId = 0;
};
