#include "Fendrix_MLSupport/VFendrixMLSupport.h"

CTextTable& CVFendrixMLSupport::Texts()
{
    static CTextTable texts = {
        {1000, L"The pixel spacing calibration failed: the length and the pixel count must be above 0."},
        {1002, L"Copy Region to Clipboard"},
        {1003, L"Confidential"},
        {1006, L"Time-Intensity Curve"},
        {1007, L"Export to CSV..."},
        {1008, L"The image this protocol starts with is not in the series."},
        {1009, L"Histogram"},
    };
    return texts;
}
