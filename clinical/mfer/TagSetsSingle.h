// The single-valued MFER tag sets: how each lays out its value, reads it as a number and a
// text, and builds it from the caller's numbers or text.
#pragma once

#include "mfer/TLVSetSingle.h"

// A one-byte code read as a number (BLE byte order, DTP data type).
class CTLVSetByte : public CTLVSetSingle {
public:
    using CTLVSetSingle::CTLVSetSingle;
    CTLVBase* AddNumericTag(int tag, int value, BYTE byteOrder) override;
    int GetTagValue(BYTE byteOrder) const override;
    CString GetTagValueStr(BYTE byteOrder) const override;
};

class CTLVSet_BLE : public CTLVSetByte {
public:
    using CTLVSetByte::CTLVSetByte;
};

class CTLVSet_DTP : public CTLVSetByte {
public:
    using CTLVSetByte::CTLVSetByte;
};

// An unsigned count over the whole value (BLK, CHN, SEQ).
class CTLVSetCount : public CTLVSetSingle {
public:
    using CTLVSetSingle::CTLVSetSingle;
    CTLVBase* AddNumericTag(int tag, int value, BYTE byteOrder) override;
    int GetTagValue(BYTE byteOrder) const override;
    CString GetTagValueStr(BYTE byteOrder) const override;
};

class CTLVSet_BLK : public CTLVSetCount {
public:
    using CTLVSetCount::CTLVSetCount;
};

class CTLVSet_CHN : public CTLVSetCount {
public:
    using CTLVSetCount::CTLVSetCount;
};

class CTLVSet_SEQ : public CTLVSetCount {
public:
    using CTLVSetCount::CTLVSetCount;
};

// A plain text (MAN, PRE, PNM, PID).
class CTLVSetText : public CTLVSetSingle {
public:
    using CTLVSetSingle::CTLVSetSingle;
    CTLVBase* AddStringTag(int tag, const CString& text, BYTE byteOrder) override;
    CString GetTagValueStr(BYTE byteOrder) const override;
};

class CTLVSet_MAN : public CTLVSetText {
public:
    using CTLVSetText::CTLVSetText;
};

class CTLVSet_PRE : public CTLVSetText {
public:
    using CTLVSetText::CTLVSetText;
};

class CTLVSet_PNM : public CTLVSetText {
public:
    using CTLVSetText::CTLVSetText;
};

class CTLVSet_PID : public CTLVSetText {
public:
    using CTLVSetText::CTLVSetText;
};

class CTLVSet_VER : public CTLVSetSingle {
public:
    using CTLVSetSingle::CTLVSetSingle;
    CTLVBase* AddStringTag(int tag, const CString& text, BYTE byteOrder) override;
    CString GetTagValueStr(BYTE byteOrder) const override;
};

class CTLVSet_WFM : public CTLVSetSingle {
public:
    using CTLVSetSingle::CTLVSetSingle;
    int GetTagValue(BYTE byteOrder) const override;
    CString GetTagValueStr(BYTE byteOrder) const override;
    // A code of two bytes, then the text; 48 bytes at most.
    CTLVBase* AddWaveformClass(int code, const CString& text, BYTE byteOrder);
};

class CTLVSet_AGE : public CTLVSetSingle {
public:
    using CTLVSetSingle::CTLVSetSingle;
    // "years^days^year-month-day"; null when a field is empty.
    CTLVBase* AddStringTag(int tag, const CString& text, BYTE byteOrder) override;
    CString GetTagValueStr(BYTE byteOrder) const override;
};

class CTLVSet_SEX : public CTLVSetSingle {
public:
    using CTLVSetSingle::CTLVSetSingle;
    CTLVBase* AddNumericTag(int tag, int value, BYTE byteOrder) override;
    CTLVBase* AddStringTag(int tag, const CString& text, BYTE byteOrder) override;
    int GetTagValue(BYTE byteOrder) const override;
    CString GetTagValueStr(BYTE byteOrder) const override;
};

class CTLVSet_TIM : public CTLVSetSingle {
public:
    using CTLVSetSingle::CTLVSetSingle;
    // "year-month-day^hour:minute:second"; missing fields count as 0.
    CTLVBase* AddStringTag(int tag, const CString& text, BYTE byteOrder) override;
    CString GetTagValueStr(BYTE byteOrder) const override;
};

// A unit byte, a signed exponent byte and an unsigned mantissa (IVL, SEN).
class CTLVSetScaled : public CTLVSetSingle {
public:
    using CTLVSetSingle::CTLVSetSingle;

protected:
    struct Scaled {
        bool valid = false;
        int unit = 0;
        double value = 0.0;
    };
    Scaled ReadScaled(BYTE byteOrder) const;
    CTLVBase* WriteScaled(int tag, int mantissa, int exponent, int unit, BYTE byteOrder);
};

class CTLVSet_IVL : public CTLVSetScaled {
public:
    using CTLVSetScaled::CTLVSetScaled;
    // The sampling rate in Hz.
    int GetTagValue(BYTE byteOrder) const override;
    CString GetTagValueStr(BYTE byteOrder) const override;
    CTLVBase* AddSamplingRate(int mantissa, int exponent, int unit, BYTE byteOrder);
};

class CTLVSet_SEN : public CTLVSetScaled {
public:
    using CTLVSetScaled::CTLVSetScaled;
    int GetTagValue(BYTE byteOrder) const override;
    CString GetTagValueStr(BYTE byteOrder) const override;
    // The resolution times 1,000,000 (microvolts for volts); -1.0 without a value.
    double GetSamplingResolution(BYTE byteOrder) const;
    CTLVBase* AddSamplingResolution(int mantissa, int exponent, int unit, BYTE byteOrder);
};
