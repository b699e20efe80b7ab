#include "TolvaskTestKit.h"

#include "gdi/TolvaskLibrary.h"
#include "gdi/TolvaskOBJ_Text.h"
#include "gdi/TolvaskOBJ_Value.h"
#include "gdi/Tolvask_DataSource.h"
#include "gdi/Tolvask_Util.h"

#include <gtest/gtest.h>

using Gdiplus::Unit;

TEST(Tolvask_Util, ConvertUnitCases)
{
    struct Case {
        float value;
        Unit from, to;
        int pixelsPerMM;
        float expected;
    };
    const Case cases[] = {
        {10, Gdiplus::UnitMillimeter, Gdiplus::UnitPixel, 4, 40},
        {40, Gdiplus::UnitPixel, Gdiplus::UnitMillimeter, 4, 10},
        {10, Gdiplus::UnitMillimeter, Gdiplus::UnitPixel, 0, 37.795277f},
        {10, Gdiplus::UnitMillimeter, Gdiplus::UnitPixel, -1, 37.795277f},
        {72, Gdiplus::UnitPoint, Gdiplus::UnitMillimeter, 4, 25.4016f},
        {9, Gdiplus::UnitPoint, Gdiplus::UnitPixel, 4, 12.7008f},
        {5, Gdiplus::UnitInch, Gdiplus::UnitPixel, 4, 0},
        {5, Gdiplus::UnitWorld, Gdiplus::UnitMillimeter, 4, 5},
        {5, Gdiplus::UnitMillimeter, Gdiplus::UnitMillimeter, 4, 5},
        {8, Gdiplus::UnitDisplay, Gdiplus::UnitInch, 4, 8},  // another target unit keeps pixels
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Tolvask_Util::ConvertUnit(c.value, c.from, c.to, c.pixelsPerMM), c.expected, 1e-4)
            << c.value << " " << c.from << "->" << c.to;
    EXPECT_FLOAT_EQ(Tolvask_Util::ZoomValue(297, 50), 148.5f);
    EXPECT_FLOAT_EQ(Tolvask_Util::ConvertUnitAndZoom(10, Gdiplus::UnitMillimeter, Gdiplus::UnitPixel, 50, 4), 20);
    EXPECT_EQ(Tolvask_Util::IsDisplayUnit(Gdiplus::UnitDisplay), 1);
    EXPECT_EQ(Tolvask_Util::IsDisplayUnit(Gdiplus::UnitMillimeter), 0);
}

TEST(Tolvask_Util, ColoursAsText)
{
    const Gdiplus::Color fallback(0x12345678);
    struct Case {
        const wchar_t* text;
        Gdiplus::ARGB expected;
    };
    const Case cases[] = {
        {L"255,0,0,255", 0xFF0000FF},
        {L"255,0,0", 0x12345678},
        {L"256,1,2,3", 0x00010203},
        {L"", 0x12345678},
        {L"1,2,3,4,5", 0x12345678},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tolvask_Util::StringToColor(c.text, fallback).GetValue(), c.expected) << tolvask_test::Narrow(CString(c.text));
    EXPECT_EQ(Tolvask_Util::StringToColor(nullptr, fallback).GetValue(), 0x12345678u);
    EXPECT_EQ(tolvask_test::Narrow(Tolvask_Util::ColorToString(Gdiplus::Color(0x80102030))), "128,16,32,48");
    EXPECT_EQ(Tolvask_Util::MakeARGB(RGB(1, 2, 3), 0x40), 0x40010203u);
}

TEST(Tolvask_Util, RectanglesAndNumbers)
{
    Gdiplus::RectF r(50, 10, -20, -5);
    Tolvask_Util::NormalizeRect(r);
    EXPECT_FLOAT_EQ(r.X, 30);
    EXPECT_FLOAT_EQ(r.Width, 20);
    EXPECT_FLOAT_EQ(r.Y, 5);
    EXPECT_FLOAT_EQ(r.Height, 5);
    const Gdiplus::RectF area(10, 10, 100, 50);
    const Gdiplus::SizeF size(20, 10);
    const Gdiplus::RectF centred = Tolvask_Util::CalcTextRect(area, size, Gdiplus::StringAlignmentCenter,
                                                              Gdiplus::StringAlignmentFar);
    EXPECT_FLOAT_EQ(centred.X, 50);
    EXPECT_FLOAT_EQ(centred.Y, 50);
    EXPECT_EQ(Tolvask_Util::IsEmptyArea(Gdiplus::RectF(0, 0, 10, 10), Gdiplus::RectF(20, 20, 5, 5)), 1);
    EXPECT_EQ(Tolvask_Util::IsEmptyArea(Gdiplus::RectF(0, 0, 10, 10), Gdiplus::RectF(5, 5, 0, 0)), 0);
    EXPECT_EQ(tolvask_test::Narrow(Tolvask_Util::RealToString(12.7008f)), "12.70");
    EXPECT_EQ(tolvask_test::Narrow(Tolvask_Util::RealToString(-1.5f)), "-1.50");
    EXPECT_EQ(tolvask_test::Narrow(Tolvask_Util::GetImageExtension(TOLVASK_IMAGEFORMAT_JPEG, 1)), ".jpg");
    EXPECT_EQ(tolvask_test::Narrow(Tolvask_Util::GetImageExtension(7, 0)), "unk");
    int cancel = 0;
    EXPECT_EQ(Tolvask_Util::IsCancel(&cancel), 0);
    cancel = 1;
    EXPECT_EQ(Tolvask_Util::IsCancel(&cancel), 1);
    EXPECT_EQ(Tolvask_Util::IsCancel(nullptr), 0);
    Gdiplus::ImageCodecInfo info{};
    EXPECT_EQ(Tolvask_Util::GetImageEncoder(TOLVASK_IMAGEFORMAT_PNG, &info), 1);
    EXPECT_EQ(CString(info.MimeType), CString(L"image/png"));
    EXPECT_EQ(Tolvask_Util::GetImageEncoder(static_cast<TOLVASK_IMAGEFORMAT>(5), &info), 0);
}

namespace {

class OtherText : public TolvaskOBJ_Text {
    DECLARE_DYNCREATE(OtherText)
};
IMPLEMENT_DYNCREATE(OtherText, TolvaskOBJ_Text)

}  // namespace

TEST(Tolvask_Util, FactoryCreatesRegisteredClassesByName)
{
    EXPECT_EQ(TolvaskLibrary::IsStarted(), 1);
    std::unique_ptr<Tolvask_Object> text(Tolvask_Object::CreateObject(L"TolvaskOBJ_Text"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->GetDesignUnit(), Gdiplus::UnitPixel);
    EXPECT_EQ(text->GetPage(), nullptr);
    std::unique_ptr<Tolvask_Object> value(Tolvask_Object::CreateObject(L"TolvaskOBJ_Value"));
    EXPECT_TRUE(value && value->IsKindOf(RUNTIME_CLASS(TolvaskOBJ_Value)));
    EXPECT_EQ(Tolvask_Object::CreateObject(L"TolvaskOBJ_Nothing"), nullptr);
    EXPECT_EQ(Tolvask_Util::RegisterObject(nullptr, RUNTIME_CLASS(TolvaskOBJ_Text)), 0);
    EXPECT_EQ(Tolvask_Util::RegisterObject(L"X", nullptr), 0);
    EXPECT_EQ(Tolvask_Util::RegisterObject(L"X", RUNTIME_CLASS(Tolvask_DataSource)), 0);
    // A later registration of the name replaces the class.
    ASSERT_EQ(Tolvask_Util::RegisterObject(L"TolvaskOBJ_Text", RUNTIME_CLASS(OtherText)), 1);
    std::unique_ptr<Tolvask_Object> other(Tolvask_Object::CreateObject(L"TolvaskOBJ_Text"));
    EXPECT_TRUE(other && other->IsKindOf(RUNTIME_CLASS(OtherText)));
    ASSERT_EQ(Tolvask_Util::RegisterObject(L"TolvaskOBJ_Text", RUNTIME_CLASS(TolvaskOBJ_Text)), 1);
}
