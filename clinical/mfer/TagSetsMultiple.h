// The multiple-valued MFER tag sets with classes of their own: filters, notes, channel
// attributes and measurement values.
#pragma once

#include "mfer/TLVSetMultiple.h"

#include <map>

class CTLVSet_FLT : public CTLVSetMultiple {
public:
    using CTLVSetMultiple::CTLVSetMultiple;
    int GetTagValue(UINT position, BYTE byteOrder) const override { return -1; }
    // Mode 0 the low-pass part, 1 the "BEF" part, 2 the "HPF" part, any other the whole text.
    CString GetFilterText(UINT position, BYTE byteOrder, int mode) const;
};

class CTLVSet_NTE : public CTLVSetMultiple {
public:
    using CTLVSetMultiple::CTLVSetMultiple;
    int GetTagValue(UINT position, BYTE byteOrder) const override { return -1; }
};

// Items carry a channel; the position of the readers is the channel number.
class CTLVSet_ATT : public CTLVSetMultiple {
public:
    using CTLVSetMultiple::CTLVSetMultiple;
    CTLVBase* AddStringTag(int tag, const CString& text, BYTE byteOrder) override { return nullptr; }
    CTLVBase* ParseTLV(const BYTE* bytes, UINT available, int& consumed) override;
    // The lead code of the channel; -1 ("") when the channel has none.
    int GetTagValue(UINT channel, BYTE byteOrder) const override;
    CString GetTagValueStr(UINT channel, BYTE byteOrder) const override;
    CTLVBase* AddChannelInfo(int channel, int leadCode, BYTE byteOrder);

private:
    // The channel's first lead-code item: its nested length (clamped to the value) and code bytes.
    const BYTE* FindLeadCode(UINT channel, UINT& length) const;
};

class CTLVSet_VAL : public CTLVSetMultiple {
public:
    using CTLVSetMultiple::CTLVSetMultiple;
    CTLVBase* AddStringTag(int tag, const CString& text, BYTE byteOrder) override { return nullptr; }
    int GetTagValue(UINT position, BYTE byteOrder) const override { return -1; }
    // "code^value^text"; "" for a value shorter than 6 or longer than 38 bytes.
    CString GetTagValueStr(UINT position, BYTE byteOrder) const override;
    CTLVBase* AddMeasurementValue(int code, int value, const CString& text, BYTE byteOrder);
    // Indexes the items read so far by code, up to the first empty position.
    void IndexByCode(BYTE byteOrder);
    CString GetValueStr(int code, BYTE byteOrder) const;

private:
    CString Format(const CTLVBase* item, BYTE byteOrder) const;

    std::map<int, UINT> m_byCode; // code -> position
};
