/*
 * Holds window presets in two parallel lists and moves them between memory and a section of the
 * viewer configuration. Construction fills the lists from that section or, when it is missing,
 * from a built-in set that is then stored. GetParam re-reads the section before it answers, while
 * most SetParam edits stay in memory until the save id comes. Work on the configuration is done on
 * a copy of its root, so a change counts only once StoreSection or SetSettingNode has handed the
 * section back. GetParam and SetParam hold the parameter lock while they work.
 */
#include "api/framework/VParamWindowingPreset.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/WindowingPresetIds.h"
#include "api/host/IXSettingManager.h"
#include "api/host/ObjectIds.h"
#include "api/host/XmlHelpers.h"
#include "base/PtrArray.h"
#include "base/StringArray.h"

#include <cwchar>

namespace vparamwindowingpreset {

constexpr wchar_t kRoot[] = L"//viewer_config";
constexpr wchar_t kGroup[] = L"viewer_config";
constexpr wchar_t kSection[] = L"WindowingPresets";

class PresetLock {
public:
    explicit PresetLock(CVParameter& param) : m_param(param) { m_param.LockParam(); }
    ~PresetLock() { m_param.UnlockParam(); }
    PresetLock(const PresetLock&) = delete;
    PresetLock& operator=(const PresetLock&) = delete;

private:
    CVParameter& m_param;
};

IXSettingManager* Settings()
{
    return GetGlobalObject<IXSettingManager>(corbant::kGlobalSettingManager);
}

// The section of a private copy of the configuration, and the copy's root; both empty when
// the configuration has no root.
IXMLDOMNodePtr SectionOf(IXMLDOMNodePtr& root)
{
    // The manager may be missing; root then stays empty and callers treat that like a
    // configuration without a root.
    IXSettingManager* settings = Settings();
    root = settings != nullptr ? settings->GetSettingNode(kRoot) : IXMLDOMNodePtr();
    return root ? SelectSingleNode(root, kSection) : IXMLDOMNodePtr();
}

// Hands the edited section back to the manager before saving, because the edits were made on a
// copy. Without a manager nothing is stored.
void StoreSection(IXMLDOMNodePtr section)
{
    if (IXSettingManager* settings = Settings()) {
        settings->SetSettingNode(kGroup, kSection, section);
        settings->SaveSetting();
    }
}

// A decimal attribute; missing or not a number reads as 0.
int AttributeNumber(IXMLDOMNodePtr node, const wchar_t* name)
{
    CString text;
    if (!GetAttribute(node, name, text))
        return 0;
    wchar_t* end = nullptr;
    const long value = std::wcstol(text.GetString(), &end, 10);
    // The whole text has to be a number: "12" gives 12, while "12a" gives 0 because end stops at
    // the "a". Empty text gives 0 because end never leaves the start.
    return end != text.GetString() && *end == L'\0' ? static_cast<int>(value) : 0;
}

CString AttributeText(IXMLDOMNodePtr node, const wchar_t* name)
{
    CString text;
    GetAttribute(node, name, text);
    return text;
}

bool IsElement(const IXMLDOMNodePtr& node)
{
    return node && node->GetnodeType() == NODE_ELEMENT;
}

// The child element of exactly that name: found by walking, since a modality is the caller's
// text and must not act as an XPath ("*" would name another modality's element).
IXMLDOMNodePtr ChildByName(IXMLDOMNodePtr parent, const CString& name)
{
    for (IXMLDOMNodePtr node = parent->GetfirstChild(); node; node = node->GetnextSibling()) {
        if (IsElement(node) && node->GetnodeName() == name)
            return node;
    }
    return IXMLDOMNodePtr();
}

} // namespace vparamwindowingpreset

CVParamWindowingPreset::CVParamWindowingPreset() : CVParameter(0)
{
    Initialize();
}

CVParamWindowingPreset::~CVParamWindowingPreset() = default;

// Frees the strings and presets themselves. Pointers to modality names handed out by GetOwnParam
// are dead after this.
void CVParamWindowingPreset::RemoveArray()
{
    m_modalities.clear();
    m_presets.clear();
}

// Returns an index that is good for both m_modalities and m_presets. The search stops at the first
// match, and case counts, so "ct" does not find "CT".
int CVParamWindowingPreset::FindModality(const CString& modality) const
{
    for (size_t i = 0; i < m_modalities.size(); ++i) {
        if (*m_modalities[i] == modality)
            return static_cast<int>(i);
    }
    return -1;
}

// Starts from empty lists and ends in one of three states: no configuration root leaves them
// empty, an existing section fills them, and a missing section is created and filled from the
// built-in set. It also serves the initialize id, where it drops edits that were not saved.
void CVParamWindowingPreset::Initialize()
{
    namespace w = vparamwindowingpreset;
    RemoveArray();
    IXMLDOMNodePtr root;
    IXMLDOMNodePtr section = w::SectionOf(root);
    if (!root)
        return;
    if (section) {
        ReceiveWindowingPresets(section);
        return;
    }
    section = AppendChildElement(root, w::kSection, L"1", 0);
    MakeBuiltInSet();
    // The new section must be stored before the save below: SaveWindowingPresets fetches its own
    // copy of the configuration and returns at once when that copy has no section.
    if (IXSettingManager* settings = w::Settings())
        settings->SetSettingNode(w::kGroup, w::kSection, section);
    SaveWindowingPresets();
}

// Appends to both lists without clearing them, so it counts on RemoveArray having run. Each
// modality in the loop gets a list even when the table has no preset for it: CT ends with six
// presets, OT with one and MR with an empty list.
void CVParamWindowingPreset::MakeBuiltInSet()
{
    struct BuiltIn {
        const wchar_t* modality;
        const wchar_t* title;
        const wchar_t* level;
        const wchar_t* width;
    };
    static const BuiltIn presets[] = {
        {L"OT", L"Original", L"127", L"255"},  {L"CT", L"Brain", L"40", L"70"},
        {L"CT", L"Abdomen", L"50", L"250"},    {L"CT", L"Pelvis", L"45", L"300"},
        {L"CT", L"Mediastinum", L"45", L"450"}, {L"CT", L"Bone", L"500", L"2000"},
        {L"CT", L"Lung", L"-750", L"1500"},
    };
    for (const wchar_t* modality : {L"OT", L"MR", L"CT", L"CR", L"XA", L"US", L"ES", L"DS", L"CD", L"NM", L"IO"}) {
        m_modalities.push_back(std::make_unique<CString>(modality));
        PresetList list;
        for (const BuiltIn& preset : presets) {
            // Wrapping one side in a CString makes this a comparison of text; two bare wchar_t
            // pointers would be compared by address.
            if (CString(preset.modality) != modality)
                continue;
            auto info = std::make_unique<_WINDOWING_PRESET_INFO>();
            info->strModality = modality;
            info->strTitle = preset.title;
            info->strLevel = preset.level;
            info->strWidth = preset.width;
            list.push_back(std::move(info));
        }
        m_presets.push_back(std::move(list));
    }
}

// Appends to list in document order, so a caller that refreshes an existing list has to clear it
// first. A missing attribute becomes empty text, or 0 for the two filter numbers, and the preset
// is still added.
void CVParamWindowingPreset::ReadPresets(IXMLDOMNodePtr modality, const CString& name, PresetList& list)
{
    namespace w = vparamwindowingpreset;
    // Only elements are presets: a comment or stray text would otherwise take an F-key's place.
    for (IXMLDOMNodePtr node = modality->GetfirstChild(); node; node = node->GetnextSibling()) {
        if (!w::IsElement(node))
            continue;
        auto info = std::make_unique<_WINDOWING_PRESET_INFO>();
        info->strModality = name;
        info->strTitle = w::AttributeText(node, L"Title");
        info->strLevel = w::AttributeText(node, L"Level");
        info->strWidth = w::AttributeText(node, L"Width");
        info->nFilter = w::AttributeNumber(node, L"Filter");
        info->nFilterValue = w::AttributeNumber(node, L"FilterValue");
        list.push_back(std::move(info));
    }
}

// Adds an entry for each element without looking for one already held. Both callers empty the
// lists with RemoveArray first; otherwise modalities would appear twice.
void CVParamWindowingPreset::ReceiveWindowingPresets(IXMLDOMNodePtr section)
{
    namespace w = vparamwindowingpreset;
    for (IXMLDOMNodePtr child = section->GetfirstChild(); child; child = child->GetnextSibling()) {
        if (!w::IsElement(child))
            continue;
        const CString name = child->GetnodeName();
        m_modalities.push_back(std::make_unique<CString>(name));
        // The preset list is added before it is read, so that back() is the list of this modality
        // and both lists stay the same length.
        m_presets.emplace_back();
        ReadPresets(child, name, m_presets.back());
    }
}

// Brings memory in step with the configuration without starting over. A modality found in the
// section has its presets replaced, a new one is appended, and one held only in memory keeps its
// place and its presets. Since GetParam calls this first, preset edits to a modality that has an
// element in the section last only if they are saved before the next GetParam.
void CVParamWindowingPreset::LoadWindowingPresets()
{
    namespace w = vparamwindowingpreset;
    IXMLDOMNodePtr root;
    const IXMLDOMNodePtr section = w::SectionOf(root);
    if (!section)
        return;
    for (IXMLDOMNodePtr child = section->GetfirstChild(); child; child = child->GetnextSibling()) {
        if (!w::IsElement(child))
            continue;
        const CString name = child->GetnodeName();
        int index = FindModality(name);
        if (index < 0) {
            m_modalities.push_back(std::make_unique<CString>(name));
            m_presets.emplace_back();
            // The entry just appended is the last one, so its index is the count less one.
            index = GetModalityCount() - 1;
        }
        PresetList& list = m_presets[static_cast<size_t>(index)];
        // ReadPresets appends, so without this each refresh would add the same presets again.
        list.clear();
        ReadPresets(child, name, list);
    }
}

// Writes the held modalities into a fresh copy of the section and stores it. Elements of
// modalities that are not held are left as they are; taking an element out is the work of
// ApplyModalityList.
void CVParamWindowingPreset::SaveWindowingPresets()
{
    namespace w = vparamwindowingpreset;
    IXMLDOMNodePtr root;
    const IXMLDOMNodePtr section = w::SectionOf(root);
    if (!section)
        return;
    for (size_t i = 0; i < m_modalities.size(); ++i) {
        const CString& name = *m_modalities[i];
        IXMLDOMNodePtr element = w::ChildByName(section, name);
        if (!element)
            element = AppendChildElement(section, name, L"", 0);
        // A modality whose element could not be made is passed over, and the rest are still saved.
        if (!element)
            continue;
        // The old presets go first, since the loop below appends and a second save would otherwise
        // double them.
        RemoveChildElements(element);
        for (const auto& preset : m_presets[i]) {
            CString filter, strength;
            filter.Format(L"%d", preset->nFilter);
            strength.Format(L"%d", preset->nFilterValue);
            // The 10 matches the ten strings after it, five names each with its value. Adding an
            // attribute means raising it by two.
            AppendChildElement(element, L"Preset", L"", 10, L"Title", preset->strTitle.GetString(), L"Level",
                               preset->strLevel.GetString(), L"Width", preset->strWidth.GetString(), L"Filter",
                               filter.GetString(), L"FilterValue", strength.GetString());
        }
    }
    w::StoreSection(section);
}

// Makes the section follow the wanted names: elements of held modalities not wanted are removed,
// and empty elements are added for names that are new. The lists are then rebuilt from the
// section, so preset edits not yet saved are dropped. Holding CT and MR with CT and US wanted
// removes MR, keeps CT with its stored presets and adds an empty US.
void CVParamWindowingPreset::ApplyModalityList(const CStringArray& wanted)
{
    namespace w = vparamwindowingpreset;
    IXMLDOMNodePtr root;
    const IXMLDOMNodePtr section = w::SectionOf(root);
    if (!section)
        return;
    // Case is ignored here, unlike in FindModality, so a wanted "ct" keeps the element "CT" and
    // its presets.
    auto wants = [&wanted](const CString& name) {
        for (INT_PTR i = 0; i < wanted.GetSize(); ++i) {
            if (wanted.GetAt(i).CompareNoCase(name) == 0)
                return true;
        }
        return false;
    };
    // Goes through the held names and not the section, so an element that memory does not know
    // about stays.
    for (const auto& modality : m_modalities) {
        if (!wants(*modality)) {
            if (IXMLDOMNodePtr element = w::ChildByName(section, *modality))
                RemoveNode(element);
        }
    }
    for (INT_PTR i = 0; i < wanted.GetSize(); ++i) {
        bool held = false;
        for (const auto& modality : m_modalities)
            held = held || modality->CompareNoCase(wanted.GetAt(i)) == 0;
        if (!held && !w::ChildByName(section, wanted.GetAt(i)))
            AppendChildElement(section, wanted.GetAt(i), L"", 0);
    }
    w::StoreSection(section);
    // ReceiveWindowingPresets only appends, so the lists have to be emptied before the section is
    // read back.
    RemoveArray();
    ReceiveWindowingPresets(section);
}

int CVParamWindowingPreset::GetParam(std::uint64_t id, void* value, void* extra)
{
    const unsigned int param = CVParamIDGen::FetchID(id);
    // GetOwnParam writes through value without testing it, so null is turned away here together
    // with ids outside the readable range.
    if (param < corbant::kPresetModalities || param > corbant::kPresetAtIndex || value == nullptr)
        return 0;
    const vparamwindowingpreset::PresetLock lock(*this);
    LoadWindowingPresets();
    return GetOwnParam(param, value, extra);
}

// Answers from the lists that GetParam has just refreshed. The array forms append to the caller's
// CPtrArray and do not empty it first.
int CVParamWindowingPreset::GetOwnParam(unsigned int id, void* value, void* extra)
{
    if (id == corbant::kPresetModalities) {
        auto* out = static_cast<CPtrArray*>(value);
        for (const auto& modality : m_modalities)
            out->Add(modality.get());
        return 2;
    }
    if (id == corbant::kPresetCopiesOfModality) {
        const int index = extra != nullptr ? FindModality(*static_cast<const CString*>(extra)) : -1;
        if (index < 0)
            return 0;
        auto* out = static_cast<CPtrArray*>(value);
        for (const auto& preset : m_presets[static_cast<size_t>(index)])
            out->Add(new _WINDOWING_PRESET_INFO(*preset));
        return 2;
    }
    // Any other id that passed the range check is read as one preset by position. The record works
    // both ways: its strModality picks the list, extra points to the position, and the whole
    // record is then overwritten. An unknown modality or a position outside the list leaves it
    // untouched.
    auto* record = static_cast<_WINDOWING_PRESET_INFO*>(value);
    const int index = FindModality(record->strModality);
    const int n = extra != nullptr ? *static_cast<const int*>(extra) : -1;
    if (index < 0 || n < 0 || n >= GetPresetCount(index))
        return 0;
    *record = *m_presets[static_cast<size_t>(index)][static_cast<size_t>(n)];
    return 2;
}

// The answer 2 means the id belongs here, not that something changed: removing an unknown modality
// also gives 2. The two ids excluded inside the range can only be read.
int CVParamWindowingPreset::SetParam(std::uint64_t id, void* value, void* extra)
{
    const unsigned int param = CVParamIDGen::FetchID(id);
    if (param < corbant::kPresetAddModality || param > corbant::kPresetInitialize ||
        param == corbant::kPresetCopiesOfModality || param == corbant::kPresetAtIndex)
        return 0;
    // Null is let through for ids above kPresetModalities; the save and initialize cases never
    // look at value.
    if (value == nullptr && param <= corbant::kPresetModalities)
        return 0;
    const vparamwindowingpreset::PresetLock lock(*this);
    SetOwnParam(param, value, extra);
    return 2;
}

// Adding, removing and replacing change memory only. The modality list, save and initialize cases
// also reach the configuration.
void CVParamWindowingPreset::SetOwnParam(unsigned int id, void* value, void* extra)
{
    // Without extra the position is -1, which fails the n >= 0 test in the cases that use it.
    const int n = extra != nullptr ? *static_cast<const int*>(extra) : -1;
    switch (id) {
    case corbant::kPresetAddModality:
        m_modalities.push_back(std::make_unique<CString>(*static_cast<const CString*>(value)));
        m_presets.emplace_back();
        break;
    case corbant::kPresetRemoveModality: {
        const int index = FindModality(*static_cast<const CString*>(value));
        if (index >= 0) {
            // Both lists lose the same index; erasing from one alone would give the modalities
            // after it their neighbour's presets.
            m_modalities.erase(m_modalities.begin() + index);
            m_presets.erase(m_presets.begin() + index);
        }
        break;
    }
    case corbant::kPresetAdd: {
        const auto& record = *static_cast<const _WINDOWING_PRESET_INFO*>(value);
        const int index = FindModality(record.strModality);
        if (index >= 0)
            m_presets[static_cast<size_t>(index)].push_back(std::make_unique<_WINDOWING_PRESET_INFO>(record));
        break;
    }
    case corbant::kPresetRemove: {
        const int index = FindModality(*static_cast<const CString*>(value));
        if (index >= 0 && n >= 0 && n < GetPresetCount(index)) {
            PresetList& list = m_presets[static_cast<size_t>(index)];
            list.erase(list.begin() + n);
        }
        break;
    }
    case corbant::kPresetReplace: {
        const auto& record = *static_cast<const _WINDOWING_PRESET_INFO*>(value);
        const int index = FindModality(record.strModality);
        if (index >= 0 && n >= 0 && n < GetPresetCount(index)) {
            _WINDOWING_PRESET_INFO& preset = *m_presets[static_cast<size_t>(index)][static_cast<size_t>(n)];
            preset.strTitle = record.strTitle;
            preset.strLevel = record.strLevel;
            preset.strWidth = record.strWidth;
            preset.nFilter = record.nFilter;
            preset.nFilterValue = record.nFilterValue;
        }
        break;
    }
    case corbant::kPresetModalities:
        ApplyModalityList(*static_cast<const CStringArray*>(value));
        break;
    case corbant::kPresetSave:
        SaveWindowingPresets();
        break;
    case corbant::kPresetInitialize:
        Initialize();
        break;
    default:
        break;
    }
}

// Leaves the presets as they are and just reports the reset as handled; reloading goes through the
// initialize id.
int CVParamWindowingPreset::Reset(int /*flag*/)
{
    const vparamwindowingpreset::PresetLock lock(*this);
    return 2;
}

IVParameter* CVParamWindowingPreset::Duplicate()
{
    return new CVParameter(0);
}

// Writes nothing to the presentation state and still reports success.
int CVParamWindowingPreset::SaveParam(CVPresentationStateAgent* /*agent*/)
{
    return 2;
}
