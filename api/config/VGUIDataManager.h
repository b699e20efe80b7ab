// The GUI data manager (viewer object 5005): the button records of every toolbar.
#pragma once

#include "api/framework/CorbantExport.h"
#include "base/CString.h"
#include "base/Module.h"

struct _BUTTON_INFO;

class CORBANT_EXPORT CVGUIDataManager {
public:
    virtual ~CVGUIDataManager() = default;
    // The record whose state id equals stateId over every toolbar's buttons, or null.
    virtual _BUTTON_INFO* GetBtnInfo(unsigned int stateId) = 0;
    // Disables the buttons of every tool whose command id is that one.
    virtual void DisableButtons(unsigned int /*commandId*/) {}
    // The caption of a tool group (10: the 2D plug-in's).
    virtual void SetToolsCaption(int group, const CString& caption) { (void)group; (void)caption; }
    // Loads a button strip of the module's bitmaps and keeps it; the bitmap, null when the
    // module has no such bitmap.
    virtual void* AddBtnBitmap(HINSTANCE module, unsigned int bitmapId)
    {
        (void)module;
        (void)bitmapId;
        return nullptr;
    }
    // Keeps a copy of the record; 1.
    virtual int AddBtnInfo(const _BUTTON_INFO& info) { (void)info; return 0; }
};
