// The action history (viewer object 5019): recorded user actions with a current position, as
// an undo list keeps them. It records and positions only; it neither runs nor reverses them.
#pragma once

#include "base/CString.h"

// What an entry concerns; the entry hands it back through Release(1) unless it was told to keep it.
class IVActionObject {
public:
    virtual ~IVActionObject() = default;
    virtual void Release(int flag) = 0;
};

class IVActionHistoryManager {
public:
    virtual ~IVActionHistoryManager() = default;
    // Cuts off the entries after the current one and records this one as current; 1.
    virtual int AddAction(IVActionObject* object, const CString& description, int value, int keep) = 0;
    // 1 when the position moved by the step, 0 when that lies outside the entries.
    virtual int Move(int step) = 0;
    virtual int Undo() = 0;
    virtual int Redo() = 0;
    // Destroys every entry; 1.
    virtual int Clear() = 0;
};
