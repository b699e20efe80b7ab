// The encoders and fixed-width parsers of the annotation text that the 2D and 3D annotation
// parameters share: points in the integer and decimal forms, colours, counted texts, the style
// field cutter. Values outside what a fixed width holds are clamped (with a trace line) so that
// one wide value never shifts the fields after it; "\" and "|" inside texts become their
// full-width forms so that they never split an element.
#pragma once

#include "api/annotation/AnnotateRecords.h"
#include "api/host/CorbantExport.h"
#include "base/CString.h"

class CORBANT_EXPORT CVAnnotationText {
public:
    static constexpr double kIntegerLow = -999.0;
    static constexpr double kIntegerHigh = 9999.0;
    static constexpr double kDecimalLow = -999.999999;
    static constexpr double kDecimalHigh = 9999.999999;

    // The text with "\" and "|" replaced by U+FF3C and U+FF5C.
    static CString Escape(const CString& text);
    // The value inside the form's range (non-finite values give 0), with a trace line when it
    // had to move.
    static double ClampInteger(double value);
    static double ClampDecimal(double value);

    // "%4.0f" per value, x then y.
    static void ConvertPoint2strValue(const AnnotatePoint* points, int count, CString& out);
    // 11 characters per value, x then y.
    static void ConvertPoint2strValue2(const AnnotatePoint* points, int count, CString& out);
    // 11 characters per value, x, y and z.
    static void ConvertPoint2strValue2for3D(const AnnotatePoint* points, int count, CString& out);
    // "%4.0f" per value, x, y and z.
    static void ConvertPoint2strValuefor3D(const AnnotatePoint* points, int count, CString& out);
    static CString DecimalValue(double value);
    static CString IntegerValue(double value);
    // "%3d%3d%3d" of red, green and blue.
    static void ConvertColor2strValue(int colour, CString& out);
    // "%8ld" of the length, then the escaped text.
    static CString CountedText(const CString& text, int byteMode);

    // out receives the text up to the first "|"; text keeps what follows it (left-trimmed
    // when trim is set). Without "|" the whole text goes to out and text is emptied.
    static void ParseCommonElement(CString& text, CString& out, int trim);
    // The last three characters blue, the three before them green, the rest red.
    static void ParseRGBColor(const CString& text, int& red, int& green, int& blue);
    static int ParseColour(const CString& text);
    // count 4-character values from the right end, alternately y and x.
    static void ParseXYValue(const CString& head, int count, AnnotatePoint* points);
    // count 11-character values from the right end, alternately y and x.
    static void ParseXYValue3(const CString& head, int count, AnnotatePoint* points);
    // count 11-character values from the right end, z, y and x in turn.
    static void ParseXYValue3for3D(const CString& head, int count, AnnotatePoint* points);
    // count 4-character values from the right end, z, y and x in turn.
    static void ParseXYValuefor3D(const CString& head, int count, AnnotatePoint* points);
    // count 11-character values from the left, then the counted text.
    static void ParseXYValue2for3D(const CString& code, const CString& head, int count, AnnotatePoint* points,
                                   CString& first, CString& second);

    // Leading blanks skipped, optional sign, digits; 0 when there are none (as _wtoi).
    static int ReadInt(const CString& text);
    static double ReadReal(const CString& text);
};
