/*
 * Exercises the automation variants: conversion to and from text, range checks, decimals, and
 * arrays that are copied and resized. The conversion tests run tables of cases through
 * VariantChangeType, with TextOf() turning a result into a comparable string. The array tests
 * check contents after the source is cleared or the size has changed.
 */
#include "base/Variant.h"

#include <gtest/gtest.h>

#include <vector>

#include <string>

namespace {

std::wstring TextOf(const _variant_t& value)
{
    VARIANT text;
    VariantInit(&text);
    if (FAILED(VariantChangeType(&text, &value, 0, VT_BSTR)))
        return L"<failed>";
    // Takes the length from the string itself, so a null character inside would not cut it short.
    std::wstring out(text.bstrVal, SysStringLen(text.bstrVal));
    VariantClear(&text);
    return out;
}

TEST(Variant, ConversionsToTextUseThePointAndFullPrecision)
{
    // True is stored as -1, hence its text. 9007199254740993 is 2^53 + 1, which a double cannot
    // hold, so a detour through one would show. Dates count days from 1899-12-30: 45356 is
    // 2024-03-05, the half is noon, and a whole day is written without a time.
    const struct {
        _variant_t value;
        const wchar_t* text;
    } cases[] = {
        {_variant_t(3.7), L"3.7"},
        {_variant_t(0.1 + 0.2), L"0.30000000000000004"},
        {_variant_t(-42L), L"-42"},
        {_variant_t(true), L"-1"},
        {_variant_t(9007199254740993LL), L"9007199254740993"},
        {_variant_t(45356.5, VT_DATE), L"2024-03-05 12:00:00"},
        {_variant_t(45356.0, VT_DATE), L"2024-03-05"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextOf(c.value), c.text);
    // 4000000000 is above the signed 32-bit maximum of 2147483647; read as signed it would come
    // out as -294967296.
    _variant_t big;
    big.vt = VT_UI4;
    big.ulVal = 4000000000u;
    EXPECT_EQ(TextOf(big), L"4000000000");
    _variant_t null;
    null.vt = VT_NULL;
    EXPECT_EQ(TextOf(null), L"<failed>");
}

TEST(Variant, TextParsesStrictlyAndNumbersCheckTheirRange)
{
    // Blanks around a number are accepted, while trailing letters, a decimal comma and a hex
    // prefix are not. 70000 exceeds the 16-bit maximum of 32767, and -1 is below an unsigned
    // type's zero. 2024 is a leap year, so 29 February is a date and 30 February is not.
    const struct {
        const wchar_t* text;
        VARTYPE type;
        HRESULT result;
    } cases[] = {
        {L" 12 ", VT_I4, S_OK},     {L"12abc", VT_I4, DISP_E_TYPEMISMATCH}, {L"3,5", VT_R8, DISP_E_TYPEMISMATCH},
        {L"70000", VT_I2, DISP_E_OVERFLOW}, {L"-1", VT_UI4, DISP_E_OVERFLOW}, {L"0x10", VT_I4, DISP_E_TYPEMISMATCH},
        {L"2024-02-30", VT_DATE, DISP_E_TYPEMISMATCH}, {L"2024-02-29 23:59:59", VT_DATE, S_OK},
        {L"1e3", VT_R8, S_OK},
    };
    for (const auto& c : cases) {
        const _variant_t source(c.text);
        VARIANT out;
        VariantInit(&out);
        EXPECT_EQ(VariantChangeType(&out, &source, 0, c.type), c.result) << std::string(c.text, c.text + wcslen(c.text));
        VariantClear(&out);
    }
    _variant_t real(L"2.5");
    real.ChangeType(VT_I4);
    EXPECT_EQ(real.lVal, 2);  // rounded half to even, as automation rounds
}

TEST(Variant, DecimalsKeepTheirDigitsAndArraysCopyDeeply)
{
    DECIMAL d;
    // 23 digits, more than a double could carry.
    ASSERT_TRUE(base::TextToDecimal(L"-12345678901234567890.125", d));
    EXPECT_EQ(base::DecimalToText(d), CString(L"-12345678901234567890.125"));
    EXPECT_FALSE(base::TextToDecimal(L"12.5.1", d));

    SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, 2);
    ASSERT_NE(array, nullptr);
    const _variant_t text(L"kept");
    LONG at = 1;
    ASSERT_EQ(SafeArrayPutElement(array, &at, &text), S_OK);
    // Two elements from lower bound 0 make 0 and 1 the valid indexes; 2 is one past the end.
    at = 2;
    EXPECT_EQ(SafeArrayPutElement(array, &at, &text), DISP_E_BADINDEX);
    _variant_t list;
    list.AttachArray(array, VT_VARIANT);
    const _variant_t copy(list);
    // The source is cleared before the copy is read, so a copy that shared the array would be
    // found out.
    list.Clear();
    _variant_t element;
    at = 1;
    ASSERT_EQ(SafeArrayGetElement(copy.parray, &at, &element), S_OK);
    EXPECT_EQ(std::wstring(element.bstrVal), L"kept");
}

// A byte vector grown and shrunk keeps its bytes and zeroes what it gains; variants refuse.
TEST(Variant, SafeArrayRedimKeepsTheBytesAndZeroesTheRest)
{
    SAFEARRAY* bytes = SafeArrayCreateVector(VT_UI1, 0, 3);
    ASSERT_NE(bytes, nullptr);
    for (LONG i = 0; i < 3; ++i) {
        const BYTE b = static_cast<BYTE>(7 + i);
        SafeArrayPutElement(bytes, &i, &b);
    }
    // The steps run on the same array, each starting from the last. Going down to 0 drops the 7
    // and 8, so growing back to 2 shows zeros.
    const struct {
        ULONG count;
        std::vector<BYTE> shown;
    } steps[] = {{6, {7, 8, 9, 0, 0, 0}}, {2, {7, 8}}, {0, {}}, {2, {0, 0}}};
    for (const auto& step : steps) {
        const SAFEARRAYBOUND bound{step.count, 0};
        ASSERT_EQ(SafeArrayRedim(bytes, &bound), S_OK) << step.count;
        ASSERT_EQ(bytes->cElements, step.count);
        const auto* data = static_cast<const BYTE*>(bytes->pvData);
        EXPECT_EQ(std::vector<BYTE>(data, data + step.count), step.shown) << step.count;
    }
    SafeArrayDestroy(bytes);
    SAFEARRAY* variants = SafeArrayCreateVector(VT_VARIANT, 0, 1);
    const SAFEARRAYBOUND bound{4, 0};
    EXPECT_EQ(SafeArrayRedim(variants, &bound), E_INVALIDARG);
    // A refused resize leaves the array at its old size.
    EXPECT_EQ(variants->cElements, 1u);
    SafeArrayDestroy(variants);
}

} // namespace
