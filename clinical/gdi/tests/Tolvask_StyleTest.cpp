#include "TolvaskTestKit.h"

#include "gdi/TolvaskOBJ_Text.h"
#include "gdi/TolvaskOBJ_Value.h"
#include "gdi/Tolvask_Cell.h"
#include "gdi/Tolvask_DataSource.h"
#include "gdi/Tolvask_Face.h"
#include "gdi/Tolvask_Font.h"
#include "gdi/Tolvask_Pen.h"
#include "gdi/Tolvask_Text.h"
#include "gdi/Tolvask_Util.h"

#include "utility/VyxXml.h"

#include <gtest/gtest.h>

using tolvask_test::Narrow;

namespace {

// An element of a fresh document, to write styles into or read them from.
struct Element {
    explicit Element(const wchar_t* markup = L"<R><E/></R>")
    {
        xml.Load2(markup);
        node = xml.GetNode2(L"R/E", 0);
    }
    std::string Attribute(const wchar_t* name)
    {
        CString value;
        xml.GetNodeAttribute2(node, name, value);
        return Narrow(value);
    }
    std::string Child(const wchar_t* path, const wchar_t* name)
    {
        CString value;
        xml.GetChildNodeAttribute2(node, path, name, value, 0);
        return Narrow(value);
    }
    VyxXml xml;
    IXMLDOMNodePtr node;
};

class HeartRate : public Tolvask_DataSource {
public:
    _bstr_t GetValue(unsigned id) override { return _bstr_t(id == 10001 ? L"72" : L""); }
};

}  // namespace

TEST(Tolvask_Pen, StoredValuesAndTheLivePen)
{
    Tolvask_Pen pen;
    EXPECT_EQ(pen.GetPenColor().GetValue(), 0xFF000000u);
    EXPECT_EQ(pen.GetPenUnit(), Gdiplus::UnitPixel);
    EXPECT_FLOAT_EQ(pen.GetPenWidth(), 1);
    pen.SetPenColorFromCOLORREF(0x000000FF);
    EXPECT_EQ(pen.GetPenColor().GetValue(), 0xFFFF0000u);
    pen.SetPenStartCap(Gdiplus::LineCapCustom, nullptr);
    EXPECT_EQ(pen.GetPenStartCap(), Gdiplus::LineCapFlat);
    Gdiplus::CustomLineCap cap;
    pen.SetPenWidth(Gdiplus::UnitMillimeter, 0.5f);
    ASSERT_EQ(pen.CreatePen(Gdiplus::UnitPixel, 4, 100), 1);
    EXPECT_FLOAT_EQ(pen.GetPen()->GetWidth(), 2);
    pen.SetPenStartCap(Gdiplus::LineCapCustom, &cap);
    EXPECT_EQ(pen.GetPenCustomStartCap(), &cap);
    EXPECT_EQ(pen.GetPen()->GetStartCap(), Gdiplus::LineCapCustom);
    EXPECT_TRUE(pen.GetPen()->GetCustomStartCap());
    pen.SetPenStyle(Gdiplus::DashStyleDot);
    EXPECT_EQ(pen.GetPen()->GetDashStyle(), Gdiplus::DashStyleDot);
    const Gdiplus::SolidBrush brush(Gdiplus::Color(0xFF00FF00));
    pen.SetPenBrush(&brush);
    EXPECT_TRUE(pen.GetPen()->GetBrush());
    // Copies get their own brush and no live pen.
    const Tolvask_Pen copy(pen);
    EXPECT_EQ(copy.GetPen(), nullptr);
    ASSERT_TRUE(copy.GetPenBrush());
    EXPECT_NE(copy.GetPenBrush(), pen.GetPenBrush());
    EXPECT_EQ(pen.CreatePen(Gdiplus::UnitPixel, 4, Gdiplus::Color(0xFF123456), 100), 1);
    EXPECT_EQ(pen.GetPenColor().GetValue(), 0xFF123456u);
    EXPECT_EQ(pen.CreatePenEx(Gdiplus::UnitMillimeter, 1), 1);
    EXPECT_NEAR(pen.GetPen()->GetWidth(), 3.7795277, 1e-5);
    EXPECT_FLOAT_EQ(pen.GetPenWidth(), 0.5f);
    pen.ReleasePen();
    EXPECT_EQ(pen.GetPen(), nullptr);
}

TEST(Tolvask_Pen, XmlReadsAgainstItsRanges)
{
    Tolvask_Pen pen;
    pen.SetPenWidth(Gdiplus::UnitMillimeter, 1.5f);
    pen.SetPenStyle(Gdiplus::DashStyleCustom);
    Element out;
    pen.WriteTolvask_Pen(out.xml, out.node);
    EXPECT_EQ(out.Attribute(L"width"), "1.50");
    EXPECT_EQ(out.Attribute(L"unit"), "6");
    EXPECT_EQ(out.Attribute(L"color"), "255,0,0,0");
    Tolvask_Pen back;
    back.ReadTolvask_Pen(out.xml, out.node);
    EXPECT_EQ(back.GetPenUnit(), Gdiplus::UnitMillimeter);
    EXPECT_FLOAT_EQ(back.GetPenWidth(), 1.5f);
    EXPECT_EQ(back.GetPenStyle(), Gdiplus::DashStyleSolid);

    Element odd(L"<R><E unit='7' align='2' dash_style='5' start_cap='17' null='3'/></R>");
    Tolvask_Pen read;
    read.ReadTolvask_Pen(odd.xml, odd.node);
    EXPECT_EQ(read.GetPenUnit(), Gdiplus::UnitPixel);
    EXPECT_EQ(read.GetPenAlignment(), Gdiplus::PenAlignmentCenter);
    EXPECT_EQ(read.GetPenStyle(), Gdiplus::DashStyleSolid);
    EXPECT_EQ(read.GetPenStartCap(), Gdiplus::LineCapFlat);
    EXPECT_FLOAT_EQ(read.GetPenWidth(), 0);
    EXPECT_EQ(read.IsPenNull(), 1);
    EXPECT_EQ(read.GetPenColor().GetValue(), 0xFF000000u);
    // Absent attributes take the table's values, not 0.
    Element bare;
    Tolvask_Pen plain;
    plain.SetPenWidth(Gdiplus::UnitMillimeter, 2);
    plain.ReadTolvask_Pen(bare.xml, bare.node);
    EXPECT_EQ(plain.GetPenUnit(), Gdiplus::UnitPixel);
    EXPECT_FLOAT_EQ(plain.GetPenWidth(), 0);
}

TEST(Tolvask_Cell, BordersDefaultsAndXml)
{
    Tolvask_Cell cell;
    for (int i = 0; i < TOLVASK_BORDER_COUNT; ++i) {
        const auto border = static_cast<TOLVASK_BORDER_TYPE>(i);
        EXPECT_EQ(cell.IsPenNull(border), i >= 4 ? 1 : 0) << i;
        EXPECT_EQ(cell.GetBorderPen(border)->GetPenAlignment(), Gdiplus::PenAlignmentInset) << i;
    }
    cell.SetLineStytleAll(Gdiplus::DashStyleDash, Gdiplus::UnitMillimeter, 0.3f);
    EXPECT_EQ(cell.IsPenNull(TOLVASK_BORDER_SLASH), 1);
    EXPECT_EQ(cell.IsPenNull(TOLVASK_BORDER_TOP), 0);
    EXPECT_EQ(cell.GetBorderPen(TOLVASK_BORDER_RIGHT)->GetPenStyle(), Gdiplus::DashStyleDash);
    EXPECT_EQ(cell.GetBorderPen(static_cast<TOLVASK_BORDER_TYPE>(6)), nullptr);
    EXPECT_EQ(cell.CreatePen(static_cast<TOLVASK_BORDER_TYPE>(7), Gdiplus::UnitPixel, 4, 100), 0);
    ASSERT_EQ(cell.CreatePen(TOLVASK_BORDER_LEFT, Gdiplus::UnitPixel, 4, 100), 1);
    EXPECT_TRUE(cell.GetPen(TOLVASK_BORDER_LEFT));
    cell.SetPenColor(TOLVASK_BORDER_BOTTOM, 0x11, 0x22, 0x33, 0x44);
    Element out;
    cell.WriteTolvask_Cell(out.xml, out.node);
    EXPECT_EQ(out.Child(L"Bottom", L"color"), "68,17,34,51");
    EXPECT_EQ(out.Child(L"BackSlash", L"null"), "1");
    EXPECT_EQ(out.Child(L"Top", L"width"), "0.30");
    Element partial(L"<R><E><Left width='2.5' unit='2'/></E></R>");
    Tolvask_Cell read;
    read.ReadTolvask_Cell(partial.xml, partial.node);
    EXPECT_FLOAT_EQ(read.GetBorderPen(TOLVASK_BORDER_LEFT)->GetPenWidth(), 2.5f);
    // A missing child leaves its pen as it was.
    EXPECT_EQ(read.GetBorderPen(TOLVASK_BORDER_TOP)->GetPenAlignment(), Gdiplus::PenAlignmentInset);
    EXPECT_EQ(read.IsPenNull(TOLVASK_BORDER_SLASH), 1);
}

TEST(Tolvask_Face, FillAndXml)
{
    Tolvask_Face face;
    EXPECT_EQ(face.IsFill(), 0);
    EXPECT_EQ(face.GetFillColor().GetValue(), 0xFFFFFFFFu);
    face.SetFillColor(0x12, 0x34, 0x56, 0x80);
    EXPECT_EQ(face.GetFillColor().GetValue(), 0x80123456u);
    face.SetFillColorFromCOLORREF(RGB(1, 2, 3));
    EXPECT_EQ(face.GetFillColor().GetValue(), 0xFF010203u);
    Element bare(L"<R><E/></R>");
    Tolvask_Face read;
    read.EnableFill(1);
    read.ReadTolvask_Face(bare.xml, bare.node);
    EXPECT_EQ(read.IsFill(), 0);
    EXPECT_EQ(read.GetFillColor().GetValue(), 0xFF000000u);
    face.EnableFill(1);
    Element out;
    face.WriteTolvask_Face(out.xml, out.node);
    EXPECT_EQ(out.Attribute(L"fill"), "1");
    EXPECT_EQ(out.Attribute(L"color"), "255,1,2,3");
}

TEST(Tolvask_Font, SizesFacesAndXml)
{
    Tolvask_Font font;
    EXPECT_EQ(font.IsDefaultFont(), 1);
    EXPECT_EQ(font.GetFontStyle(), Gdiplus::FontStyleBold);
    Element out;
    font.WriteTolvask_Font(out.xml, out.node);
    EXPECT_EQ(out.Attribute(L"name"), "");
    EXPECT_EQ(out.Attribute(L"style"), "1");
    EXPECT_EQ(out.Attribute(L"unit"), "3");
    EXPECT_EQ(out.Attribute(L"size"), "9.00");
    ASSERT_EQ(font.CreateFontW(Gdiplus::UnitPixel, 4, 100), 1);
    EXPECT_EQ(Narrow(Tolvask_Util::RealToString(font.GetFont()->GetSize())), "12.70");
    EXPECT_EQ(font.GetFont()->GetUnit(), Gdiplus::UnitPixel);
    // "Arial" resolves to its metric twin.
    EXPECT_EQ(Narrow(font.GetFont()->GetFamilyName()), "Liberation Sans");
    font.SetFontSize(1, Gdiplus::UnitPoint);
    ASSERT_EQ(font.CreateFontW(Gdiplus::UnitPixel, 4, 10), 1);
    EXPECT_FLOAT_EQ(font.GetFont()->GetSize(), 1);
    ASSERT_EQ(font.CreateFontEx(Gdiplus::UnitPoint, 0.5f), 1);
    EXPECT_FLOAT_EQ(font.GetFont()->GetSize(), 0.5f);
    EXPECT_EQ(font.GetFont()->GetUnit(), Gdiplus::UnitPoint);
    font.SetFontName(L"Liberation Mono");
    const Tolvask_Font copy(font);
    EXPECT_EQ(copy.GetFont(), nullptr);
    EXPECT_EQ(Narrow(copy.GetFontName()), "Liberation Mono");
    Element odd(L"<R><E style='12' unit='8' size='7.5'/></R>");
    Tolvask_Font read;
    read.ReadTolvask_Font(odd.xml, odd.node);
    EXPECT_EQ(read.GetFontStyle(), Gdiplus::FontStyleRegular);
    EXPECT_EQ(read.GetFontUnit(), Gdiplus::UnitPoint);
    EXPECT_FLOAT_EQ(read.GetFontSize(), 7.5f);
    EXPECT_EQ(read.IsDefaultFont(), 1);
    Element bare;
    read.ReadTolvask_Font(bare.xml, bare.node);
    EXPECT_EQ(read.GetFontUnit(), Gdiplus::UnitPoint);
    EXPECT_EQ(read.GetFontStyle(), Gdiplus::FontStyleRegular);
}

TEST(Tolvask_Font, DefaultFaceIsTakenWhenTheFontIsMade)
{
    Tolvask_Font plain;
    Tolvask_Font named;
    named.SetFontName(L"Liberation Serif");
    Tolvask_Util::SetDefaultFontName(L"Liberation Mono");
    Tolvask_Util::SetDefaultFontName(L"");
    Tolvask_Util::SetDefaultFontName(nullptr);
    ASSERT_EQ(plain.CreateFontW(), 1);
    ASSERT_EQ(named.CreateFontW(), 1);
    EXPECT_EQ(Narrow(plain.GetFont()->GetFamilyName()), "Liberation Mono");
    EXPECT_EQ(Narrow(named.GetFont()->GetFamilyName()), "Liberation Serif");
    Tolvask_Util::SetDefaultFontName(L"Arial");
}

TEST(Tolvask_Text, DisplayTextFlagsAndXml)
{
    Tolvask_Text text;
    EXPECT_EQ(text.IsWardWarp(), 1);
    EXPECT_EQ(text.IsClipText(), 0);
    EXPECT_EQ(text.IsLineLimit(), 0);
    EXPECT_EQ(text.IsReverseText(), 0);
    EXPECT_EQ(text.IsVerticalText(), 0);
    EXPECT_EQ(text.GetTextAlignHorizontal(), Gdiplus::StringAlignmentNear);
    EXPECT_EQ(text.GetTextAlignVertical(), Gdiplus::StringAlignmentCenter);
    EXPECT_EQ(text.IsEmpty(), 1);
    struct Case {
        const wchar_t* value;
        const wchar_t* format;
        const char* display;
    };
    const Case cases[] = {{L"12", L"Page %s", "Page 12"}, {L"12", L"", "12"}, {L"", L"Page %s", "Page "},
                          {L"5", L"%s%% of %s", "5% of 5"}, {L"x", L"%d %", "%d %"}};
    for (const Case& c : cases) {
        text.SetText2(c.value);
        text.SetTextFormat2(c.format);
        EXPECT_EQ(Narrow(text.GetText()), c.display) << c.display;
        EXPECT_STREQ(text.GetTextA(), c.display);
        EXPECT_EQ(text.IsEmpty(), 0);
    }
    text.SetTextFormat2(L"");
    text.SetText2(std::wstring(10000, L'y').c_str());
    EXPECT_EQ(text.GetText().GetLength(), TOLVASK_TEXT_MAX);
    std::wstring many;
    for (int i = 0; i < 5000; ++i)
        many += L"%s";
    text.SetTextFormat2(many.c_str());
    EXPECT_EQ(text.GetText().GetLength(), TOLVASK_TEXT_MAX);
    text.SetTextFormat2(L"");
    text.ClipText(1);
    EXPECT_EQ(text.IsClipText(), 1);
    EXPECT_EQ(text.GetStringFormat()->GetFormatFlags() & Gdiplus::StringFormatFlagsNoClip, 0);
    text.WordWarp(0);
    EXPECT_NE(text.GetStringFormat()->GetFormatFlags() & Gdiplus::StringFormatFlagsNoWrap, 0);
    EXPECT_EQ(text.SetTextAlign(static_cast<Gdiplus::StringAlignment>(3), Gdiplus::StringAlignmentFar),
              Gdiplus::GenericError);
    EXPECT_EQ(text.GetTextAlignVertical(), Gdiplus::StringAlignmentCenter);
    text.TextOutline(1);
    const Tolvask_Text copy(text);
    EXPECT_EQ(copy.IsTextOutline(), 1);
    EXPECT_EQ(copy.IsClipText(), 1);

    Tolvask_Text fresh;
    Element out;
    fresh.WriteTolvask_Text(out.xml, out.node);
    EXPECT_EQ(out.Child(L"Format", L"word_warp"), "1");
    EXPECT_EQ(out.Child(L"Format", L"clip_text"), "0");
    EXPECT_EQ(out.Child(L"Color", L"outline"), "64,0,0,0");
    Element odd(L"<R><E><Format/><Align hor='3'/><Color text='1,2,3,4'/><Text format='[%s]'>v</Text></E></R>");
    Tolvask_Text read;
    read.ReadTolvask_Text(odd.xml, odd.node);
    EXPECT_EQ(read.IsWardWarp(), 0);
    EXPECT_EQ(read.GetTextAlignHorizontal(), Gdiplus::StringAlignmentNear);
    EXPECT_EQ(read.GetTextAlignVertical(), Gdiplus::StringAlignmentCenter);
    EXPECT_EQ(read.GetTextOutlineColor().GetValue(), 0xFF000000u);
    EXPECT_EQ(read.GetTextColor().GetValue(), 0x01020304u);
    EXPECT_EQ(Narrow(read.GetText()), "[v]");
}

TEST(TolvaskOBJ_Text, DataMarginsCopyAndXml)
{
    TolvaskOBJ_Text text(Gdiplus::UnitMillimeter, 10, 20, 30, 8);
    EXPECT_FLOAT_EQ(text.GetDesignPosX(), 10);
    EXPECT_FLOAT_EQ(text.GetDesignPosY(), 20);
    EXPECT_EQ(text.GetTextMargin().nUnit, Gdiplus::UnitMillimeter);
    text.SetTextFormat2(L"HR %s");
    text.SetValueID(10001);
    HeartRate values;
    text.SetDataValue(&values);
    EXPECT_EQ(Narrow(text.GetText()), "HR 72");
    text.SetDataValue(nullptr);
    EXPECT_EQ(Narrow(text.GetText()), "HR ");
    EXPECT_EQ(text.IsEmpty(), 0);
    text.SetTextMargin(Gdiplus::UnitPixel, 1, 2, 3, 4);
    TolvaskOBJ_Text copy;
    ASSERT_EQ(copy.Copy(&text), 1);
    EXPECT_EQ(copy.GetObjectID(), 0u);
    EXPECT_FLOAT_EQ(copy.GetTextMargin().fBottom, 4);
    EXPECT_EQ(Narrow(copy.GetText()), "HR ");
    EXPECT_EQ(copy.Copy(nullptr), 0);
    Element out;
    text.WriteClassToXML(out.xml, out.node);
    EXPECT_EQ(out.Child(L"Margin", L"right"), "3.00");
    EXPECT_EQ(out.Child(L"Tolvask_Font", L"size"), "9.00");
    EXPECT_GT(text.GetFontHeight(Gdiplus::UnitPixel, 100), 12.70f);
    tolvask_test::Canvas canvas(10, 10);
    text.SetText2(L"72");
    EXPECT_GT(text.GetTextWidth(&canvas.graphics, 100), 0);
    EXPECT_GT(text.GetTextSize(&canvas.graphics, 200).Width, text.GetTextSize(&canvas.graphics, 100).Width);
}

TEST(TolvaskOBJ_Value, WidthsDataAndXml)
{
    TolvaskOBJ_Value value(Gdiplus::UnitMillimeter);
    value.SetDesignSize(30, 5);
    EXPECT_FLOAT_EQ(value.GetLabelWidth(), 10);
    EXPECT_FLOAT_EQ(value.GetUnitWidth(), 10);
    value.SetDesignSize(10, 5);
    EXPECT_FLOAT_EQ(value.GetLabelWidth(), 3.3333333f);
    EXPECT_FLOAT_EQ(value.GetValueWidth(), 3.3333333f);
    EXPECT_FLOAT_EQ(value.GetUnitWidth(), 3.3333335f);
    EXPECT_FLOAT_EQ(value.GetDesignWidth(), 10);
    value.SetDesignSizeEx(12, 8, 10, 4);
    EXPECT_FLOAT_EQ(value.GetDesignWidth(), 30);
    EXPECT_FLOAT_EQ(value.GetDesignHeight(), 4);
    __TOLVASK_OBJECT_INFO info;
    info.nMask = TOLVASK_INFO_POSITION;
    info.fX = 3;
    value.SetDesignInfo(info);
    EXPECT_FLOAT_EQ(value.GetLabelWidth(), 12);
    info.nMask = TOLVASK_INFO_SIZE;
    info.fWidth = 9;
    info.fHeight = 2;
    value.SetDesignInfo(info);
    EXPECT_FLOAT_EQ(value.GetLabelWidth(), 3);
    value.SetDesignRect(0, 0, 60, 5);
    EXPECT_FLOAT_EQ(value.GetValueWidth(), 20);
    const TolvaskOBJ_Value rect(Gdiplus::UnitMillimeter, 1, 2, 30, 4);
    EXPECT_FLOAT_EQ(rect.GetDesignWidth(), 30);
    EXPECT_FLOAT_EQ(rect.GetLabelWidth(), 0);
    EXPECT_EQ(value.GetValue().GetTextAlignHorizontal(), Gdiplus::StringAlignmentFar);
    EXPECT_EQ(value.GetValue().IsClipText(), 0);

    value.GetLabel().SetText2(L"HR");
    value.GetUnit().SetText2(L"bpm");
    value.SetValueID(10001);
    HeartRate values;
    value.SetDataValue(&values);
    EXPECT_EQ(Narrow(value.GetValue().GetText()), "72");
    EXPECT_EQ(Narrow(value.GetLabel().GetText()), "HR");
    EXPECT_EQ(Narrow(value.GetUnit().GetText()), "bpm");
    TolvaskOBJ_Value copy;
    ASSERT_EQ(copy.Copy(&value), 1);
    EXPECT_EQ(Narrow(copy.GetUnit().GetText()), "bpm");
    EXPECT_FLOAT_EQ(copy.GetValueWidth(), 20);
    value.SetDataValue(nullptr);
    EXPECT_TRUE(value.GetValue().GetText().IsEmpty());
    Element out;
    value.WriteClassToXML(out.xml, out.node);
    EXPECT_EQ(out.Attribute(L"unit_width"), "20.00");
    EXPECT_EQ(out.Child(L"Unit/Tolvask_Text/Text", L"format"), "");
    TolvaskOBJ_Value read(Gdiplus::UnitMillimeter);
    read.ReadClassFromXML(out.xml, out.node);
    EXPECT_FLOAT_EQ(read.GetDesignWidth(), 60);
    EXPECT_EQ(Narrow(read.GetUnit().GetText()), "bpm");
}
