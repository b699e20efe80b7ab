#include "Ambrel/DcmCode.h"

#include <cwchar>

namespace {

int ordinal(const CString& a, const CString& b)
{
    const int c = std::wcscmp(a.GetString(), b.GetString());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace

DcmCode::DcmCode(const CString& codeValue, const CString& codingSchemeDesignator, const CString& codeMeaning)
    : CodeValue(codeValue), CodingSchemeDesignator(codingSchemeDesignator), CodeMeaning(codeMeaning)
{
}

DcmCode::DcmCode(const CString& codeValue, const CString& codingSchemeDesignator, const CString& codingSchemeVersion,
                 const CString& codeMeaning)
    : CodeValue(codeValue), CodingSchemeDesignator(codingSchemeDesignator), CodingSchemeVersion(codingSchemeVersion),
      CodeMeaning(codeMeaning)
{
}

void DcmCode::Clear()
{
    *this = DcmCode();
}

bool DcmCode::IsEmpty() const
{
    return CodeValue.IsEmpty() && CodingSchemeDesignator.IsEmpty();
}

int DcmCode::Compare(const DcmCode& other) const
{
    return Compare(other.CodeValue, other.CodingSchemeDesignator, other.CodingSchemeVersion);
}

int DcmCode::Compare(const CString& codeValue, const CString& codingSchemeDesignator,
                     const CString& codingSchemeVersion) const
{
    if (const int c = ordinal(CodingSchemeDesignator, codingSchemeDesignator))
        return c;
    if (const int c = ordinal(CodingSchemeVersion, codingSchemeVersion))
        return c;
    return ordinal(CodeValue, codeValue);
}
