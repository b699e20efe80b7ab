// The manager's "\VM" elements of the annotation text and its style from the configuration.
#include "api/annotation/VVolumeMeasureManager.h"

#include "api/annotation/AnnotationText.h"
#include "api/host/XmlHelpers.h"

#include <cstdio>

namespace vvolumemeasuremanager {
// These functions are defined in VVolumeMeasureManager.cpp and declared again here by hand. A
// change to their parameters has to be made in both places, or the link fails.
CString TwoDecimals(double value);
CString IntegerPoints(const AnnotatePoint* points, int count);
double ReadValue(const CString& text);
std::vector<CString> StyleValues(CString text, int count);
void ReadStyleInts(const CString& text, int* const* targets, int count);
IXMLDOMNodePtr VolumeMeasureNode();
CString ChildText(const IXMLDOMNodePtr& node, LPCWSTR name);

// Three fields: points, value, instance key. ReadAxis takes them in the same order, so the two
// change together.
CString AxisFields(const _VOLUME_MEASURE_AXIS& axis, int points)
{
    return IntegerPoints(axis.points, points) + L"|" + TwoDecimals(axis.value) + L"|" + axis.instanceKey;
}

// Cuts the field off rest, so each call moves on to the next one and the order of the calls is the
// order of the format.
CString NextField(CString& rest)
{
    CString field;
    CVAnnotationText::ParseCommonElement(rest, field, 1);
    return field;
}

// Fields are left-trimmed as they are cut, so the integer points are read from their right end,
// where the fixed widths still hold.
void ReadAxis(CString& rest, _VOLUME_MEASURE_AXIS& axis, int points, bool last)
{
    // Every point counts as two numbers, x and y: 4 for a line of two points, 2 for the single
    // point of the volume.
    CVAnnotationText::ParseXYValue(NextField(rest), points * 2, axis.points);
    axis.value = ReadValue(NextField(rest));
    // The element's last field has no "|" behind it, so whatever remains is the key.
    axis.instanceKey = last ? rest : NextField(rest);
}
} // namespace vvolumemeasuremanager

// Writes 18 fields: mode, id, study key, series key, title, value text, then three for each of
// length, height, width and volume. Only title and value text are escaped; the keys go in as they
// are and must not contain "|" or a backslash, which would shift the fields or end the element
// early.
CString CVVolumeMeasureManager::MakeElement(const _VOLUME_MEASURE& m)
{
    namespace v = vvolumemeasuremanager;
    CString body;
    body.Format(L"VM%d", m.mode);
    body += L"|" + m.id + L"|" + m.studyKey + L"|" + m.seriesKey + L"|" + CVAnnotationText::Escape(m.title) + L"|" +
            CVAnnotationText::Escape(m.valueText) + L"|" + v::AxisFields(m.length, 2) + L"|";
    // Mode 1 has no height, but its three fields are still written, empty, so that width and
    // volume keep their places for the reader.
    body += m.mode == 1 ? CString(L"||") : v::AxisFields(m.height, 2);
    body += L"|" + v::AxisFields(m.width, 2) + L"|" + v::AxisFields(m.volume, 1);
    return body;
}

// Reads the fields in the order MakeElement writes them. The body starts at the mode number,
// without the "VM" that MakeElement puts in front. shown isn't part of the format and is left to
// the caller.
int CVVolumeMeasureManager::PrepareCLOBDataProcessing(const CString& body, _VOLUME_MEASURE& m)
{
    namespace v = vvolumemeasuremanager;
    CString rest = body;
    m.mode = CVAnnotationText::ReadInt(v::NextField(rest));
    m.id = v::NextField(rest);
    m.studyKey = v::NextField(rest);
    m.seriesKey = v::NextField(rest);
    m.title = v::NextField(rest);
    m.valueText = v::NextField(rest);
    v::ReadAxis(rest, m.length, 2, false);
    v::ReadAxis(rest, m.height, 2, false);
    v::ReadAxis(rest, m.width, 2, false);
    v::ReadAxis(rest, m.volume, 1, true);
    return 0;
}

int CVVolumeMeasureManager::ConvertAnnotation2CLOBData(CString& out, const CString& studyKey,
                                                       const CString& instanceKey)
{
    // Held over the whole loop; MakeElement is static and takes no lock, so calling it here can't
    // block.
    const std::lock_guard<std::mutex> lock(m_lock);
    if (m_list.empty())
        return 0;
    CString elements;
    int count = 0;
    for (const auto& measure : m_list) {
        // A measurement belongs to the image that holds its volume point, whatever images its
        // other axes were drawn on.
        if (measure->studyKey != studyKey || measure->volume.instanceKey != instanceKey)
            continue;
        elements += L"\\" + MakeElement(*measure);
        ++count;
    }
    // An empty list returns earlier and leaves out as it was; a list without a match empties it
    // and still answers 1.
    out.Empty();
    // Two matches give "2\VM...\VM...\": the count, then each element opened by a backslash, and
    // one more to close the last. The elements are passed as an argument, so a percent sign in a
    // title isn't taken for a format.
    if (count > 0)
        out.Format(L"%d%s\\", count, elements.GetString());
    return 1;
}

void CVVolumeMeasureManager::AddVolumeMeasureValueFromServer(const CString& text)
{
    const std::lock_guard<std::mutex> lock(m_lock);
    int from = 0;
    for (;;) {
        const int start = text.Find(L"\\VM", from);
        if (start < 0)
            return;
        // An element without its closing backslash is cut off, so it is dropped and the reading
        // ends.
        const int close = text.Find(L'\\', start + 1);
        if (close < 0)
            return;
        auto measure = std::make_unique<_VOLUME_MEASURE>();
        // The 3 skips "\VM". With start 1 and close 40 the body is the 36 characters from position
        // 4 to 39.
        PrepareCLOBDataProcessing(text.Mid(start + 3, close - start - 3), *measure);
        measure->shown = 1;
        // Searched here directly because IsListedID would lock m_lock a second time. An id already
        // listed keeps its present entry, so reading the same text twice adds nothing.
        const bool listed = std::any_of(m_list.begin(), m_list.end(),
                                        [&](const auto& m) { return m->id == measure->id; });
        if (!listed)
            m_list.push_back(std::move(measure));
        // Elements share their backslashes: the closing one opens the next.
        from = close;
    }
}

// A null part leaves that part of the style unchanged.
void CVVolumeMeasureManager::SetProperties2(const _ANNOTATE_PROPERTY_LINE* line, const _ANNOTATE_PROPERTY_FONT* font,
                                            const _ANNOTATE_PROPERTY_FILL* /*fill*/,
                                            const _ANNOTATE_PROPERTY_TEXTBOX* box)
{
    if (line != nullptr)
        m_line = *line;
    if (font != nullptr)
        m_font = *font;
    if (box != nullptr)
        m_box = *box;
}

// All or nothing: if one of the three flags isn't 1, every output stays untouched, so callers
// should fill in their own defaults first.
void CVVolumeMeasureManager::GetProperties2(_ANNOTATE_PROPERTY_LINE* line, _ANNOTATE_PROPERTY_FONT* font,
                                            _ANNOTATE_PROPERTY_FILL* /*fill*/, _ANNOTATE_PROPERTY_TEXTBOX* box)
{
    if (m_line.colourSet != 1 || m_font.colourSet != 1 || m_box.backgroundColourSet != 1)
        return;
    if (line != nullptr)
        *line = m_line;
    if (font != nullptr)
        *font = m_font;
    if (box != nullptr)
        *box = m_box;
}

// The built-in style is set first and the configuration then overrides single values, so an absent
// node or a short text still leaves a complete style.
void CVVolumeMeasureManager::InitProfile()
{
    constexpr int kWhite = 0xFFFFFF;
    m_line = _ANNOTATE_PROPERTY_LINE{1, 0x50FFFF, 1, 1, 0, 0, 0};
    m_font = _ANNOTATE_PROPERTY_FONT{1, kWhite, 1, 15, CString(L"Tahoma"), 0, 0};
    m_box = _ANNOTATE_PROPERTY_TEXTBOX{1, 0, 1, kWhite, 1, kWhite, 1};
    const IXMLDOMNodePtr node = vvolumemeasuremanager::VolumeMeasureNode();
    if (!node)
        return;
    ReadStyle(vvolumemeasuremanager::ChildText(node, L"Line"), vvolumemeasuremanager::ChildText(node, L"Font"),
              vvolumemeasuremanager::ChildText(node, L"Box"));
}

void CVVolumeMeasureManager::ReadStyle(const CString& line, const CString& font, const CString& box)
{
    namespace v = vvolumemeasuremanager;
    int* const lineTargets[] = {&m_line.colour, &m_line.style, &m_line.width};
    v::ReadStyleInts(line, lineTargets, 3);
    const std::vector<CString> fontValues = v::StyleValues(font, 5);
    // The null marks the third value, the face name, which is text; "255/12/Arial/1/0" sets
    // colour, size, face name, bold and italic.
    int* const fontInts[] = {&m_font.colour, &m_font.size, nullptr, &m_font.bold, &m_font.italic};
    for (size_t i = 0; i < fontValues.size(); ++i) {
        if (fontInts[i] != nullptr)
            *fontInts[i] = CVAnnotationText::ReadInt(fontValues[i]);
        else
            m_font.faceName = fontValues[i];
    }
    // The fourth value is one of the flags GetProperties2 tests; a configuration that sets it to
    // something other than 1 keeps that method from copying any part of the style.
    int* const boxTargets[] = {&m_box.boxShown, &m_box.noFill, &m_box.backgroundColour,
                               &m_box.backgroundColourSet, &m_box.borderColour, &m_box.borderColourSet};
    v::ReadStyleInts(box, boxTargets, 6);
}
