// One coded entry (Code Sequence Macro): the eleven texts of a code item.
#pragma once

#include "Ambrel/AmbrelExport.h"
#include "base/CString.h"

struct AMBREL_EXPORT DcmCode {
    DcmCode() = default;
    DcmCode(const CString& codeValue, const CString& codingSchemeDesignator, const CString& codeMeaning);
    DcmCode(const CString& codeValue, const CString& codingSchemeDesignator, const CString& codingSchemeVersion,
            const CString& codeMeaning);
    DcmCode(const DcmCode&) = default;
    DcmCode& operator=(const DcmCode&) = default;

    virtual void Clear();
    // True when both the code value and the coding scheme designator are empty.
    bool IsEmpty() const;
    // Orders by designator, then version, then value (ordinal, case-sensitive); the
    // meaning and the other members are not compared.
    int Compare(const DcmCode& other) const;
    int Compare(const CString& codeValue, const CString& codingSchemeDesignator,
                const CString& codingSchemeVersion) const;

    CString CodeValue;                       // (0008,0100)
    CString CodingSchemeDesignator;          // (0008,0102)
    CString CodingSchemeVersion;             // (0008,0103)
    CString CodeMeaning;                     // (0008,0104)
    CString ContextIdentifier;               // (0008,010F)
    CString MappingResource;                 // (0008,0105)
    CString ContextGroupVersion;             // (0008,0106)
    CString ContextGroupExtensionFlag;       // (0008,010B)
    CString ContextGroupLocalVersion;        // (0008,0107)
    CString CodingSchemeUID;                 // (0008,010C)
    CString ContextGroupExtensionCreatorUID; // (0008,010D)
};
