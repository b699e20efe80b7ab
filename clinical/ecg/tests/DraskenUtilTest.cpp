// The ECG unit conversions and the texts of speeds, gains and leads.
#include "DraskenTestKit.h"

#include "ecg/DraskenUtil.h"

#include "base/CodePage.h"

#include <gtest/gtest.h>

#include <string>

using draskentest::Narrow;

// Checks the conversions between time, voltage, millimetres and pixels against values worked out
// by hand. Rows for whole pixels are cast to double so that one table and one comparison serve
// them all.
TEST(DraskenUtil, Conversions)
{
    struct Case {
        const char* what;
        double got;
        double want;
    };
    // One second at 25 mm/sec and 4 pixels per mm is 1 x 25 x 4 = 100 pixels. The height row with
    // 3 pixels per mm at gain 2.5 comes to 7.5 and expects 8, so that function must not truncate.
    // The ratios are per sample: 25 / 500 = 0.05 across, and 4.88 x 10 / 1000 = 0.0488 upwards.
    const Case cases[] = {
        {"MM2Pixel(2.5, 4)", static_cast<double>(DraskenUtil::MM2Pixel(2.5, 4)), 10},
        {"MM2Pixel(0.1, 4)", static_cast<double>(DraskenUtil::MM2Pixel(0.1, 4)), 0},
        {"MM2Pixel(-0.1, 4)", static_cast<double>(DraskenUtil::MM2Pixel(-0.1, 4)), 0},
        {"GetECGWidth_Int(4, 1 s, 25)", static_cast<double>(DraskenUtil::GetECGWidth_Int(4, 1.0, VYX_ECG_SPEED_25)), 100},
        {"GetECGWidth(4, 2 s, 50)", DraskenUtil::GetECGWidth(4.0, 2.0, VYX_ECG_SPEED_50), 400},
        {"Get1mVHeight(10, 4)", DraskenUtil::Get1mVHeight(VYX_ECG_GAIN_10, 4.0), 40},
        {"GetECGHeight(4, 0.5 mV, 20)", DraskenUtil::GetECGHeight(4.0, 0.5, VYX_ECG_GAIN_20), 40},
        {"GetECGHeight_Int(3, 1 mV, 2.5)", static_cast<double>(DraskenUtil::GetECGHeight_Int(3, 1.0, VYX_ECG_GAIN_2_5)), 8},
        {"DurationToMM(1, 12.5)", DraskenUtil::DurationToMM(1.0, VYX_ECG_SPEED_12_5), 12.5},
        {"AmplitudeToMM(2, 5)", DraskenUtil::AmplitudeToMM(2.0, VYX_ECG_GAIN_5), 10},
        {"MM2Display(2, 3.5)", DraskenUtil::MM2Display(2.0, 3.5), 7},
        {"GetECGRatioX(1, 500, 25)", DraskenUtil::GetECGRatioX(1.0, 500, VYX_ECG_SPEED_25), 0.05},
        {"GetECGRatioY(1, 4.88, 10)", DraskenUtil::GetECGRatioY(1.0, 4.88, VYX_ECG_GAIN_10), 0.0488},
        // Outside the tables: no millimetres at all.
        {"speed -1", DraskenUtil::DurationToMM(1.0, static_cast<VYX_ECG_SPEED>(-1)), 0},
        {"speed 9", DraskenUtil::GetECGWidth(4.0, 1.0, static_cast<VYX_ECG_SPEED>(9)), 0},
        {"gain -1", DraskenUtil::Get1mVHeight(static_cast<VYX_ECG_GAIN>(-1), 4.0), 0},
        {"gain 9", DraskenUtil::AmplitudeToMM(1.0, static_cast<VYX_ECG_GAIN>(9)), 0},
    };
    // The tolerance absorbs floating-point error only; a result one pixel off still fails. The
    // text in what names the row.
    for (const Case& c : cases)
        EXPECT_NEAR(c.got, c.want, 1e-9) << c.what;
}

// The second argument of the speed and gain calls decides whether the unit is added. A value
// outside the table gives an empty number, yet the unit still follows when asked for, hence the
// bare "mm/sec" and "mm/mV".
TEST(DraskenUtil, Texts)
{
    struct Case {
        CString got;
        const char* want;
    };
    const Case cases[] = {
        {DraskenUtil::GetSpeedString(VYX_ECG_SPEED_12_5, 1), "12.5mm/sec"},
        {DraskenUtil::GetSpeedString(VYX_ECG_SPEED_25, 1), "25mm/sec"},
        {DraskenUtil::GetSpeedString(VYX_ECG_SPEED_50, 0), "50"},
        {DraskenUtil::GetSpeedString(static_cast<VYX_ECG_SPEED>(-1), 0), ""},
        {DraskenUtil::GetSpeedString(static_cast<VYX_ECG_SPEED>(9), 1), "mm/sec"},
        {DraskenUtil::GetGainString(VYX_ECG_GAIN_2_5, 0), "2.5"},
        {DraskenUtil::GetGainString(VYX_ECG_GAIN_10, 1), "10mm/mV"},
        {DraskenUtil::GetGainString(VYX_ECG_GAIN_20, 0), "20"},
        {DraskenUtil::GetGainString(static_cast<VYX_ECG_GAIN>(7), 1), "mm/mV"},
        {DraskenUtil::GetGainString(static_cast<VYX_ECG_GAIN>(-1), 0), ""},
        {DraskenUtil::GetLeadString(VYX_ECG_LEAD_NONE), ""},
        {DraskenUtil::GetLeadString(VYX_ECG_LEAD_I), "I"},
        {DraskenUtil::GetLeadString(VYX_ECG_LEAD_AVR), "aVR"},
        {DraskenUtil::GetLeadString(VYX_ECG_LEAD_V3R), "V3R"},
        {DraskenUtil::GetLeadString(VYX_ECG_LEAD_V9R), "V9R"},
        {DraskenUtil::GetLeadString(static_cast<VYX_ECG_LEAD>(22)), ""},
        {DraskenUtil::GetLeadString(static_cast<VYX_ECG_LEAD>(-2)), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Narrow(c.got), c.want);

    // Names match in any case but only as a whole: "V10" must not be taken for V1. Unknown and
    // empty names both give VYX_ECG_LEAD_NONE, the answer on which VyxREWave refuses an element.
    EXPECT_EQ(DraskenUtil::GetLeadID(L"v5"), VYX_ECG_LEAD_V5);
    EXPECT_EQ(DraskenUtil::GetLeadID(L"avr"), VYX_ECG_LEAD_AVR);
    EXPECT_EQ(DraskenUtil::GetLeadID(L"v3r"), VYX_ECG_LEAD_V3R);
    EXPECT_EQ(DraskenUtil::GetLeadID(L"V10"), VYX_ECG_LEAD_NONE);
    EXPECT_EQ(DraskenUtil::GetLeadID(L""), VYX_ECG_LEAD_NONE);

    // Nothing is assigned here, so the checks read the defaults the type gives itself: 25 mm/sec,
    // gain 10 for limb and chest leads, and II, V1 and V5 as rhythm leads. Changing a default
    // changes what a display shows when no setting is made.
    const __VYX_RE_DISPLAY_INFO info;
    EXPECT_EQ(info.nSpeed, VYX_ECG_SPEED_25);
    EXPECT_EQ(info.nLimbGain, VYX_ECG_GAIN_10);
    EXPECT_EQ(info.nChestGain, VYX_ECG_GAIN_10);
    EXPECT_EQ(info.nRhythmLead1, VYX_ECG_LEAD_II);
    EXPECT_EQ(info.nRhythmLead2, VYX_ECG_LEAD_V1);
    EXPECT_EQ(info.nRhythmLead3, VYX_ECG_LEAD_V5);
}
