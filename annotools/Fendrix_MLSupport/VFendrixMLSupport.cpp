#include "Fendrix_MLSupport/VFendrixMLSupport.h"

CTextTable& CVFendrixMLSupport::Texts()
{
    static CTextTable texts = {
        {1002, L"Copy Region to Clipboard"},
        {1003, L"Confidential"},
        {1006, L"Time-Intensity Curve"},
        {1007, L"Export to CSV..."},
        {1009, L"Histogram"},
    };
    return texts;
}
