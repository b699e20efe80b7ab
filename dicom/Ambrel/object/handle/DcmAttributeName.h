// Names one attribute of a data set: a standard tag, or the element a private creator's
// block holds in a group (the toolkit finds or reserves the block).
#pragma once

#include "base/CString.h"
#include "base/Types.h"

struct DcmAttributeName {
    unsigned long tag = 0;
    const CString* creator = nullptr; // a private attribute when set
    WORD group = 0;
    BYTE element = 0;

    static DcmAttributeName Standard(unsigned long tag) { return {tag, nullptr, 0, 0}; }
    static DcmAttributeName Private(const CString& creator, WORD group, BYTE element)
    {
        return {0, &creator, group, element};
    }
};
