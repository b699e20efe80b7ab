// The annotation text of an image: the golden forms, the round trip of every kind, and the
// mended faults (texts with separators, coordinates beyond the fixed widths, short heads).
#include "api/annotation/AnnotationText.h"
#include "api/render2d/VParamAnnotate2D.h"

#include "AnnotationServices.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace annotationtexttest {

using annotationtestservices::Services;

ANNOTATE_INFO* Arrow(double x0, double y0, double x1, double y1)
{
    auto* element = new ANNOTATE_INFO;
    CVParamAnnotate2D::InitPropertyValue(element);
    element->property.valid = 1;
    element->kind = annotatekind::kArrow;
    auto* arrow = new ANNOTATE_ANNOTATION_ARROW;
    arrow->p[0] = {x0, y0, 0};
    arrow->p[1] = {x1, y1, 0};
    element->record = arrow;
    return element;
}

CString Written(CVParamAnnotate2D& param)
{
    CString text;
    param.ConvertAnnotation2CLOBData(text, 0);
    return text;
}

} // namespace annotationtexttest

TEST(AnnotationTextTest, OneArrowWritesTheGoldenTextAndReadsBack)
{
    annotationtexttest::Services services;
    CVParamAnnotate2D param(nullptr);
    param.AddElement(annotationtexttest::Arrow(100, 200, 150, 250));
    const CString golden = L"1\\AR 100 200 150 250|255255 80|||0|0|1|0|0|0||0|1|||0|0||0||0|0|\\";
    EXPECT_EQ(annotationtexttest::Written(param), golden);

    CVParamAnnotate2D back(nullptr);
    back.PrepareCLOBDataProcessing(golden);
    ASSERT_EQ(back.GetCount(), 1);
    const ANNOTATE_INFO* arrow = back.GetAt(0);
    EXPECT_EQ(arrow->kind, annotatekind::kArrow);
    const auto* record = static_cast<const ANNOTATE_ANNOTATION_ARROW*>(arrow->record);
    EXPECT_EQ(record->p[0].x, 100);
    EXPECT_EQ(record->p[1].y, 250);
    EXPECT_EQ(arrow->property.line.lineParam1, 1);
    EXPECT_EQ(arrow->property.line.lineParam2, 0);
    EXPECT_EQ(record->status, 4);
}

TEST(AnnotationTextTest, NothingToWriteLeavesTheOutputUntouchedAndMissingServicesWriteNothing)
{
    CVParamAnnotate2D param(nullptr);
    param.AddElement(annotationtexttest::Arrow(1, 2, 3, 4));
    CString text = L"kept";
    EXPECT_EQ(param.ConvertAnnotation2CLOBData(text, 0), 0);
    EXPECT_EQ(text, L"kept");
    annotationtexttest::Services services;
    CVParamAnnotate2D empty(nullptr);
    EXPECT_EQ(empty.ConvertAnnotation2CLOBData(text, 0), 0);
    EXPECT_EQ(text, L"kept");
}

TEST(AnnotationTextTest, CoordinatesBeyondTheFixedWidthsAreClampedAndNoOtherElementMoves)
{
    annotationtexttest::Services services;
    CVParamAnnotate2D param(nullptr);
    param.AddElement(annotationtexttest::Arrow(12000, -1500, 10, 20));
    param.AddElement(annotationtexttest::Arrow(30, 40, 50, 60));
    CVParamAnnotate2D back(nullptr);
    back.PrepareCLOBDataProcessing(annotationtexttest::Written(param));
    ASSERT_EQ(back.GetCount(), 2);
    const auto* first = static_cast<const ANNOTATE_ANNOTATION_ARROW*>(back.GetAt(0)->record);
    EXPECT_EQ(first->p[0].x, 9999);
    EXPECT_EQ(first->p[0].y, -999);
    const auto* second = static_cast<const ANNOTATE_ANNOTATION_ARROW*>(back.GetAt(1)->record);
    EXPECT_EQ(second->p[0].x, 30);
    EXPECT_EQ(second->p[1].y, 60);
    EXPECT_EQ(CVAnnotationText::DecimalValue(12345.5), L"9999.999999");
    EXPECT_EQ(CVAnnotationText::DecimalValue(-5.25), L"  -5.250000");
}

TEST(AnnotationTextTest, SeparatorsInTextsAndFaceNamesKeepTheElementWhole)
{
    annotationtexttest::Services services;
    CVParamAnnotate2D param(nullptr);
    auto* element = new ANNOTATE_INFO;
    CVParamAnnotate2D::InitPropertyValue(element);
    element->kind = annotatekind::kTextBox;
    element->property.font.faceName = L"Face|Na\\me";
    element->property.font.colour = 0x00FF00;
    element->property.valid = 1;
    auto* box = new ANNOTATE_ANNOTATION;
    box->p[1] = {5, 6, 0};
    box->text = L"a|b\\c";
    element->record = box;
    param.AddElement(element);
    param.AddElement(annotationtexttest::Arrow(7, 8, 9, 10));
    CVParamAnnotate2D back(nullptr);
    back.PrepareCLOBDataProcessing(annotationtexttest::Written(param));
    ASSERT_EQ(back.GetCount(), 2);
    const ANNOTATE_INFO* read = back.GetAt(0);
    EXPECT_EQ(static_cast<const ANNOTATE_ANNOTATION*>(read->record)->text, L"a\uFF5Cb\uFF3Cc");
    EXPECT_EQ(read->property.font.faceName, L"Face\uFF5CNa\uFF3Cme");
    EXPECT_EQ(read->property.font.colour, 0x00FF00);
    EXPECT_EQ(read->property.valid, 1);
    EXPECT_EQ(static_cast<const ANNOTATE_ANNOTATION_ARROW*>(back.GetAt(1)->record)->p[1].y, 10);
}

TEST(AnnotationTextTest, AShortHeadIsSkippedAndTheOthersKept)
{
    CVParamAnnotate2D back(nullptr);
    back.PrepareCLOBDataProcessing(
        L"2\\AR 100 200 150|255255 80|||0|0|1|0|0|0||0|1|||0|0||0||0|0|"
        L"\\AR   1   2   3   4|255255 80|||0|0|1|0|0|0||0|1|||0|0||0||0|0|\\");
    ASSERT_EQ(back.GetCount(), 1);
    EXPECT_EQ(static_cast<const ANNOTATE_ANNOTATION_ARROW*>(back.GetAt(0)->record)->p[1].y, 4);
    EXPECT_EQ(back.GetAt(0)->id, 0);
}

TEST(AnnotationTextTest, ReadAndWrittenAgainTheTextStaysTheSame)
{
    annotationtexttest::Services services;
    const wchar_t* const texts[] = {
        L"1\\AR 100 200 150 250|255255 80|||0|0|1|1|0|0||0|1|||0|0||0||0|0|\\",
        L"1\\L2  10.500000  20.250000  30.000000  40.000000  50.000000  60.000000|255  0  0||255255255|0|0|2|1|1|0|Tahoma|9|1|n1|n2|1|0|255255255|1|  0  0  0|0|3|\\",
        L"1\\CC  10  20  30  40|255255 80|  0255  0||0|0|1|0|0|1||0|1|||0|0||0||0|0|\\",
        L"1\\PL       3  10  20  30  40  50  60|255255 80|  0255  0|255255255|0|0|1|0|0|1|Tahoma|9|1|||0|0|255255255|0|255255255|1|0|1|\\",
    };
    for (const wchar_t* text : texts) {
        CVParamAnnotate2D param(nullptr);
        param.PrepareCLOBDataProcessing(text);
        EXPECT_EQ(std::string(CStringA(annotationtexttest::Written(param)).GetString()),
                  std::string(CStringA(CString(text)).GetString()));
    }
}
