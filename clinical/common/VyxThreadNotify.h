// The notification record of the worker threads: a code, two signed values, two pointer-sized
// values and two texts, with a state that keeps a sender's record (being generated) and a
// receiver's copy (copied) from overwriting each other.
#pragma once

#include "common/BrevantExport.h"

#include "base/CString.h"
#include "base/Types.h"

enum VyxTHREADNOTIFY_TYPE : int {
    VyxTHREADNOTIFY_EMPTY = 0,
    VyxTHREADNOTIFY_GENERATING = 1,
    VyxTHREADNOTIFY_COPIED = 2,
};

class BREVANT_EXPORT VyxThreadNotify {
public:
    VyxThreadNotify() = default;
    VyxThreadNotify(const VyxThreadNotify* source, LRESULT result);
    VyxThreadNotify(const VyxThreadNotify& other) = default;
    VyxThreadNotify& operator=(const VyxThreadNotify& other) = default;
    ~VyxThreadNotify();

    BOOL Generate(DWORD code);
    BOOL AddParam_long(LONG value1, LONG value2);
    BOOL AddParam_DWORD_PTR(DWORD_PTR value1, DWORD_PTR value2);
    BOOL AddParam_CString(LPCTSTR text1, LPCTSTR text2);
    // Generate and the three AddParam_ steps in one, as the seven-value senders build records.
    BOOL GenerateAll(DWORD code, LONG long1, LONG long2, DWORD_PTR pointer1, DWORD_PTR pointer2, LPCTSTR text1,
                     LPCTSTR text2);
    // Takes a copy of a record being generated or copied, and replies to a sender of the
    // current message with the result.
    BOOL Copy(const VyxThreadNotify* source, LRESULT result);
    // A fresh record, being generated, from a received copy.
    BOOL GenerateFromCopiedNotify(const VyxThreadNotify* source);

    int GetState() const { return m_nState; }
    DWORD GetNotifyCode() const { return m_dwCode; }
    LONG GetParam_long1() const { return m_lParam1; }
    LONG GetParam_long2() const { return m_lParam2; }
    DWORD_PTR GetParam_DWORD_PTR1() const { return m_dwParam1; }
    DWORD_PTR GetParam_DWORD_PTR2() const { return m_dwParam2; }
    const CString& GetParam_CString1() const { return m_strParam1; }
    const CString& GetParam_CString2() const { return m_strParam2; }

private:
    void Clear();

    DWORD m_dwCode = 0;
    LONG m_lParam1 = 0;
    LONG m_lParam2 = 0;
    DWORD_PTR m_dwParam1 = 0;
    DWORD_PTR m_dwParam2 = 0;
    CString m_strParam1;
    CString m_strParam2;
    int m_nState = VyxTHREADNOTIFY_EMPTY;
};
