// One stored attribute of a viewing preset: a parameter number with its data and an optional
// second buffer. The preset does not know what the bytes mean.
#pragma once

#include "api/host/CorbantExport.h"

#include <memory>

struct CORBANT_EXPORT _PARAMATTRIBUTE {
    _PARAMATTRIBUTE() = default;
    _PARAMATTRIBUTE(const _PARAMATTRIBUTE& other);
    _PARAMATTRIBUTE& operator=(const _PARAMATTRIBUTE& other);
    virtual ~_PARAMATTRIBUTE();

    // Copies length bytes as the buffer; a null data gives no buffer (length 0).
    void SetValue(const unsigned char* data, int length);
    void SetAdditionalInfo(const unsigned char* data, int length);
    // Takes a new[] buffer over (as the XML binary reader hands them out).
    void AdoptValue(unsigned char* data, int length);
    void AdoptAdditionalInfo(unsigned char* data, int length);
    // Frees both buffers.
    void FreeBuffers();

    unsigned int nID = 0;
    std::unique_ptr<unsigned char[]> pValue;
    int nValueLength = 0;
    std::unique_ptr<unsigned char[]> pAdditionalInfo;
    int nAdditionalInfoLength = 0;
};
