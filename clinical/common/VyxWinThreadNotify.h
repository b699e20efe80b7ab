// The notification record of the window-message threads, and the receiver's side of it: a
// handler of the notify message builds a helper from its two message parameters, which
// copies the record and releases the sending worker at once with the handler's result.
#pragma once

#include "common/BrevantExport.h"
#include "common/VyxThreadNotify.h"

enum VyxWINTHREADNOTIFY_TYPE : int {
    VyxWINTHREADNOTIFY_EMPTY = 0,
    VyxWINTHREADNOTIFY_GENERATING = 1,
    VyxWINTHREADNOTIFY_COPIED = 2,
};

class BREVANT_EXPORT VyxWinThreadNotify : public VyxThreadNotify {
public:
    VyxWinThreadNotify() = default;
    VyxWinThreadNotify(const VyxWinThreadNotify& other) = default;
    VyxWinThreadNotify& operator=(const VyxWinThreadNotify& other) = default;
    virtual ~VyxWinThreadNotify();

    // Only a record being generated can be copied (a copy of a copy is refused).
    BOOL Copy(const VyxWinThreadNotify* source, LRESULT result);
    BOOL GenerateFromCopiedNotify(const VyxWinThreadNotify* source);
    VyxWINTHREADNOTIFY_TYPE GetType() const { return static_cast<VyxWINTHREADNOTIFY_TYPE>(GetState()); }
};

class BREVANT_EXPORT VyxWinThreadNotifyHelper : public VyxWinThreadNotify {
public:
    VyxWinThreadNotifyHelper(const VyxWinThreadNotify* record, DWORD_PTR user, LRESULT result);
    VyxWinThreadNotifyHelper(WPARAM wParam, LPARAM lParam, LRESULT result);
    VyxWinThreadNotifyHelper(const VyxWinThreadNotifyHelper& other) = default;
    VyxWinThreadNotifyHelper& operator=(const VyxWinThreadNotifyHelper& other) = default;
    ~VyxWinThreadNotifyHelper() override;

    BOOL IsValid() const { return m_bValid; }
    DWORD_PTR GetUserValue() const { return m_dwUser; }

private:
    DWORD_PTR m_dwUser = 0;
    BOOL m_bValid = FALSE;
};
