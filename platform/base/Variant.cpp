#include "base/Variant.h"

void VariantInit(VARIANT* variant)
{
    if (variant) {
        variant->vt = VT_EMPTY;
        variant->dblVal = 0;
    }
}

HRESULT VariantClear(VARIANT* variant)
{
    if (!variant)
        return E_INVALIDARG;
    if (variant->vt == VT_BSTR)
        SysFreeString(variant->bstrVal);
    VariantInit(variant);
    return S_OK;
}
