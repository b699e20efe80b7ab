#include "viewer/options/VOptionProperties.h"

#include "api/annotation/AnnotateRecords.h"
#include "api/config/DemographicFontInfo.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/host/IXCommonModule.h"
#include "api/config/OptionIds.h"

#include <algorithm>
#include <iterator>

namespace voptionproperties {

constexpr UINT kIntegerIds[] = {12030, 12031, 12032, 12022, 12023, 12024, 12025, 12042, 12043, 12026,
                                12029, 12033, 12034, 12035, 12039, 12044, 12040, 12041, 12027, 12132};
static_assert(std::size(kIntegerIds) == 20);
// Kept by InitDefaultProperties at their construction values.
constexpr UINT kKeptByDefaults[] = {12026, 12035, 12043, 12044};

constexpr UINT kZoom = 12028;
constexpr UINT kMessageTime = 12038;
constexpr UINT kCsvPath = 12124;

bool IsDemographicFont(UINT id)
{
    return id == 12120 || id == 12121;
}

template <class Record>
Record* Find(std::vector<Record>& list, UINT id)
{
    const auto found = std::find_if(list.begin(), list.end(), [id](const Record& r) { return r.id == id; });
    return found != list.end() ? &*found : nullptr;
}

// The record of the id, added with its defaults when the set has none.
template <class Record>
Record& FindOrAdd(std::vector<Record>& list, UINT id)
{
    if (Record* found = Find(list, id))
        return *found;
    Record record;
    record.id = id;
    list.push_back(record);
    return list.back();
}

_PROPERTY_ANNOTATION_FONT DefaultFont(UINT id)
{
    _PROPERTY_ANNOTATION_FONT font;
    font.id = id;
    if (id == 12120 || id == 12121 || id == 12123) {
        font.face = L"Tahoma Bold";
        font.size = id == 12123 ? 24 : 16;
        font.colour = id == 12120 ? 0xC0C0C0 : id == 12121 ? 0x808080 : 0;
        font.italic = id == 12121 ? 1 : 0;
    }
    return font;
}

void CopyOut(const _PROPERTY_ANNOTATION_FONT& font, void* out)
{
    if (IsDemographicFont(font.id)) {
        auto* record = static_cast<_DEMOGRAPHIC_FONTINFO*>(out);
        record->Face = font.face;
        record->Bold = font.bold;
        record->Italic = font.italic;
        record->Colour = font.colour;
        record->Size = font.size;
        return;
    }
    auto* record = static_cast<_ANNOTATE_PROPERTY_FONT*>(out);
    record->colour = font.colour;
    record->size = font.size;
    record->faceName = font.face;
    record->bold = font.bold;
    record->italic = font.italic;
}

void CopyIn(_PROPERTY_ANNOTATION_FONT& font, const void* in)
{
    if (IsDemographicFont(font.id)) {
        const auto* record = static_cast<const _DEMOGRAPHIC_FONTINFO*>(in);
        font.face = record->Face;
        font.bold = record->Bold;
        font.italic = record->Italic;
        font.colour = record->Colour;
        font.size = record->Size;
        return;
    }
    const auto* record = static_cast<const _ANNOTATE_PROPERTY_FONT*>(in);
    font.colour = record->colour;
    font.size = record->size;
    font.face = record->faceName;
    font.bold = record->bold;
    font.italic = record->italic;
}

} // namespace voptionproperties

CVOptionProperties::CVOptionProperties() : CVProperties(L"OPTION")
{
    ResetScalars(true);
}

CVOptionProperties::~CVOptionProperties()
{
    ClearRecords();
}

void CVOptionProperties::ResetScalars(bool all)
{
    using namespace voptionproperties;
    for (int i = 0; i < kIntegerCount; ++i) {
        const UINT id = kIntegerIds[i];
        if (!all && std::find(std::begin(kKeptByDefaults), std::end(kKeptByDefaults), id) != std::end(kKeptByDefaults))
            continue;
        const optionrecords::Key* key = optionrecords::FindKey(id);
        m_integers[i] = key != nullptr ? key->fallback : 0;
    }
    m_zoomOffset = 2.0;
    m_defaultToolId = 10101;
}

void CVOptionProperties::ClearRecords()
{
    m_boxes.clear();
    m_fonts.clear();
    m_fills.clear();
    m_annotationLines.clear();
    m_measurementLines.clear();
    m_colours.clear();
}

// One record per id of the key table with the key's missing-value defaults, and the three
// GUI_Option fonts.
void CVOptionProperties::AddDefaultRecords()
{
    using optionrecords::Form;
    int count = 0;
    const optionrecords::Key* keys = optionrecords::Keys(&count);
    for (int i = 0; i < count; ++i) {
        const optionrecords::Key& key = keys[i];
        switch (key.form) {
        case Form::Line: {
            _PROPERTY_ANNOTATION line;
            line.id = key.id;
            line.colour = key.fallback;
            (key.id == 12001 || (key.id >= 12003 && key.id <= 12006) ? m_annotationLines : m_measurementLines)
                .push_back(line);
            break;
        }
        case Form::Font:
            m_fonts.push_back(voptionproperties::DefaultFont(key.id));
            break;
        case Form::Fill:
            voptionproperties::FindOrAdd(m_fills, key.id);
            break;
        case Form::Box:
            voptionproperties::FindOrAdd(m_boxes, key.id);
            break;
        case Form::Colour:
            m_colours.push_back({key.id, key.fallback});
            break;
        default:
            break;
        }
    }
    for (UINT id : {12120u, 12121u, 12123u})
        m_fonts.push_back(voptionproperties::DefaultFont(id));
}

int CVOptionProperties::InitDefaultProperties()
{
    CVProperties::InitDefaultProperties();
    ClearRecords();
    AddDefaultRecords();
    ResetScalars(false);
    return 2;
}

int* CVOptionProperties::IntegerOf(UINT id)
{
    using voptionproperties::kIntegerIds;
    const auto found = std::find(std::begin(kIntegerIds), std::end(kIntegerIds), id);
    return found != std::end(kIntegerIds) ? &m_integers[found - std::begin(kIntegerIds)] : nullptr;
}

void CVOptionProperties::SetDefaultTool(int tool)
{
    *IntegerOf(corbant::kOptionDefaultTool) = tool;
    m_defaultToolId = tool == 1 ? 10103 : tool == 2 ? 10139 : 10101;
}

void CVOptionProperties::SetDuration(float seconds)
{
    m_messageSeconds = seconds;
    int milliseconds = static_cast<int>(seconds * 1000.0);
    if (auto* studyList = GetGlobalObject<IXCommonModule>(corbant::kGlobalStudyListModule))
        studyList->Send(kMsgMessageDuration, nullptr, &milliseconds);
}

int CVOptionProperties::GetRecord(UINT id, void* out)
{
    using namespace voptionproperties;
    const _PROPERTY_ANNOTATION* line = Find(m_annotationLines, id);
    if (line == nullptr)
        line = Find(m_measurementLines, id);
    if (line != nullptr) {
        auto* record = static_cast<_ANNOTATE_PROPERTY_LINE*>(out);
        record->colour = line->colour;
        record->width = line->width;
        record->style = line->style;
    } else if (const _PROPERTY_ANNOTATION_FONT* font = Find(m_fonts, id)) {
        CopyOut(*font, out);
    } else if (const _PROPERTY_ANNOTATION_FILL* fill = Find(m_fills, id)) {
        auto* record = static_cast<_ANNOTATE_PROPERTY_FILL*>(out);
        record->noFill = fill->flag;
        record->colour = fill->colour;
    } else if (const _PROPERTY_ANNOTATION_TBOX* box = Find(m_boxes, id)) {
        auto* record = static_cast<_ANNOTATE_PROPERTY_TEXTBOX*>(out);
        record->boxShown = box->display;
        record->noFill = box->transparent;
        record->borderColour = box->border;
        record->backgroundColour = box->background;
    } else if (const _PROPERTY_COLOR* colour = Find(m_colours, id)) {
        *static_cast<int*>(out) = colour->colour;
    } else {
        return 0;
    }
    return 2;
}

int CVOptionProperties::SetRecord(UINT id, const void* in)
{
    using namespace voptionproperties;
    using optionrecords::Form;
    const optionrecords::Key* key = optionrecords::FindKey(id);
    const Form form = key != nullptr ? key->form : Form::Font;
    switch (form) {
    case Form::Line: {
        std::vector<_PROPERTY_ANNOTATION>& list =
            id == 12001 || (id >= 12003 && id <= 12006) ? m_annotationLines : m_measurementLines;
        _PROPERTY_ANNOTATION& line = FindOrAdd(list, id);
        const auto* record = static_cast<const _ANNOTATE_PROPERTY_LINE*>(in);
        line.colour = record->colour;
        line.width = record->width;
        line.style = record->style;
        break;
    }
    case Form::Font:
        if (Find(m_fonts, id) == nullptr)
            m_fonts.push_back(DefaultFont(id));
        CopyIn(*Find(m_fonts, id), in);
        break;
    case Form::Fill: {
        _PROPERTY_ANNOTATION_FILL& fill = FindOrAdd(m_fills, id);
        const auto* record = static_cast<const _ANNOTATE_PROPERTY_FILL*>(in);
        fill.flag = record->noFill;
        fill.colour = record->colour;
        break;
    }
    case Form::Box: {
        _PROPERTY_ANNOTATION_TBOX& box = FindOrAdd(m_boxes, id);
        const auto* record = static_cast<const _ANNOTATE_PROPERTY_TEXTBOX*>(in);
        box.display = record->boxShown;
        box.transparent = record->noFill;
        box.border = record->borderColour;
        box.background = record->backgroundColour;
        break;
    }
    case Form::Colour:
        FindOrAdd(m_colours, id).colour = *static_cast<const int*>(in);
        break;
    default:
        return 0;
    }
    return 2;
}

namespace voptionproperties {

bool IsRecordId(UINT id)
{
    const optionrecords::Key* key = optionrecords::FindKey(id);
    if (key == nullptr)
        return id == 12120 || id == 12121 || id == 12123;
    using optionrecords::Form;
    return key->form == Form::Line || key->form == Form::Font || key->form == Form::Fill || key->form == Form::Box ||
           key->form == Form::Colour;
}

} // namespace voptionproperties

int CVOptionProperties::GetProperty(UINT id, void* out, void* extra)
{
    using namespace voptionproperties;
    const int base = CVProperties::GetProperty(id, out, extra);
    if (base == 2 || out == nullptr)
        return base;
    if (IsRecordId(id))
        return GetRecord(id, out);
    if (int* value = IntegerOf(id)) {
        *static_cast<int*>(out) = *value;
        if (id == corbant::kOptionDefaultTool && extra != nullptr)
            *static_cast<int*>(extra) = m_defaultToolId;
    } else if (id == kZoom) {
        *static_cast<double*>(out) = m_zoomOffset;
    } else if (id == kMessageTime) {
        *static_cast<float*>(out) = m_messageSeconds;
    } else if (id == kCsvPath) {
        *static_cast<CString*>(out) = m_measureCsvPath;
    } else {
        return base;
    }
    return 2;
}

int CVOptionProperties::SetProperty(UINT id, void* in, void* extra)
{
    using namespace voptionproperties;
    const int base = CVProperties::SetProperty(id, in, extra);
    if (base == 2 || in == nullptr)
        return base;
    if (IsRecordId(id))
        return SetRecord(id, in);
    if (id == corbant::kOptionDefaultTool) {
        SetDefaultTool(*static_cast<const int*>(in));
    } else if (int* value = IntegerOf(id)) {
        *value = *static_cast<const int*>(in);
    } else if (id == kZoom) {
        m_zoomOffset = *static_cast<const double*>(in);
    } else if (id == kMessageTime) {
        SetDuration(*static_cast<const float*>(in));
    } else if (id == kCsvPath) {
        m_measureCsvPath = *static_cast<const CString*>(in);
    } else {
        return base;
    }
    return 2;
}
