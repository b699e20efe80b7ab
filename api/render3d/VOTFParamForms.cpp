// The stored forms of a transfer function: XML, the parameter stream and the packed binary
// block that the viewing presets keep.
#include "api/render3d/VOTFParam.h"

#include "api/framework/FormattedText.h"
#include "api/framework/VPresentationStateAgent.h"
#include "api/host/XmlHelpers.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

namespace votfparamforms {

// These two tags frame the section in the parameter stream and carry no data.
constexpr unsigned short kBegin = 5843;
constexpr unsigned short kEnd = 5844;
// Follows a line's first fields in the binary block and announces the opacity and windowing
// fields. SetBinaryInfo tells the two layouts apart by it.
constexpr short kLineMarker = 20000;
constexpr short kShadeMarker = 30000;
// Upper limit of 1048576 entries for a table length read from XML or the stream, checked before
// MakeTables is called.
constexpr long long kMaxTableLength = 1 << 20;

// Tags of the parameter stream's elements: the scalars, then each line, then the colours.
enum : unsigned short {
    // LoadParam subtracts this tag from the one it read to index its array of scalars, so these
    // six values must stay consecutive and in the same order as that array. Tag 6102, for example,
    // gives index 2, the minimum.
    kTagShadeMode = 6100, // the six scalars follow in this order
    kTagSelectedLine = 6101,
    kTagMinValue = 6102,
    kTagMaxValue = 6103,
    kTagOTFMin = 6104,
    kTagOTFMax = 6105,
    kTagTableLength = 6106,
    kTagLineCount = 6107,
    kTagColourCount = 6109,
    kTagColour = 6110,
    kTagPointCount = 6111, // of one line, its points follow
    kTagPoint = 6112,
    kTagBright = 6113,
    kTagLandscape = 6114,
    kTagLineType = 6115, // a line's fields begin here
    kTagDisable = 6116,
    kTagShadedOpacity = 6117,
    kTagUnshadedOpacity = 6118,
    kTagUnshadedLevel = 6119,
    kTagUnshadedWidth = 6120,
};

// Holds the parameter's lock for a scope, so every return path releases it. It keeps a reference,
// and the parameter must outlive it.
class FormLock {
public:
    explicit FormLock(CVParameter& param) : m_param(param) { m_param.LockParam(); }
    ~FormLock() { m_param.UnlockParam(); }
    FormLock(const FormLock&) = delete;
    FormLock& operator=(const FormLock&) = delete;

private:
    CVParameter& m_param;
};

// Little-endian packing of the binary block.
class BlockWriter {
public:
    // The width written is sizeof(T), which is why callers name std::int32_t or std::int16_t where
    // the size matters to the format. Copying with memcpy lets values start at any offset, as they
    // do after a two-byte marker.
    template <typename T>
    void Put(T value)
    {
        const size_t at = m_bytes.size();
        m_bytes.resize(at + sizeof(T));
        std::memcpy(m_bytes.data() + at, &value, sizeof(T));
    }
    // Moves the bytes out, so it should be the last call on a writer.
    std::vector<unsigned char> Take() { return std::move(m_bytes); }

private:
    std::vector<unsigned char> m_bytes;
};

// Reads a block front to back; every read checks the bytes left, and a failed read leaves the
// reader failed for good.
class BlockReader {
public:
    // Null data counts as length zero, so the first read fails instead of touching the pointer.
    BlockReader(const unsigned char* data, size_t length) : m_data(data), m_length(data != nullptr ? length : 0) {}
    template <typename T>
    bool Get(T& value)
    {
        if (!m_ok || Left() < sizeof(T))
            return m_ok = false;
        std::memcpy(&value, m_data + m_at, sizeof(T));
        m_at += sizeof(T);
        return true;
    }
    // Looks at the next value without advancing. Unlike Get, it does not mark the reader failed
    // when too few bytes are left, so an optional field can be tested for.
    template <typename T>
    bool Peek(T& value) const
    {
        if (!m_ok || Left() < sizeof(T))
            return false;
        std::memcpy(&value, m_data + m_at, sizeof(T));
        return true;
    }
    // A count of items of itemSize bytes each that fits in what is left (with reserve more).
    bool GetCount(int& count, size_t itemSize, size_t reserve)
    {
        // Left is taken after the count itself has been read. Comparing it with reserve first
        // keeps the unsigned subtraction from wrapping, and dividing avoids an overflow that
        // multiplying by the count could cause. With 100 bytes left, 20 reserved and items of 24,
        // the limit is 80/24, so 3 items.
        if (!Get(count) || count < 0 || Left() < reserve ||
            static_cast<unsigned long long>(count) > (Left() - reserve) / itemSize)
            return m_ok = false;
        return true;
    }
    size_t Left() const { return m_length - m_at; }
    bool Ok() const { return m_ok; }

private:
    const unsigned char* m_data;
    size_t m_length;
    size_t m_at = 0;
    bool m_ok = true;
};

// A whole decimal integer; false for a missing or malformed text.
bool ParseInt(const CString& text, int& value)
{
    const wchar_t* start = text.GetString();
    wchar_t* end = nullptr;
    const long long number = std::wcstoll(start, &end, 10);
    while (end != nullptr && *end == L' ')
        ++end;
    // An empty text stops at its start and fails. Trailing spaces are allowed, other trailing text
    // is not: "12 " gives 12 and "12a" fails. wcstoll saturates on huge input, so the range test
    // rejects that as well. The value is written only on success.
    if (end == start || end == nullptr || *end != L'\0' || number < INT32_MIN || number > INT32_MAX)
        return false;
    value = static_cast<int>(number);
    return true;
}

// Space-separated numbers; false unless the text holds exactly count of them.
bool ParseNumbers(const CString& text, double* values, int count)
{
    const wchar_t* at = text.GetString();
    for (int i = 0; i < count; ++i) {
        wchar_t* end = nullptr;
        // Values are stored as they are parsed, so a failure may leave the first few overwritten;
        // callers drop them then.
        values[i] = std::wcstod(at, &end);
        if (end == at)
            return false;
        at = end;
    }
    while (*at == L' ')
        ++at;
    // Text after the last number fails, so four numbers are refused where three are expected.
    return *at == L'\0';
}

// The integer of a child element: missing reads as 0, malformed fails.
bool ChildInt(IXMLDOMNodePtr node, const CString& name, int& value)
{
    IXMLDOMNodePtr child = SelectSingleNode(node, name);
    if (!child) {
        // A required number must therefore be checked by the caller: a missing DensityRange
        // arrives as 0 and is turned down by the length test in LoadParam.
        value = 0;
        return true;
    }
    return ParseInt(GetNodeText(child), value);
}

// Numbers of a child element: missing leaves the values, malformed fails.
bool ChildNumbers(IXMLDOMNodePtr node, const CString& name, double* values, int count)
{
    IXMLDOMNodePtr child = SelectSingleNode(node, name);
    // Callers fill the values with defaults beforehand, and these survive when the element is
    // absent.
    return !child || ParseNumbers(GetNodeText(child), values, count);
}

// Reads one line's elements by position, each tag checked; false when the section ends or
// holds something else.
bool LoadStreamLine(CVPresentationStateAgent* agent, _OTFLINEINFO& line, int& tag)
{
    struct Field {
        unsigned short tag;
        unsigned char* data;
        unsigned int size;
    };
    // The order and sizes must match what SaveParam writes for a line. The landscape element holds
    // both integers, hence 8 bytes.
    const Field fields[] = {
        {kTagLineType, reinterpret_cast<unsigned char*>(&line.LineType), 4},
        {kTagBright, reinterpret_cast<unsigned char*>(&line.Bright), 8},
        {kTagLandscape, reinterpret_cast<unsigned char*>(line.LandScape), 8},
        {kTagDisable, reinterpret_cast<unsigned char*>(&line.Disable), 4},
        {kTagShadedOpacity, reinterpret_cast<unsigned char*>(&line.ShadedOpacity), 4},
        {kTagUnshadedOpacity, reinterpret_cast<unsigned char*>(&line.UnShadedOpacity), 4},
        {kTagUnshadedLevel, reinterpret_cast<unsigned char*>(&line.UnShadedWindowingLevel), 4},
        {kTagUnshadedWidth, reinterpret_cast<unsigned char*>(&line.UnShadedWindowingWidth), 4},
    };
    for (const Field& field : fields) {
        tag = agent->GetNextTag();
        if (tag != field.tag)
            return false;
        agent->LoadElement(field.data, field.size);
    }
    int count = 0;
    tag = agent->GetNextTag();
    if (tag != kTagPointCount || agent->LoadElement(count) == FALSE)
        return false;
    for (int i = 0; i < count; ++i) {
        double point[3] = {0.0, 0.0, 0.0};
        tag = agent->GetNextTag();
        if (tag != kTagPoint)
            return false;
        // A point whose data cannot be loaded is left out, and the line goes on with the next tag.
        if (agent->LoadElement(point) != FALSE)
            line.line.AddPoint(point[0], point[1], point[2]);
    }
    return true;
}

} // namespace votfparamforms

// Layout: the line count, the lines, the colour count, the inner colours and the shade mode. A
// line with four points takes 4 + 96 bytes for its points, 20 for brightness, type and landscape,
// and 18 for the marker and what follows, 138 in all. Disable and the selected line are not
// stored; SetBinaryInfo picks its own values for them.
std::vector<unsigned char> CVOTFParam::GetBinaryInfo()
{
    using namespace votfparamforms;
    BlockWriter out;
    out.Put<std::int32_t>(GetLineCount());
    for (const auto& line : m_lines) {
        const int count = line->line.GetNumPoint();
        out.Put<std::int32_t>(count);
        for (int i = 0; i < count; ++i) {
            const CVPoint3D<double> point = line->line.GetPointAt(i);
            out.Put(point.x);
            out.Put(point.y);
            out.Put(point.z);
        }
        out.Put(line->Bright);
        out.Put<std::int32_t>(line->LineType);
        out.Put<std::int32_t>(line->LandScape[0]);
        out.Put<std::int32_t>(line->LandScape[1]);
        out.Put<std::int16_t>(kLineMarker);
        out.Put(line->ShadedOpacity);
        out.Put(line->UnShadedOpacity);
        out.Put<std::int32_t>(line->UnShadedWindowingLevel);
        out.Put<std::int32_t>(line->UnShadedWindowingWidth);
    }
    // The first and last colours are the guards, which SetBinaryInfo makes anew. Seven colours
    // give five stored ones, at indices 1 to 5; with two or fewer the count is 0 and the loop does
    // not run.
    const int inner = std::max(GetColorCount() - 2, 0);
    out.Put<std::int32_t>(inner);
    for (int i = 1; i <= inner; ++i) {
        const _OTFCOLORINFO& color = *m_colors[static_cast<size_t>(i)];
        out.Put(color.first);
        out.Put(color.blue);
        out.Put(color.green);
        out.Put(color.red);
        out.Put<std::int32_t>(color.position);
    }
    out.Put<std::int16_t>(kShadeMarker);
    out.Put<std::int32_t>(m_shadeMode);
    return out.Take();
}

// Parses everything into local lists and changes the object only once the block has been accepted,
// so a return of 0 leaves the current function as it was. Success returns 2.
int CVOTFParam::SetBinaryInfo(const unsigned char* data, size_t length)
{
    using namespace votfparamforms;
    BlockReader in(data, length);
    std::vector<std::unique_ptr<_OTFLINEINFO>> lines;
    std::vector<_OTFCOLORINFO> colors;
    // The limits start crossed over, so that the first point or colour within them replaces both.
    double smallest = 50000.0;
    double largest = -50000.0;
    int lineCount = 0;
    // A line is at least its count and the 20 bytes of an older writer.
    if (!in.GetCount(lineCount, 24, 0))
        return 0;
    for (int k = 0; k < lineCount; ++k) {
        auto line = std::make_unique<_OTFLINEINFO>();
        int points = 0;
        // Each point is three doubles, 24 bytes, and 20 bytes must remain for the fields after the
        // points. Once the count passes, the point reads below cannot run out of data.
        if (!in.GetCount(points, 24, 20))
            return 0;
        for (int i = 0; i < points; ++i) {
            double x = 0.0, y = 0.0, z = 0.0;
            in.Get(x), in.Get(y), in.Get(z);
            line->line.AddPoint(x, y, z);
            smallest = std::min(smallest, x);
            largest = std::max(largest, x);
        }
        in.Get(line->Bright), in.Get(line->LineType), in.Get(line->LandScape[0]), in.Get(line->LandScape[1]);
        std::int16_t marker = 0;
        // In the older layout the next line's point count or the colour count stands here. The
        // marker is therefore only peeked at, and is consumed when it matches.
        if (in.Peek(marker) && marker == kLineMarker) {
            in.Get(marker), in.Get(line->ShadedOpacity), in.Get(line->UnShadedOpacity);
            in.Get(line->UnShadedWindowingLevel), in.Get(line->UnShadedWindowingWidth);
        } else {
            line->ShadedOpacity = 1.0f;
            line->UnShadedOpacity = 0.6f;
            // Older blocks have no windowing level, so the position of the first point stands in,
            // the same relation the built-in trapezoids use. A line without points keeps the level
            // it was constructed with.
            if (points > 0)
                line->UnShadedWindowingLevel = static_cast<int>(std::clamp(line->line.GetPointAt(0).x, -1e9, 1e9));
            line->UnShadedWindowingWidth = 200;
        }
        line->Disable = 0;
        // Catches a block that ends inside the fields after the marker, whose size GetCount did
        // not reserve.
        if (!in.Ok())
            return 0;
        lines.push_back(std::move(line));
    }
    int colorCount = 0;
    if (!in.GetCount(colorCount, 20, 0))
        return 0;
    for (int i = 0; i < colorCount; ++i) {
        _OTFCOLORINFO color;
        in.Get(color.first), in.Get(color.blue), in.Get(color.green), in.Get(color.red), in.Get(color.position);
        smallest = std::min(smallest, static_cast<double>(color.position));
        largest = std::max(largest, static_cast<double>(color.position));
        colors.push_back(color);
    }
    std::int16_t marker = 0;
    std::int32_t shade = 1;
    // The marker and the mode take 2 + 4 bytes. A block that ends after its colours, or has
    // something else here, gets shade mode 1.
    if (in.Left() >= 6 && in.Get(marker) && marker == kShadeMarker)
        in.Get(shade);
    else
        shade = 1;

    ClearOTFLine(0);
    m_lines = std::move(lines);
    // The last line becomes the selected one; with no lines this is -1.
    m_selectedLine = GetLineCount() - 1;
    for (const _OTFCOLORINFO& color : colors)
        AddSortingColor(color);
    // White guards are set 100 beyond both the stored data and the current range, replacing the
    // two that GetBinaryInfo left out. With a minimum of -1024 and a smallest stored position of
    // -1200, the lower guard lands at -1300. With a table length of 4096 and a largest position of
    // 2000, the upper one lands at 3072 + 100, which is 3172.
    _OTFCOLORINFO guard;
    guard.first = guard.blue = guard.green = guard.red = 1.0f;
    guard.position = static_cast<int>(std::min(smallest, static_cast<double>(m_minValue))) - 100;
    AddSortingColor(guard);
    guard.position = static_cast<int>(std::max(largest, static_cast<double>(m_tableLength - 1024))) + 100;
    AddSortingColor(guard);
    m_shadeMode = shade;
    return 2;
}

// The node is the address of an IXMLDOMNodePtr; null or an empty pointer returns 0. Element names
// are shared with LoadParam, which looks children up by name, so their order does not matter but a
// renamed element would no longer be found.
int CVOTFParam::SaveParam(void* node)
{
    auto* element = static_cast<IXMLDOMNodePtr*>(node);
    if (element == nullptr || !*element)
        return 0;
    const votfparamforms::FormLock lock(*this);
    const IXMLDOMNodePtr parent = *element;
    const std::pair<const wchar_t*, int> scalars[] = {
        {L"ShadeMode", m_shadeMode},
        {L"SelectedLine", m_selectedLine},
        {L"MinValue", m_minValue},
        {L"MaxValue", m_maxValue},
        {L"OTFMin", m_otfMin},
        {L"OTFMax", m_otfMax},
        {L"DensityRange", m_tableLength},
        {L"OTFInfoNum", GetLineCount()},
    };
    for (const auto& [name, value] : scalars)
        AppendChildElement(parent, name, value, 0);
    for (int i = 0; i < GetLineCount(); ++i) {
        const _OTFLINEINFO& line = *m_lines[static_cast<size_t>(i)];
        IXMLDOMNodePtr info = AppendChildElement(parent, FormattedText(L"OTFInfo%d", i), L"", 0);
        AppendChildElement(info, L"LineType", line.LineType, 0);
        // The text keeps six decimals, so a value such as 0.1234567 comes back as 0.123457.
        AppendChildElement(info, L"Bright", FormattedText(L"%lf", line.Bright), 0);
        AppendChildElement(info, L"LandScape", FormattedText(L"%d %d", line.LandScape[0], line.LandScape[1]), 0);
        AppendChildElement(info, L"Disable", line.Disable, 0);
        AppendChildElement(info, L"ShadedOpacity", FormattedText(L"%f", line.ShadedOpacity), 0);
        AppendChildElement(info, L"UnShadedOpacity", FormattedText(L"%f", line.UnShadedOpacity), 0);
        AppendChildElement(info, L"UnShadedWindowingLevel", line.UnShadedWindowingLevel, 0);
        AppendChildElement(info, L"UnShadedWindowingWidth", line.UnShadedWindowingWidth, 0);
        const int points = line.line.GetNumPoint();
        AppendChildElement(info, L"LinePointNum", points, 0);
        for (int p = 0; p < points; ++p) {
            const CVPoint3D<double> point = line.line.GetPointAt(p);
            AppendChildElement(info, FormattedText(L"LinePoint%d", p),
                               FormattedText(L"%lf %lf %lf", point.x, point.y, point.z), 0);
        }
    }
    AppendChildElement(parent, L"OTFColorNum", GetColorCount(), 0);
    // All colours are written, guards included, so loading from XML adds none.
    for (int i = 0; i < GetColorCount(); ++i) {
        const _OTFCOLORINFO& color = *m_colors[static_cast<size_t>(i)];
        AppendChildElement(
            parent, FormattedText(L"OTFColorInfo%d", i),
            FormattedText(L"%f %f %f %f %d", color.first, color.blue, color.green, color.red, color.position), 0);
    }
    return 2;
}


// Reads all elements into locals before it takes the lock and assigns members, so malformed input
// returns 0 with the object unchanged. Missing elements are more lenient: integers become 0 and
// most line fields keep their defaults.
int CVOTFParam::LoadParam(void* node)
{
    using namespace votfparamforms;
    auto* element = static_cast<IXMLDOMNodePtr*>(node);
    if (element == nullptr || !*element)
        return 0;
    const IXMLDOMNodePtr parent = *element;
    int scalars[8] = {};
    // The code below uses fixed indices into this order: 6 is the table length and 7 the line
    // count. The order differs from the one SaveParam writes in.
    const wchar_t* names[8] = {L"ShadeMode", L"MinValue",     L"MaxValue",     L"OTFMin",
                               L"OTFMax",    L"SelectedLine", L"DensityRange", L"OTFInfoNum"};
    for (int i = 0; i < 8; ++i) {
        if (!ChildInt(parent, names[i], scalars[i]))
            return 0;
    }
    const int length = scalars[6];
    if (length < 1 || length > kMaxTableLength)
        return 0;
    // No more lines or colours than the element has children: a count cannot make a loop.
    const int children = GetNodeCountByName(parent, L"*");
    std::vector<std::unique_ptr<_OTFLINEINFO>> lines;
    // Numbering must have no gaps: the first missing OTFInfo within the count ends the load with
    // 0.
    for (int i = 0; i < std::min(scalars[7], children); ++i) {
        IXMLDOMNodePtr info = SelectSingleNode(parent, FormattedText(L"OTFInfo%d", i));
        if (!info)
            return 0;
        auto line = std::make_unique<_OTFLINEINFO>();
        int points = 0;
        // The fields are read as doubles starting from the line's own defaults, so an absent
        // element keeps them. The landscape is the exception and starts at 0 0.
        double bright = line->Bright, band[2] = {0, 0}, disable = 0, shaded = line->ShadedOpacity,
               unshaded = line->UnShadedOpacity, level = line->UnShadedWindowingLevel,
               width = line->UnShadedWindowingWidth;
        if (!ChildInt(info, L"LineType", line->LineType) || !ChildInt(info, L"LinePointNum", points) ||
            !ChildNumbers(info, L"Bright", &bright, 1) || !ChildNumbers(info, L"LandScape", band, 2) ||
            !ChildNumbers(info, L"Disable", &disable, 1) || !ChildNumbers(info, L"ShadedOpacity", &shaded, 1) ||
            !ChildNumbers(info, L"UnShadedOpacity", &unshaded, 1) ||
            !ChildNumbers(info, L"UnShadedWindowingLevel", &level, 1) ||
            !ChildNumbers(info, L"UnShadedWindowingWidth", &width, 1))
            return 0;
        line->Bright = bright;
        // Clamping before the cast brings large numbers into the range of int; 5e12, for example,
        // becomes 1000000000.
        line->LandScape[0] = static_cast<int>(std::clamp(band[0], -1e9, 1e9));
        line->LandScape[1] = static_cast<int>(std::clamp(band[1], -1e9, 1e9));
        line->Disable = static_cast<int>(std::clamp(disable, -1e9, 1e9));
        line->ShadedOpacity = static_cast<float>(shaded);
        line->UnShadedOpacity = static_cast<float>(unshaded);
        line->UnShadedWindowingLevel = static_cast<int>(std::clamp(level, -1e9, 1e9));
        line->UnShadedWindowingWidth = static_cast<int>(std::clamp(width, -1e9, 1e9));
        const int held = GetNodeCountByName(info, L"*");
        for (int p = 0; p < std::min(points, held); ++p) {
            double point[3] = {0.0, 0.0, 0.0};
            if (!ChildNumbers(info, FormattedText(L"LinePoint%d", p), point, 3))
                return 0;
            line->line.AddPoint(point[0], point[1], point[2]);
        }
        lines.push_back(std::move(line));
    }
    int colorCount = 0;
    if (!ChildInt(parent, L"OTFColorNum", colorCount))
        return 0;
    std::vector<std::unique_ptr<_OTFCOLORINFO>> colors;
    for (int i = 0; i < std::min(colorCount, children); ++i) {
        double values[5] = {1.0, 0.0, 0.0, 0.0, 0.0};
        IXMLDOMNodePtr info = SelectSingleNode(parent, FormattedText(L"OTFColorInfo%d", i));
        if (!info || !ParseNumbers(GetNodeText(info), values, 5))
            return 0;
        auto color = std::make_unique<_OTFCOLORINFO>();
        // The sequence is first, blue, green, red, position, as SaveParam writes it.
        color->first = static_cast<float>(values[0]);
        color->blue = static_cast<float>(values[1]);
        color->green = static_cast<float>(values[2]);
        color->red = static_cast<float>(values[3]);
        color->position = static_cast<int>(std::clamp(values[4], -1e9, 1e9));
        colors.push_back(std::move(color));
    }

    const FormLock lock(*this);
    m_shadeMode = scalars[0];
    m_minValue = scalars[1];
    m_maxValue = scalars[2];
    m_otfMin = scalars[3];
    m_otfMax = scalars[4];
    m_selectedLine = scalars[5];
    // The new length goes to MakeTables before RebuildAll runs, so the rebuild comes after the
    // lines, colours and ranges are all in place.
    MakeTables(length);
    // A count of zero keeps the lines already present, and the colours below follow the same rule.
    if (scalars[7] > 0)
        m_lines = std::move(lines);
    if (colorCount > 0)
        m_colors = std::move(colors);
    RebuildAll();
    return 2;
}

// Writes the sequence that LoadParam and LoadStreamLine expect: the begin tag, scalars, table
// length, each line's fields and points, the colours and the end tag. Within a line the order is
// binding, because the reader checks every tag by position.
int CVOTFParam::SaveParam(CVPresentationStateAgent* agent)
{
    using namespace votfparamforms;
    if (agent == nullptr)
        return 0;
    const FormLock lock(*this);
    auto put = [agent](unsigned short tag, const void* data, unsigned int size) {
        agent->SaveElement(tag, size, static_cast<const unsigned char*>(data));
    };
    agent->SaveElement(kBegin, 0, nullptr);
    put(kTagShadeMode, &m_shadeMode, 4);
    put(kTagSelectedLine, &m_selectedLine, 4);
    put(kTagMinValue, &m_minValue, 4);
    put(kTagMaxValue, &m_maxValue, 4);
    put(kTagOTFMin, &m_otfMin, 4);
    put(kTagOTFMax, &m_otfMax, 4);
    put(kTagTableLength, &m_tableLength, 4);
    const int lineCount = GetLineCount();
    put(kTagLineCount, &lineCount, 4);
    for (const auto& line : m_lines) {
        put(kTagLineType, &line->LineType, 4);
        put(kTagBright, &line->Bright, 8);
        put(kTagLandscape, line->LandScape, 8);
        put(kTagDisable, &line->Disable, 4);
        put(kTagShadedOpacity, &line->ShadedOpacity, 4);
        put(kTagUnshadedOpacity, &line->UnShadedOpacity, 4);
        put(kTagUnshadedLevel, &line->UnShadedWindowingLevel, 4);
        put(kTagUnshadedWidth, &line->UnShadedWindowingWidth, 4);
        const int points = line->line.GetNumPoint();
        put(kTagPointCount, &points, 4);
        for (int i = 0; i < points; ++i) {
            const CVPoint3D<double> point = line->line.GetPointAt(i);
            const double values[3] = {point.x, point.y, point.z};
            put(kTagPoint, values, 24);
        }
    }
    const int colorCount = GetColorCount();
    put(kTagColourCount, &colorCount, 4);
    // The structure is stored as its raw 20 bytes, so its field order and sizes are part of the
    // stream format and cannot change without breaking stored data.
    for (const auto& color : m_colors)
        put(kTagColour, color.get(), 20);
    agent->SaveElement(kEnd, 0, nullptr);
    return 2;
}

// Unlike the XML form, values go into the object as they are read. The result is the tag that
// follows the section, -3 if an unexpected tag stopped it, a negative tag passed on as it came, or
// -1 without an agent.
int CVOTFParam::LoadParam(CVPresentationStateAgent* agent)
{
    using namespace votfparamforms;
    if (agent == nullptr)
        return -1;
    const FormLock lock(*this);
    int* scalars[] = {&m_shadeMode, &m_selectedLine, &m_minValue, &m_maxValue, &m_otfMin, &m_otfMax};
    int tag = agent->GetNextTag();
    for (;; tag = agent->GetNextTag()) {
        if (tag == kBegin)
            continue;
        if (tag >= kTagShadeMode && tag <= kTagOTFMax) {
            agent->LoadElement(*scalars[tag - kTagShadeMode]);
        } else if (tag == kTagTableLength) {
            int length = 0;
            // A length outside 1 to the limit is skipped and the existing tables stay; reading
            // continues with the next tag.
            if (agent->LoadElement(length) != FALSE && length >= 1 && length <= kMaxTableLength)
                MakeTables(length);
        } else if (tag == kTagLineCount) {
            ClearOTFLine(0);
            int count = 0;
            agent->LoadElement(count);
            bool whole = true;
            for (int i = 0; i < count && whole; ++i) {
                auto line = std::make_unique<_OTFLINEINFO>();
                // The shared tag variable is updated here, so when a line breaks off, the code
                // after the loop judges the tag that caused it.
                whole = LoadStreamLine(agent, *line, tag);
                if (whole)
                    AddLine(std::move(line));
            }
            if (!whole)
                break;
        } else if (tag == kTagColourCount) {
            int count = 0;
            agent->LoadElement(count);
            bool whole = true;
            for (int i = 0; i < count && whole; ++i) {
                _OTFCOLORINFO color;
                tag = agent->GetNextTag();
                whole = tag == kTagColour;
                // Colours are appended in stream order without sorting, so the order written by
                // SaveParam is kept.
                if (whole && agent->LoadElement(color) != FALSE)
                    m_colors.push_back(std::make_unique<_OTFCOLORINFO>(color));
            }
            if (!whole)
                break;
        } else {
            break;
        }
    }
    // After the end tag one more tag is fetched, which leaves the caller at the start of the next
    // section.
    if (tag == kEnd)
        tag = agent->GetNextTag();
    else if (tag >= 0)
        tag = -3;
    // Runs even when the section broke off, so that the rebuild covers whatever was read until
    // then.
    RebuildAll();
    return tag;
}
