// The conversions of the ECG report engine between seconds, millivolts, millimetres and display
// units, and the texts of speeds, gains and leads. A speed, gain or lead outside its table gives
// 0 mm and empty texts.
#pragma once

#include "ecg/DraskenExport.h"
#include "ecg/VyxECGTypes.h"

#include "base/CString.h"

class DRASKEN_EXPORT DraskenUtil {
public:
    DraskenUtil() = default;
    DraskenUtil(const DraskenUtil&) {}
    DraskenUtil& operator=(const DraskenUtil&) { return *this; }
    virtual ~DraskenUtil();

    // Millimetres per second of the speed, per millivolt of the gain; 0 outside the tables.
    static double GetSpeedMM(VYX_ECG_SPEED speed);
    static double GetGainMM(VYX_ECG_GAIN gain);

    static double DurationToMM(double seconds, VYX_ECG_SPEED speed);
    static double AmplitudeToMM(double millivolts, VYX_ECG_GAIN gain);
    static double MM2Display(double mm, double unitsPerMM);
    static int MM2Pixel(double mm, int unitsPerMM);
    static double Get1mVHeight(VYX_ECG_GAIN gain, double unitsPerMM);
    static double GetECGWidth(double unitsPerMM, double seconds, VYX_ECG_SPEED speed);
    static int GetECGWidth_Int(int unitsPerMM, double seconds, VYX_ECG_SPEED speed);
    static double GetECGHeight(double unitsPerMM, double millivolts, VYX_ECG_GAIN gain);
    static int GetECGHeight_Int(int unitsPerMM, double millivolts, VYX_ECG_GAIN gain);
    static double GetECGRatioX(double x, int n, VYX_ECG_SPEED speed);
    static double GetECGRatioY(double x, double y, VYX_ECG_GAIN gain);

    // The lead's name; empty for -1 and for a value outside 0 to 21.
    static CString GetLeadString(VYX_ECG_LEAD lead);
    // The lead whose name equals the text without regard to case; -1 when none does.
    static VYX_ECG_LEAD GetLeadID(const CString& name);
    static CString GetSpeedString(VYX_ECG_SPEED speed, int withUnit);
    static CString GetGainString(VYX_ECG_GAIN gain, int withUnit);
};
