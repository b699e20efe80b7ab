// A person's name in five parts (0 prefix, 1 given, 2 middle, 3 family, 4 suffix) with an
// alias, as the clinical formats hand names over between their records.
#pragma once

#include "common/BrevantExport.h"

#include "base/CString.h"

class BREVANT_EXPORT VyxName {
public:
    enum { PartCount = 5 };

    VyxName() = default;
    // The five parts only: an alias belongs to the record it was given to.
    VyxName(const VyxName& other);
    VyxName& operator=(const VyxName& other);

    void Clear();
    // One part; other indices are ignored.
    void SetName(int index, LPCTSTR text);
    // The forms below clear the other parts first.
    void SetName(LPCTSTR given);
    void SetName(LPCTSTR family, LPCTSTR given);
    void SetName(LPCTSTR prefix, LPCTSTR given, LPCTSTR middle, LPCTSTR family, LPCTSTR suffix);
    // Empty for an index outside 0 to 4.
    CString GetName(int index) const;

    // The non-empty parts of the listed indices in that order, one blank between them.
    CString GetFullName(int count, ...) const;
    CString GetKoreanFullName() const;
    CString GetEnglishFullName() const;
    CString GetDefaultFullName() const;
    static void SetDefaultFullNameStyle(int first, int second, int third, int fourth, int fifth);

    void SetAliasName(LPCTSTR text) { m_strAlias = text ? text : L""; }
    const CString& GetAliasName() const { return m_strAlias; }
    int GetTotalChars() const;

private:
    CString JoinParts(const int* order, int count) const;

    CString m_strName[PartCount];
    CString m_strAlias;

    static int s_DefOrder[PartCount];
};
