/*
 * Converts seconds and millivolts to millimetres on paper and from there to display units or
 * pixels, and turns speeds, gains and leads into text. The width and height methods chain these
 * two steps. The enum values index the constant tables directly, so the order of the entries must
 * match the enums. An unknown speed or gain counts as 0 mm, which makes the resulting size 0 too.
 */
#include "ecg/DraskenUtil.h"

namespace draskenutil {

// The number and text tables share an index: speed 1 is 25.0 here and "25" below.
const double kSpeedMM[] = {12.5, 25.0, 50.0};
const double kGainMM[] = {2.5, 5.0, 10.0, 20.0};
const wchar_t* const kSpeedText[] = {L"12.5", L"25", L"50"};
const wchar_t* const kGainText[] = {L"2.5", L"5", L"10", L"20"};
const wchar_t* const kLeadNames[VYX_ECG_LEAD_COUNT] = {
    L"I",  L"II", L"III", L"aVR", L"aVL", L"aVF", L"V1",  L"V2",  L"V3",  L"V4",  L"V5",
    L"V6", L"V7", L"V8",  L"V9",  L"V3R", L"V4R", L"V5R", L"V6R", L"V7R", L"V8R", L"V9R",
};

int InSpeeds(int speed) { return speed >= 0 && speed < 3 ? 1 : 0; }
int InGains(int gain) { return gain >= 0 && gain < 4 ? 1 : 0; }

}  // namespace draskenutil

DraskenUtil::~DraskenUtil() = default;

double DraskenUtil::GetSpeedMM(VYX_ECG_SPEED speed)
{
    return draskenutil::InSpeeds(speed) ? draskenutil::kSpeedMM[speed] : 0.0;
}

double DraskenUtil::GetGainMM(VYX_ECG_GAIN gain)
{
    return draskenutil::InGains(gain) ? draskenutil::kGainMM[gain] : 0.0;
}

double DraskenUtil::DurationToMM(double seconds, VYX_ECG_SPEED speed) { return seconds * GetSpeedMM(speed); }

double DraskenUtil::AmplitudeToMM(double millivolts, VYX_ECG_GAIN gain) { return millivolts * GetGainMM(gain); }

double DraskenUtil::MM2Display(double mm, double unitsPerMM) { return mm * unitsPerMM; }

// Adding 0.5 before the cast rounds sizes from zero up to the nearest pixel: 10.3 mm at 8 per mm
// is 82.4 and gives 82.
int DraskenUtil::MM2Pixel(double mm, int unitsPerMM) { return static_cast<int>(mm * unitsPerMM + 0.5); }

double DraskenUtil::Get1mVHeight(VYX_ECG_GAIN gain, double unitsPerMM)
{
    return MM2Display(AmplitudeToMM(1.0, gain), unitsPerMM);
}

double DraskenUtil::GetECGWidth(double unitsPerMM, double seconds, VYX_ECG_SPEED speed)
{
    return MM2Display(DurationToMM(seconds, speed), unitsPerMM);
}

int DraskenUtil::GetECGWidth_Int(int unitsPerMM, double seconds, VYX_ECG_SPEED speed)
{
    return MM2Pixel(DurationToMM(seconds, speed), unitsPerMM);
}

double DraskenUtil::GetECGHeight(double unitsPerMM, double millivolts, VYX_ECG_GAIN gain)
{
    return MM2Display(AmplitudeToMM(millivolts, gain), unitsPerMM);
}

int DraskenUtil::GetECGHeight_Int(int unitsPerMM, double millivolts, VYX_ECG_GAIN gain)
{
    return MM2Pixel(AmplitudeToMM(millivolts, gain), unitsPerMM);
}

// At 25 mm/s, x = 250 and n = 500 give 12.5. The division is done in double, so n = 0 does not
// trap but gives no finite result.
double DraskenUtil::GetECGRatioX(double x, int n, VYX_ECG_SPEED speed) { return GetSpeedMM(speed) * x / n; }

// The same as gain * x * y / 1000: at 10 mm/mV, x = 200 and y = 5 give 10.
double DraskenUtil::GetECGRatioY(double x, double y, VYX_ECG_GAIN gain) { return GetGainMM(gain) * x / (1000.0 / y); }

CString DraskenUtil::GetLeadString(VYX_ECG_LEAD lead)
{
    return lead >= 0 && lead < VYX_ECG_LEAD_COUNT ? CString(draskenutil::kLeadNames[lead]) : CString();
}

// Compares whole names without regard to case, so "avr" finds aVR at index 3.
VYX_ECG_LEAD DraskenUtil::GetLeadID(const CString& name)
{
    for (int i = 0; i < VYX_ECG_LEAD_COUNT; ++i)
        if (name.CompareNoCase(draskenutil::kLeadNames[i]) == 0)
            return static_cast<VYX_ECG_LEAD>(i);
    return VYX_ECG_LEAD_NONE;
}

// The unit follows without a space: speed 0 gives "12.5" or "12.5mm/sec".
CString DraskenUtil::GetSpeedString(VYX_ECG_SPEED speed, int withUnit)
{
    CString text = draskenutil::InSpeeds(speed) ? CString(draskenutil::kSpeedText[speed]) : CString();
    if (withUnit)
        text += L"mm/sec";
    return text;
}

CString DraskenUtil::GetGainString(VYX_ECG_GAIN gain, int withUnit)
{
    CString text = draskenutil::InGains(gain) ? CString(draskenutil::kGainText[gain]) : CString();
    if (withUnit)
        text += L"mm/mV";
    return text;
}
