#include "Fendrix_MLSupport/VFendrixMLSupport.h"

#include "Fendrix_MLSupport/FendrixTextIds.h"

CTextTable& CVFendrixMLSupport::Texts()
{
    static CTextTable texts = {
        {fendrixtext::kTextCalibrationFailed,
         L"The pixel spacing calibration failed: the length and the pixel count must be above 0."},
        {fendrixtext::kTextCopyRegion, L"Copy Region to Clipboard"},
        {fendrixtext::kTextConfidential, L"Confidential"},
        {fendrixtext::kTextTimeIntensityCurve, L"Time-Intensity Curve"},
        {fendrixtext::kTextExportToCsv, L"Export to CSV..."},
        {fendrixtext::kTextStartImageMissing, L"The image this protocol starts with is not in the series."},
        {fendrixtext::kTextHistogram, L"Histogram"},
    };
    return texts;
}
