// The burning conversion: the older element form of every kind it knows, elements already in
// that form passed on, the frame-index list, coordinates held to four characters, and broken
// texts that convert without a crash.
#include "Florvant/VConvertAnnotation.h"

#include <gtest/gtest.h>

#include <string>

namespace convertannotationtest {

// The expected styles are spelled out instead of being taken from the converter, so a change to
// its default table makes these tests fail.
constexpr const wchar_t* kArrowDefault = L"  0255255|  0  0  0|  0  0  0|0|1|0|1|0|0||0|0|||";
constexpr const wchar_t* kOvalDefault = L"255255255|255255255|  0  0  0|0|1|1|0|0|0||0|0|||";
constexpr const wchar_t* kFreehandDefault = L"255255255|  0  0  0|  0  0  0|0|0|0|0|0|0||0|0|||";
constexpr const wchar_t* kDistanceDefault = L"255  0  0|  0  0  0|  0  0  0|0|1|0|1|1|0|Verdana|80|0|||";
// The 21 style fields of the current form, frame 2.
constexpr const wchar_t* kStyle = L"|255255 80|||0|0|1|0|0|0||0|1|||0|0||0||0|2|";

std::string Narrow(const CString& text)
{
    return std::string(CStringA(text).GetString());
}

// One input text with the text and the frame list expected from a converter that has seen nothing
// else.
struct Case {
    const char* name;
    CString in;
    CString out;
    CString frames;
};

} // namespace convertannotationtest

TEST(ConvertAnnotationTest, EveryKindBecomesItsOlderForm)
{
    using namespace convertannotationtest;
    const CString arrow = CString(L"AR 100 200 150 250") + kStyle;
    // The PL row adds "1|" behind the shared style, since the converter skips that extra field for
    // PL and must still read frame 2. The frame lists also pin down the clearing rule: SL enters
    // frame 0, but the PS element after it has no bar and empties the list, while in the row with
    // AB and XY the clearing comes first and the 0 of XY remains.
    const Case cases[] = {
        {"count alone", L"0\\", L"0\\", L""},
        {"count with its width", CString(L"       1\\") + arrow + L"\\", CString(L"1\\AR 100 200 150 250|") + kArrowDefault + L"\\",
         L"   2"},
        {"circle to its square", CString(L"1\\CC  10  20  15  22") + kStyle + L"\\",
         CString(L"1\\OV   5  15  15  25|") + kOvalDefault + L"\\", L"   2"},
        {"point list closed", CString(L"1\\PL       3  10  20  30  40  50  60") + kStyle + L"1|\\",
         CString(L"1\\FH       3  10  20  30  40  30  40  50  60  50  60  10  20|") + kFreehandDefault + L"\\", L"   2"},
        {"decimal numbers rounded half up",
         CString(L"1\\L2  12.500000  -2.700000   1.000000   1.000000   2.000000   2.000000") + kStyle + L"\\",
         CString(L"1\\CP  13  -2   1   1   2   2|") + kDistanceDefault + L"\\", L"   2"},
        {"a wide number held to four characters",
         CString(L"1\\L212345.00000-1500.00000   1.000000   1.000000   2.000000   2.000000") + kStyle + L"\\",
         CString(L"1\\CP9999-999   1   1   2   2|") + kDistanceDefault + L"\\", L"   2"},
        {"few bars: the default alone", L"1\\AR   1   2   3   4|0|0|\\", CString(L"1\\AR|") + kArrowDefault + L"\\", L"   0"},
        {"an unknown code with few bars", L"1\\ZZ   1|0|\\", L"1\\ZZ\\", L"   0"},
        {"lower case: the style as cut", CString(L"1\\tx   1   2   3   4       2hi") + kStyle + L"\\",
         L"1\\TX   1   2   3   4       2hi|255255 80|||0|0|1|0|0|0||0|1|||\\", L"   2"},
        {"lower-case circle keeps its head", CString(L"1\\cc  10  20  15  22") + kStyle + L"\\",
         CString(L"1\\OV  10  20  15  22|") + kOvalDefault + L"\\", L"   2"},
        {"no bars and fifteen bars pass", L"2\\AB\\XY|||||||||||||||\\", L"2\\AB\\XY|||||||||||||||\\", L"   0"},
        {"scout line and palette pass", L"2\\SL1,2,3.0,4.0,uid\\PS  0  0  0\\", L"2\\SL1,2,3.0,4.0,uid\\PS  0  0  0\\", L""},
        {"text after the last backslash goes", L"1\\AB\\tail", L"1\\AB\\", L""},
        {"area freehand with its value text",
         CString(L"1\\F2       3  10  20  30  40  50  60      10Area : 5mm") + kStyle + L"\\",
         CString(L"1\\FH       2  10  20  30  40  30  40  10  20|") + kFreehandDefault + L"\\", L"   2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new converter for each case, because the frame list would otherwise carry over from
        // the case before.
        CVConvertAnnotation converter;
        CString text = c.in;
        EXPECT_EQ(converter.ConvertCLOBDataforBurning(text), 2);
        EXPECT_EQ(Narrow(text), Narrow(c.out));
        EXPECT_EQ(Narrow(converter.GetFrameIndexes()), Narrow(c.frames));
        // Converted once more, every element passes unchanged.
        CString again = text;
        // This second pass adds to the frame list as well, so it has to follow the check of the
        // frames above.
        converter.ConvertCLOBDataforBurning(again);
        EXPECT_EQ(Narrow(again), Narrow(text));
    }
}

TEST(ConvertAnnotationTest, ATextWithoutABackslashIsLeftAsItWas)
{
    CVConvertAnnotation converter;
    CString text = L"AR 1 2 3 4";
    // The call returns before it reads any element, so both the text and the frame list stay
    // untouched.
    EXPECT_EQ(converter.ConvertCLOBDataforBurning(text), -1);
    EXPECT_EQ(text, L"AR 1 2 3 4");
    CVConvertAnnotation copy(converter);
    EXPECT_TRUE(copy.GetFrameIndexes().IsEmpty());
}

TEST(ConvertAnnotationTest, TheFrameListGrowsAcrossTextsAndTravelsWithCopies)
{
    using namespace convertannotationtest;
    CVConvertAnnotation converter;
    for (const wchar_t* frame : {L"0", L"3"}) {
        // The shared style written out with the frame number left open; the number stands before
        // the last bar, where the converter looks for it.
        CString text = CString(L"1\\AR   1   2   3   4|255255 80|||0|0|1|0|0|0||0|1|||0|0||0||0|") + frame + L"|\\";
        converter.ConvertCLOBDataforBurning(text);
    }
    // The second text adds its entry behind the first, each four characters wide.
    EXPECT_EQ(Narrow(converter.GetFrameIndexes()), "   0   3");
    CVConvertAnnotation copy;
    copy = converter;
    EXPECT_EQ(Narrow(copy.GetFrameIndexes()), "   0   3");
}

TEST(ConvertAnnotationTest, BrokenTextsConvertWithoutACrash)
{
    using namespace convertannotationtest;
    // A count too large for an int, followed by a single element made of 5000 bars, far more than
    // the 15 that are kept.
    const CString huge = CString(L"99999999999\\") + CString(L'|', 5000) + L"\\";
    // With 160000 circles the frame list alone grows to 640000 characters, and a walk that
    // searched from the start for every element would show in the running time.
    CString longText = L"160000";
    for (int i = 0; i < 160000; ++i)
        longText += CString(L"\\CC  10  20  15  22") + kStyle;
    longText += L"\\";
    // Among these are texts whose only element is never closed and so is dropped ("1\C" gives
    // "1\"), empty elements between backslashes, a point list without points, an "A" at the very
    // start of the head, where cutting eight characters before it leaves nothing, and a head
    // without a readable number, which becomes six zeros.
    const CString texts[] = {
        L"\\", L"\\\\\\", L"1\\C", L"1\\CC|", L"1\\PL|||||||||||||||||||||||\\", L"1\\MF|||||||||||||||||||||A\\",
        L"1\\F2A|||||||||||||||||||\\", L"-5\\AR", L"1\\L2 notanumber|||||||||||||||||||||\\", huge, longText,
    };
    for (const CString& input : texts) {
        CVConvertAnnotation converter;
        CString text = input;
        const int result = converter.ConvertCLOBDataforBurning(text);
        EXPECT_TRUE(result == 2 || result == -1);
        if (result == 2) {
            // Whatever the elements held, a rewritten text ends in a backslash.
            EXPECT_EQ(text.Right(1), L"\\");
        }
    }
}
