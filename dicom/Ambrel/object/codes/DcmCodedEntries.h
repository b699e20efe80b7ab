// Coded entries (the Code Sequence Macro) and referenced SOP instances, each kept in an item
// of its own in the sequence. Setters leave out empty code texts (a reference keeps both
// UIDs); getters leave the outs alone when there is no item.
#pragma once

#include "Ambrel/AmbrelExport.h"
#include "Ambrel/object/handle/DcmObjectHandle.h"
#include "base/CString.h"

struct DcmCode;

class AMBREL_EXPORT DcmCodedEntries {
public:
    explicit DcmCodedEntries(const DcmObjectHandle& object) : m_object(object) {}

    DCMRESULT SetCode(unsigned long tag, const CString& codeValue, const CString& codingSchemeDesignator,
                      const CString& codingSchemeVersion, const CString& codeMeaning);
    DCMRESULT SetCode(unsigned long tag, const DcmCode& code);
    DCMRESULT SetNextCode(unsigned long tag, const CString& codeValue, const CString& codingSchemeDesignator,
                          const CString& codingSchemeVersion, const CString& codeMeaning);
    DCMRESULT SetNextCode(unsigned long tag, const DcmCode& code);
    DCMRESULT GetCode(unsigned long tag, CString& codeValue, CString& codingSchemeDesignator,
                      CString& codingSchemeVersion, CString& codeMeaning);
    DCMRESULT GetCode(unsigned long tag, DcmCode& code);
    DCMRESULT GetNextCode(unsigned long tag, CString& codeValue, CString& codingSchemeDesignator,
                          CString& codingSchemeVersion, CString& codeMeaning);
    DCMRESULT GetNextCode(unsigned long tag, DcmCode& code);
    DCMRESULT SetRefSOP(unsigned long tag, const CString& classUID, const CString& instanceUID);
    DCMRESULT SetNextRefSOP(unsigned long tag, const CString& classUID, const CString& instanceUID);
    DCMRESULT GetRefSOP(unsigned long tag, CString& classUID, CString& instanceUID);
    DCMRESULT GetNextRefSOP(unsigned long tag, CString& classUID, CString& instanceUID);

private:
    DCMRESULT PutCodeItem(unsigned long tag, bool next, const CString* values, const unsigned long* tags, int count,
                          bool always);
    DCMRESULT TakeCodeItem(unsigned long tag, bool next, CString* const* values, const unsigned long* tags, int count);

    DcmObjectHandle m_object;
};
