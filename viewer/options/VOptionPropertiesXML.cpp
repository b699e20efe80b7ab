// The option set's stored form: OPTION's group elements and their attributes, and the fonts
// and message time of GUI_Option.
#include "viewer/options/VOptionProperties.h"

#include "api/annotation/AnnotateRecords.h"
#include "api/host/ObjectIds.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/IXSettingManager.h"
#include "api/host/XmlHelpers.h"

#include <cwchar>
#include <vector>

namespace voptionpropertiesxml {

using optionrecords::Form;
using optionrecords::LeadingNumber;

// The first count fields of a slash form: each the text before the next "/", the last one the
// whole rest. A field whose "/" before it is missing is not in the answer.
std::vector<CString> SplitFields(const CString& text, int count)
{
    // With count 3, "255/2/0" gives "255", "2" and "0", and "a/b/c/d" gives "a", "b" and "c/d". A
    // text without a slash gives one field, which is empty when the text is.
    std::vector<CString> fields;
    int start = 0;
    for (int i = 0; i < count; ++i) {
        const int slash = i + 1 < count ? text.Find(L'/', start) : -1;
        if (slash < 0) {
            fields.push_back(text.Mid(start));
            break;
        }
        fields.push_back(text.Mid(start, slash - start));
        start = slash + 1;
    }
    return fields;
}

// Numbers of the fields given, the others left as they are.
void TakeNumbers(const std::vector<CString>& fields, std::initializer_list<int*> targets)
{
    // Fields and targets pair up by position. A null target skips its field, and targets beyond
    // the last field keep their values.
    size_t i = 0;
    for (int* target : targets) {
        if (i < fields.size() && target != nullptr)
            *target = LeadingNumber(fields[i]);
        ++i;
    }
}

// ReadGuiFont pairs these names by position with its table of number targets, so both must keep
// the same order. Index 0 is the one read as text.
const wchar_t* const kFontKeys[] = {L"Face", L"Bold", L"Italic", L"Color", L"Size"};

const wchar_t* FontPrefix(UINT id)
{
    // Any id other than 12120 and 12121 gets the last prefix; ReceivePropertyXML passes only 12123
    // besides those two.
    return id == 12120 ? L"Demographic_Font_" : id == 12121 ? L"Demographic_Prior_Font_" : L"Opened_Exam_Font_";
}

// Gives null when there is no setting manager; ReadGuiFont and ReadGuiDuration accept that and
// keep what the set already holds.
IXMLDOMNodePtr GuiOption()
{
    auto* settings = GetGlobalObject<IXSettingManager>(corbant::kGlobalSettingManager);
    if (settings == nullptr)
        return nullptr;
    CString xpath;
    xpath.Format(L"//%s/%s/%s", L"viewer_config", L"General", L"GUI_Option");
    return settings->GetSettingNode(xpath);
}

// Seconds of a Message_Display_Duration text; anything but the five choices is 1 second.
float DurationOf(const CString& text)
{
    // The text must match a choice exactly: "2 sec" gives 2.0, but "2.0 sec" matches nothing and
    // gives 1.0.
    static const struct {
        const wchar_t* text;
        float seconds;
    } kChoices[] = {{L"None", 0.0f}, {L"0.5 sec", 0.5f}, {L"1 sec", 1.0f}, {L"2 sec", 2.0f}, {L"3 sec", 3.0f}};
    for (const auto& choice : kChoices)
        if (text == choice.text)
            return choice.seconds;
    return 1.0f;
}

} // namespace voptionpropertiesxml

int CVOptionProperties::ReceivePropertyXML(IXMLDOMNodePtr node)
{
    CVProperties::ReceivePropertyXML(node);
    // A read stands for the whole set: records of an earlier read would shadow the new ones.
    ClearRecords();
    // The defaults must be in place before any key is read: ReadKey fetches a record, changes the
    // fields it found and stores it back, and ReadGuiFont changes only records that already exist.
    AddDefaultRecords();
    int count = 0;
    const optionrecords::Key* keys = optionrecords::Keys(&count);
    for (int i = 0; i < count; ++i)
        ReadKey(node, keys[i]);
    IXMLDOMNodePtr gui = voptionpropertiesxml::GuiOption();
    for (UINT id : {12120u, 12121u, 12123u})
        ReadGuiFont(gui, id);
    ReadGuiDuration(gui);
    return 2;
}

void CVOptionProperties::ReadKey(IXMLDOMNodePtr option, const optionrecords::Key& key)
{
    using namespace voptionpropertiesxml;
    // A null option node or a missing group counts as a missing attribute; a record then goes back
    // through SetProperty with the values it was fetched with.
    IXMLDOMNodePtr group = option ? SelectSingleNode(option, key.element) : IXMLDOMNodePtr();
    CString text;
    const bool present = group && GetAttribute(group, key.attribute, text);
    // Records start from the key's defaults (AddDefaultRecords), scalars from the table.
    switch (key.form) {
    case Form::Line: {
        _ANNOTATE_PROPERTY_LINE line;
        GetProperty(key.id, &line, nullptr);
        // A short form changes only its leading fields: "255/3" sets colour and width, and the
        // style keeps its default.
        if (present)
            TakeNumbers(SplitFields(text, 3), {&line.colour, &line.width, &line.style});
        SetProperty(key.id, &line, nullptr);
        break;
    }
    case Form::Font: {
        _ANNOTATE_PROPERTY_FONT font;
        GetProperty(key.id, &font, nullptr);
        if (present) {
            const std::vector<CString> fields = SplitFields(text, 5);
            // The stored order is colour, size, face, bold, italic, as in "0/12/Arial/1/0". The
            // null target keeps the face out of the number reading; it is taken as text below.
            TakeNumbers(fields, {&font.colour, &font.size, nullptr, &font.bold, &font.italic});
            if (fields.size() > 2)
                font.faceName = fields[2];
        }
        SetProperty(key.id, &font, nullptr);
        break;
    }
    case Form::Fill: {
        _ANNOTATE_PROPERTY_FILL fill;
        GetProperty(key.id, &fill, nullptr);
        if (present)
            TakeNumbers(SplitFields(text, 2), {&fill.colour, &fill.noFill});
        SetProperty(key.id, &fill, nullptr);
        break;
    }
    case Form::Box: {
        _ANNOTATE_PROPERTY_TEXTBOX box;
        GetProperty(key.id, &box, nullptr);
        if (present)
            TakeNumbers(SplitFields(text, 4), {&box.borderColour, &box.backgroundColour, &box.boxShown, &box.noFill});
        SetProperty(key.id, &box, nullptr);
        break;
    }
    case Form::Colour:
    case Form::Integer: {
        int value = present ? LeadingNumber(text) : key.fallback;
        SetProperty(key.id, &value, nullptr);
        break;
    }
    case Form::Zoom: {
        double zoom = 2.0;
        if (present) {
            // An attribute without a readable number keeps the value the set has now, while a
            // missing attribute gives 2.0.
            GetProperty(key.id, &zoom, nullptr);
            wchar_t* end = nullptr;
            // Reading stops at the first character that is no part of the number, so the
            // "2.000000l" that WriteKey produces reads back as 2.0. An end equal to the start
            // means that no number was found.
            const double read = std::wcstod(text.GetString(), &end);
            if (end != text.GetString())
                zoom = read;
        }
        SetProperty(key.id, &zoom, nullptr);
        break;
    }
    case Form::Path: {
        // Only a missing attribute brings the default back; one that is present but empty is
        // stored as an empty path.
        CString path = present ? text : CString(L"*.csv");
        SetProperty(key.id, &path, nullptr);
        break;
    }
    }
}

void CVOptionProperties::ReadGuiFont(IXMLDOMNodePtr gui, UINT id)
{
    using namespace voptionpropertiesxml;
    _PROPERTY_ANNOTATION_FONT* font = nullptr;
    // The first record with the id wins and later duplicates stay untouched. Without such a record
    // nothing is read and none is added.
    for (_PROPERTY_ANNOTATION_FONT& record : m_fonts)
        if (record.id == id && font == nullptr)
            font = &record;
    if (font == nullptr || !gui)
        return;
    const CString prefix = FontPrefix(id);
    int* const numbers[] = {nullptr, &font->bold, &font->italic, &font->colour, &font->size};
    for (int k = 0; k < 5; ++k) {
        const CString name = prefix + kFontKeys[k];
        if (!ExistNode(gui, name))
            continue;
        CString text;
        GetNodeTextByXPath(gui, name, text);
        // The face is taken even when its node is empty, unlike the numbers below.
        if (k == 0)
            font->face = text;
        else if (!text.IsEmpty())
            *numbers[k] = LeadingNumber(text);
        else if (k == 1 || k == 4)
            *numbers[k] = 0;  // an empty italic flag or colour keeps the default
    }
}

void CVOptionProperties::ReadGuiDuration(IXMLDOMNodePtr gui)
{
    // Starting from the present value means that a missing node hands the same seconds back to
    // SetDuration, which is called on every read.
    float seconds = m_messageSeconds;
    CString text;
    if (gui && ExistNode(gui, L"Message_Display_Duration") &&
        GetNodeTextByXPath(gui, L"Message_Display_Duration", text))
        seconds = voptionpropertiesxml::DurationOf(text);
    SetDuration(seconds);
}

// The order of the fields in each form must stay the one ReadKey splits. A record that GetProperty
// does not answer with 2 leaves the text empty, and WritePropertyXML still writes the attribute.
CString CVOptionProperties::WriteKey(const optionrecords::Key& key)
{
    using optionrecords::Form;
    CString text;
    switch (key.form) {
    case Form::Line: {
        _ANNOTATE_PROPERTY_LINE line;
        if (GetProperty(key.id, &line, nullptr) == 2)
            text.Format(L"%d/%d/%d", line.colour, line.width, line.style);
        break;
    }
    case Form::Font: {
        _ANNOTATE_PROPERTY_FONT font;
        if (GetProperty(key.id, &font, nullptr) == 2)
            text.Format(L"%d/%d/%s/%d/%d", font.colour, font.size, font.faceName.GetString(), font.bold, font.italic);
        break;
    }
    case Form::Fill: {
        _ANNOTATE_PROPERTY_FILL fill;
        if (GetProperty(key.id, &fill, nullptr) == 2)
            text.Format(L"%d/%d", fill.colour, fill.noFill);
        break;
    }
    case Form::Box: {
        _ANNOTATE_PROPERTY_TEXTBOX box;
        if (GetProperty(key.id, &box, nullptr) == 2)
            text.Format(L"%d/%d/%d/%d", box.borderColour, box.backgroundColour, box.boxShown, box.noFill);
        break;
    }
    case Form::Colour:
    case Form::Integer: {
        int value = 0;
        if (GetProperty(key.id, &value, nullptr) == 2)
            text.Format(L"%d", value);
        break;
    }
    case Form::Zoom:
        // The format is "%f" followed by a plain letter l, so 2.0 becomes "2.000000l".
        text.Format(L"%fl", m_zoomOffset);
        break;
    case Form::Path:
        text = m_measureCsvPath;
        break;
    }
    return text;
}

int CVOptionProperties::WritePropertyXML(IXMLDOMNodePtr node)
{
    if (!node)
        return 0;
    CVProperties::WritePropertyXML(node);
    int count = 0;
    const optionrecords::Key* keys = optionrecords::Keys(&count);
    for (int i = 0; i < count; ++i) {
        const optionrecords::Key& key = keys[i];
        // When several keys share an element, the first creates it and the later ones find it;
        // attributes under other names stay as they are. If the element cannot be created, the key
        // is skipped and the answer is still 2.
        IXMLDOMNodePtr group =
            ExistNode(node, key.element) ? SelectSingleNode(node, key.element) : IXMLDOMNodePtr();
        if (!group)
            group = AppendChildElement(node, key.element, CString(), 0);
        if (group)
            SetAttribute(group, key.attribute, WriteKey(key));
    }
    return 2;
}
