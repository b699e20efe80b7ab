// What the imaging library asks of the loader's data manipulator (viewer object 5028).
#pragma once

#include "api/host/ObjectIds.h"
#include "base/CString.h"

class CStringList;

class IVDataManipulator {
public:
    virtual ~IVDataManipulator() = default;
    // Counts one more loaded record of the loading it is counting and shows the progress.
    virtual int StepLoadingProgress() = 0;
    // Starts (enable non-zero) or ends a counted loading of total records.
    virtual void SetLoadingProgress(int /*enable*/, int /*total*/) {}
    // 0 shows the progress and asks the migration question, 1 only shows it, else neither.
    virtual void SetLoadingMode(int /*mode*/) {}
    // Named string lists the manipulator owns; null for a name not registered.
    virtual CStringList* GetStringList(CString /*name*/) { return nullptr; }
    // Takes ownership; a list registered under the name before is destroyed. 1.
    virtual int SetStringList(CString /*name*/, CStringList* /*list*/) { return 0; }
    virtual int RemoveStringList(CString /*name*/) { return 0; }
    // The kept image sets of the 2D views: instance keys by set key, held as the string lists.
    CStringList* GetKeyList(CString key) { return GetStringList(key); }
    int SetKeyList(CString key, CStringList* list) { return SetStringList(key, list); }
    int RemoveKeyList(CString key) { return RemoveStringList(key); }
};
