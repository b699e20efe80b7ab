// A person's name in five parts (0 prefix, 1 given, 2 middle, 3 family, 4 suffix), as the
// clinical formats hand names over between their records.
#pragma once

#include "common/BrevantExport.h"

#include "base/CString.h"

class BREVANT_EXPORT VyxName {
public:
    enum { PartCount = 5 };

    void Clear();
    void SetName(LPCTSTR prefix, LPCTSTR given, LPCTSTR middle, LPCTSTR family, LPCTSTR suffix);
    // Empty for an index outside 0 to 4.
    CString GetName(int index) const;
    // The non-empty parts in the default order (prefix, family, middle, given, suffix), one
    // blank between them.
    CString GetDefaultFullName() const;

private:
    CString m_strName[PartCount];
    CString m_strAlias;
};
