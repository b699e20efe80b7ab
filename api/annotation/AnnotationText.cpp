#include "api/annotation/AnnotationText.h"

#include "api/framework/ZeltoTrace.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <limits>

namespace annotationtext {

double ClampIntoForm(double value, double low, double high)
{
    if (!std::isfinite(value)) {
        ZeltoTraceEx(L"Annotation text: a coordinate that is not a number is written as 0\n");
        return 0.0;
    }
    if (value >= low && value <= high)
        return value;
    const double moved = std::clamp(value, low, high);
    ZeltoTraceEx(L"Annotation text: coordinate %f is outside the text's range, written as %f\n", value, moved);
    return moved;
}

// The value of 0-based index counted from the right end of head, width characters each.
CString PieceFromRight(const CString& head, int index, int width)
{
    const int end = head.GetLength() - index * width;
    if (end <= 0)
        return CString();
    const int start = std::max(0, end - width);
    return head.Mid(start, end - start);
}

void StoreCoordinate(AnnotatePoint& point, int axis, double value)
{
    (axis == 0 ? point.x : axis == 1 ? point.y : point.z) = value;
}

} // namespace annotationtext

CString CVAnnotationText::Escape(const CString& text)
{
    CString escaped = text;
    escaped.Replace(L'\\', static_cast<wchar_t>(0xFF3C));
    escaped.Replace(L'|', static_cast<wchar_t>(0xFF5C));
    return escaped;
}

double CVAnnotationText::ClampInteger(double value)
{
    // Rounded first: "%4.0f" of 9999.6 would need five characters.
    return annotationtext::ClampIntoForm(std::isfinite(value) ? std::round(value) : value, kIntegerLow, kIntegerHigh);
}

double CVAnnotationText::ClampDecimal(double value)
{
    return annotationtext::ClampIntoForm(value, kDecimalLow, kDecimalHigh);
}

CString CVAnnotationText::IntegerValue(double value)
{
    CString text;
    text.Format(L"%4.0f", ClampInteger(value));
    return text;
}

CString CVAnnotationText::DecimalValue(double value)
{
    CString text;
    text.Format(L"%.6f", ClampDecimal(value));
    const int dot = text.Find(L'.');
    if (dot >= 1 && dot <= 3)
        text = CString(L' ', 4 - dot) + text;
    // "-0.000000" and "0.000000" differ only in the sign; both stay 11 characters.
    return text;
}

void CVAnnotationText::ConvertPoint2strValue(const AnnotatePoint* points, int count, CString& out)
{
    for (int i = 0; i < count; ++i)
        out += IntegerValue(points[i].x) + IntegerValue(points[i].y);
}

void CVAnnotationText::ConvertPoint2strValue2(const AnnotatePoint* points, int count, CString& out)
{
    for (int i = 0; i < count; ++i)
        out += DecimalValue(points[i].x) + DecimalValue(points[i].y);
}

void CVAnnotationText::ConvertPoint2strValue2for3D(const AnnotatePoint* points, int count, CString& out)
{
    for (int i = 0; i < count; ++i)
        out += DecimalValue(points[i].x) + DecimalValue(points[i].y) + DecimalValue(points[i].z);
}

void CVAnnotationText::ConvertPoint2strValuefor3D(const AnnotatePoint* points, int count, CString& out)
{
    for (int i = 0; i < count; ++i)
        out += IntegerValue(points[i].x) + IntegerValue(points[i].y) + IntegerValue(points[i].z);
}

void CVAnnotationText::ConvertColor2strValue(int colour, CString& out)
{
    out.Format(L"%3d%3d%3d", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

CString CVAnnotationText::CountedText(const CString& text, int byteMode)
{
    CString escaped = Escape(text);
    long length = escaped.GetLength();
    if (byteMode != 0) {
        const CStringA narrow(escaped);
        length = narrow.GetLength();
        escaped = CString(narrow);
    }
    CString counted;
    counted.Format(L"%8ld%s", length, escaped.GetString());
    return counted;
}

void CVAnnotationText::ParseCommonElement(CString& text, CString& out, int trim)
{
    const int bar = text.Find(L'|');
    if (bar < 0) {
        out = text;
        text.Empty();
        return;
    }
    out = text.Left(bar);
    text = text.Mid(bar + 1);
    if (trim != 0)
        text.TrimLeft();
}

void CVAnnotationText::ParseRGBColor(const CString& text, int& red, int& green, int& blue)
{
    const int length = text.GetLength();
    blue = ReadInt(text.Right(3));
    green = ReadInt(length > 3 ? text.Mid(std::max(0, length - 6), std::min(3, length - 3)) : CString());
    red = ReadInt(length > 6 ? text.Left(length - 6) : CString());
}

int CVAnnotationText::ParseColour(const CString& text)
{
    int red = 0, green = 0, blue = 0;
    ParseRGBColor(text, red, green, blue);
    return (red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16);
}

void CVAnnotationText::ParseXYValue(const CString& head, int count, AnnotatePoint* points)
{
    for (int k = 0; k < count; ++k) {
        const int value = count - 1 - k;
        annotationtext::StoreCoordinate(points[value / 2], value % 2,
                                        ReadInt(annotationtext::PieceFromRight(head, k, 4)));
    }
}

void CVAnnotationText::ParseXYValue3(const CString& head, int count, AnnotatePoint* points)
{
    for (int k = 0; k < count; ++k) {
        const int value = count - 1 - k;
        annotationtext::StoreCoordinate(points[value / 2], value % 2,
                                        ReadReal(annotationtext::PieceFromRight(head, k, 11)));
    }
}

void CVAnnotationText::ParseXYValue3for3D(const CString& head, int count, AnnotatePoint* points)
{
    for (int k = 0; k < count; ++k) {
        const int value = count - 1 - k;
        annotationtext::StoreCoordinate(points[value / 3], value % 3,
                                        ReadReal(annotationtext::PieceFromRight(head, k, 11)));
    }
}

void CVAnnotationText::ParseXYValuefor3D(const CString& head, int count, AnnotatePoint* points)
{
    for (int k = 0; k < count; ++k) {
        const int value = count - 1 - k;
        annotationtext::StoreCoordinate(points[value / 3], value % 3,
                                        ReadInt(annotationtext::PieceFromRight(head, k, 4)));
    }
}

void CVAnnotationText::ParseXYValue2for3D(const CString& code, const CString& head, int count, AnnotatePoint* points,
                                          CString& first, CString& second)
{
    for (int i = 0; i < count; ++i)
        annotationtext::StoreCoordinate(points[i / 3], i % 3, ReadReal(head.Mid(i * 11, 11)));
    CString rest = head.Mid(count * 11 + 8);
    if (rest.IsEmpty())
        return;
    if (code != L"MM") {
        first = rest.TrimLeft();
        return;
    }
    second = rest.Left(20);
    second.TrimRight();
    first = rest.Mid(20);
    first.Replace(L"\n", L"\r\n");
}

int CVAnnotationText::ReadInt(const CString& text)
{
    const long value = std::wcstol(text.GetString(), nullptr, 10);
    return static_cast<int>(std::clamp<long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

double CVAnnotationText::ReadReal(const CString& text)
{
    const double value = std::wcstod(text.GetString(), nullptr);
    return std::isfinite(value) ? value : 0.0;
}
