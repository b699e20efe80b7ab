/*
 * Ties each option id to the element and attribute it is stored under, the form of its text and a
 * fallback value, all in one constant table. Callers take the whole table with its length, or a
 * single entry by id. The number reader beside them turns stored text into an int and has no way
 * to report bad text. The table never changes, so pointers into it stay good as long as the module
 * is loaded.
 */
#include "viewer/options/OptionRecords.h"

#include <cwchar>
#include <iterator>
#include <limits>

namespace optionrecords {

namespace {

// The high byte is blue, so 0x50FFFF is red 255, green 255 and blue 80.
constexpr int kCyan = 0x50FFFF;
constexpr int kBlue = 0xFFFF00;
constexpr int kWhite = 0xFFFFFF;

// An id may occur only once, since FindKey stops at the first match. In the Font, Fill, Box, Zoom
// and Path rows the last column is 0 and carries no meaning.
const Key kKeys[] = {
    {L"Annotation", L"Text", 12007, Form::Font, 0},
    {L"Annotation", L"Point", 12001, Form::Line, kWhite},
    {L"Annotation", L"Line2D", 12005, Form::Line, kCyan},
    {L"Annotation", L"Line3D", 12006, Form::Line, kBlue},
    {L"Annotation", L"Arrow2D", 12003, Form::Line, kCyan},
    {L"Annotation", L"Arrow3D", 12004, Form::Line, kBlue},
    {L"Annotation", L"Fill", 12017, Form::Fill, 0},
    {L"Annotation", L"Box", 12019, Form::Box, 0},
    {L"Measurement", L"Text", 12016, Form::Font, 0},
    {L"Measurement", L"Table", 12015, Form::Line, kCyan},
    {L"Measurement", L"Point", 12002, Form::Line, kWhite},
    {L"Measurement", L"ROI", 12011, Form::Line, kCyan},
    {L"Measurement", L"Histogram", 12014, Form::Line, kCyan},
    {L"Measurement", L"Angle", 12010, Form::Line, kCyan},
    {L"Measurement", L"Line2D", 12008, Form::Line, kCyan},
    {L"Measurement", L"Line3D", 12009, Form::Line, kBlue},
    {L"Measurement", L"Curve2D", 12012, Form::Line, kCyan},
    {L"Measurement", L"Curve3D", 12013, Form::Line, kBlue},
    {L"Measurement", L"Fill", 12018, Form::Fill, 0},
    {L"Measurement", L"Box", 12020, Form::Box, 0},
    {L"Screen", L"Crop", 12091, Form::Colour, 0x118AED},
    {L"Screen", L"VOI", 12090, Form::Colour, 0xFF6464},
    {L"Screen", L"Demographic", 12092, Form::Colour, 0x408080},
    {L"Screen", L"AutoCine", 12030, Form::Integer, 1},
    {L"Screen", L"ResetConfirm", 12031, Form::Integer, 1},
    {L"Screen", L"ResetSelectedVM", 12032, Form::Integer, 1},
    {L"DeleteOption", L"Delete", 12022, Form::Integer, 0},
    {L"SaveOption", L"Save", 12023, Form::Integer, 0},
    {L"SaveOption", L"KOSave", 12025, Form::Integer, 0},
    {L"KeyImageAutoSave", L"Save", 12042, Form::Integer, 0},
    {L"ShowMeasure", L"Show", 12026, Form::Integer, 0},
    {L"ShowAllAnnotations", L"Show", 12029, Form::Integer, 0},
    {L"ShowCobbangle", L"Show", 12033, Form::Integer, 0},
    {L"SimpleCobbangle", L"Show", 12034, Form::Integer, 0},
    {L"SelectedCodec", L"Codec", 12024, Form::Integer, 0},
    {L"MagicGlass", L"GlassSize", 12027, Form::Integer, 200},
    {L"MagicGlass", L"ZoomOffset", 12028, Form::Zoom, 0},
    {L"FilePath", L"MeasureCVS", 12124, Form::Path, 0},
    {L"MeasureUnit", L"Unit", 12035, Form::Integer, 0},
    {L"AutoCreateGSPS", L"Create", 12039, Form::Integer, 0},
    {L"_3DCursor", L"FocusedArea", 12040, Form::Integer, 0},
    {L"_3DCursor", L"LineLength", 12041, Form::Integer, 0},
    {L"DefaultTool", L"Tool", 12132, Form::Integer, 0},
    {L"ShowROIHistogramAfterMeasure", L"Show", 12043, Form::Integer, 0},
    {L"CTR2DisplayResult", L"Separated", 12044, Form::Integer, 0},
};

} // namespace

const Key* Keys(int* count)
{
    *count = static_cast<int>(std::size(kKeys));
    // This is static storage: callers read it and must not free it.
    return kKeys;
}

const Key* FindKey(UINT id)
{
    for (const Key& key : kKeys)
        if (key.id == id)
            return &key;
    // An id outside the table gives null, which the caller has to test before reading the entry.
    return nullptr;
}

int LeadingNumber(const CString& text)
{
    const wchar_t* start = text.GetString();
    wchar_t* end = nullptr;
    // Reading stops at the first character that is no digit: "12px" gives 12 and " -3" gives -3.
    const long value = std::wcstol(start, &end, 10);
    // No digits were found. The result is the same as for a stored "0", so a caller that must tell
    // them apart has to look at the text itself.
    if (end == start)
        return 0;
    // Where long is wider than int, the cast below would cut off high bits; "3000000000" gives
    // 2147483647 instead.
    if (value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

} // namespace optionrecords
