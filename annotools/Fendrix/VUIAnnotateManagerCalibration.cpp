// The manager's physical read-outs: ultrasound region calibration and PET SUV statistics.
#include "Fendrix/FendrixEntry.h"
#include "Fendrix/VUIAnnotateManager.h"

#include "Fendrix/FendrixEntry.h"

#include "Ambrel/DcmItem.h"
#include "Ambrel/DcmObject.h"
#include "Fendrix/VRegionCalManager.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVLoader.h"
#include "api/host/ObjectIds.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"

#include <cmath>
#include <cwchar>

namespace vuiannotatemanagercalibration {

// Tags hold the DICOM group in the high 16 bits and the element in the low 16. Weight and
// acquisition time are read from the image header itself, but start time, dose and half life from
// the item inside the radiopharmaceutical sequence.
constexpr unsigned long kPatientWeight = 0x00101030;
constexpr unsigned long kAcquisitionTime = 0x00080032;
constexpr unsigned long kRadiopharmaceuticalSequence = 0x00540016;
constexpr unsigned long kStartTime = 0x00181072;
constexpr unsigned long kTotalDose = 0x00181074;
constexpr unsigned long kHalfLife = 0x00181075;
constexpr double kDay = 86400.0;

// A failed read and a blank value both come back as an empty string, so callers need only one
// test.
CString Text(CDcmObjectCommon& object, unsigned long tag)
{
    CString text;
    if (object.GetValue(tag, text) != DCM_SUCCESS)
        return CString();
    text.Trim();
    return text;
}

// A number of a header text; false when there is none.
bool Number(const CString& text, double& value)
{
    // The scan stops at the first character that doesn't fit, so "70 kg" reads as 70. The finite
    // test is needed because %lf also accepts "inf" and "nan".
    value = 0.0;
    return !text.IsEmpty() && std::swscanf(text.GetString(), L"%lf", &value) == 1 && std::isfinite(value);
}

// Returns -1 on any non-digit, which no real digit group can produce. There is no bounds check:
// the caller must make sure that from + count lies within the text.
int Digits(const CString& text, int from, int count)
{
    int value = 0;
    for (int i = from; i < from + count; ++i) {
        const wchar_t c = text[i];
        if (c < L'0' || c > L'9')
            return -1;
        value = value * 10 + (c - L'0');
    }
    return value;
}

} // namespace vuiannotatemanagercalibration

// DICOM TM: HH, HHMM or HHMMSS with an optional fraction; the older form with colons is
// read too. Anything else is 0.
double CVUIAnnotateManager::MakeTime2Sec(const CString& time)
{
    using vuiannotatemanagercalibration::Digits;
    // Works on a copy, since trimming and removing colons change the string: "10:30:15" becomes
    // "103015".
    CString text = time;
    text.Trim();
    text.Remove(L':');
    const int dot = text.Find(L'.');
    const int whole = dot >= 0 ? dot : text.GetLength();
    // Only these lengths pass, which also keeps the Digits calls below inside the text.
    if (whole != 2 && whole != 4 && whole != 6)
        return 0.0;
    const int hours = Digits(text, 0, 2);
    const int minutes = whole >= 4 ? Digits(text, 2, 2) : 0;
    const int seconds = whole == 6 ? Digits(text, 4, 2) : 0;
    if (hours < 0 || minutes < 0 || seconds < 0)
        return 0.0;
    double fraction = 0.0;
    // The scan starts at the dot itself, so ".25" reads as 0.25. A fraction counts only after full
    // seconds, and a lone dot adds nothing.
    if (dot >= 0 && whole == 6 && std::swscanf(text.GetString() + dot, L"%lf", &fraction) != 1)
        fraction = 0.0;
    // "134530.5" gives 46800 + 2700 + 30 + 0.5 = 49530.5.
    return hours * 3600.0 + minutes * 60.0 + seconds + fraction;
}

// Body weight divided by the dose left at acquisition. Every failure returns 0, which SUVText
// takes as "no SUV".
double CVUIAnnotateManager::SUVFactor(CDcmObjectCommon* header)
{
    using namespace vuiannotatemanagercalibration;
    if (header == nullptr)
        return 0.0;
    CDcmItem item(1);
    if (header->GetValue(kRadiopharmaceuticalSequence, &item) != DCM_SUCCESS)
        return 0.0;
    const CString start = Text(item, kStartTime);
    double weight = 0.0;
    double dose = 0.0;
    double halfLife = 0.0;
    if (start.IsEmpty() || !Number(Text(*header, kPatientWeight), weight) || !Number(Text(item, kTotalDose), dose) ||
        !Number(Text(item, kHalfLife), halfLife))
        return 0.0;
    // A missing or non-positive value would divide by zero or give a meaningless SUV.
    if (weight <= 0.0 || dose <= 0.0 || halfLife <= 0.0)
        return 0.0;
    const double injected = MakeTime2Sec(start);
    double acquired = MakeTime2Sec(Text(*header, kAcquisitionTime));
    // An injection later in the day than the acquisition was given the day before.
    if (injected > acquired)
        acquired += kDay;
    // Halves the dose once per half life: 400000000 with a half life of 6000 s, 6000 s later,
    // leaves 200000000.
    const double decayed = dose * std::exp(std::log(2.0) * (injected - acquired) / halfLife);
    // The factor 1000 turns kilograms into grams: 70 kg over 200000000 gives 0.00035. After very
    // many half lives the exponential can underflow to 0, hence the test before dividing.
    return decayed > 0.0 && std::isfinite(decayed) ? weight * 1000.0 / decayed : 0.0;
}

CString CVUIAnnotateManager::SUVText(CDcmObjectCommon* header, double minimum, double maximum, double deviation)
{
    const double factor = SUVFactor(header);
    CString text;
    // One factor scales all three values, the deviation too, because the conversion is a pure
    // multiplication without offset.
    if (factor > 0.0)
        text.Format(L"\nSUV_Min : %.2f\nSUV_Max : %.2f\nSUV_SD : %.2f", minimum * factor, maximum * factor,
                    deviation * factor);
    return text;
}

CString CVUIAnnotateManager::CalculateSUVValue(CVDataInstanceInfo* instance, double minimum, double maximum,
                                               double deviation)
{
    if (instance == nullptr)
        return CString();
    auto* loader = static_cast<IVLoader*>(GetViewerObjectUI1(corbant::kViewerLoader));
    CDcmObject* header = nullptr;
    CString caller;
    CString mode;
    // The loader delivers the header through the pointer; the null test below covers both a
    // missing loader and a request that delivered nothing.
    if (loader != nullptr)
        loader->Request(corbant::kLoaderRequestHeader, instance, caller, mode, reinterpret_cast<void**>(&header), 0, 0, 1);
    if (header == nullptr) {
        ZeltoTraceEx(L"[ CVUIAnnotateManager ] Error - Header is NULL!\n");
        return CString();
    }
    return SUVText(header, minimum, maximum, deviation);
}

int CVUIAnnotateManager::GetCountofCaliInfo()
{
    CVDataInstanceInfo* instance = ShownInstance();
    // 0 stands both for no shown image and for an image without regions.
    return instance != nullptr ? instance->GetRegionCalCount() : 0;
}

int CVUIAnnotateManager::InitializeUSCalibration()
{
    CVDataInstanceInfo* instance = ShownInstance();
    if (instance == nullptr || instance->GetParentSeries() == nullptr || instance->GetParentSeries()->GetModality() != L"US")
        return 0;
    const int count = instance->GetRegionCalCount();
    if (count == 0)
        return 0;
    // Cleared only after the checks have passed, so a return of 0 leaves the stored regions as
    // they were. Without clearing, repeated calls would pile up duplicates.
    m_regions->Clear();
    for (int i = 0; i < count; ++i)
        if (const _REGION_CALIBRATION* record = instance->GetRegionCalInfo(i))
            m_regions->Add(*record);
    return 1;
}

int CVUIAnnotateManager::GetCaliInfo(CPoint point, CString& unitX, CString& unitY, float& scaleX, float& scaleY,
                                     CRect& rect)
{
    // The count comes from the shown image, but the lookup below uses m_regions, so
    // InitializeUSCalibration must have run for that image first.
    if (GetCountofCaliInfo() == 0)
        return 0;
    unitX.Empty();
    unitY.Empty();
    scaleX = 0.0F;
    scaleY = 0.0F;
    rect.SetRectEmpty();
    const CRegionCal* region = m_regions->GetRegionAt(POINT{point.x, point.y});
    if (region == nullptr)
        return 0;
    unitX = CVRegionCalManager::GetUnitString(region->unitX);
    scaleX = region->deltaX;
    // With equal units, unitY stays empty and scaleY 0, and only the X scale is handed out.
    if (region->unitX != region->unitY) {
        unitY = CVRegionCalManager::GetUnitString(region->unitY);
        scaleY = region->deltaY;
    }
    // The region's corners are stored as data points and converted to window points here; the
    // casts drop the fraction, so 120.9 becomes 120.
    const CVPoint3D<double> a = VP2IP(region->first);
    const CVPoint3D<double> b = VP2IP(region->second);
    rect.SetRect(static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x), static_cast<int>(b.y));
    return 1;
}
