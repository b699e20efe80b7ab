// The lists of the 2D settings: the cell-layout presets the layout boxes offer, the named zoom
// steps of the view's menu (both written back into the stored section by their own operations),
// the mammography intensity table of the AE titles, and the CD-burning property file.
#include "view2d/Property2DIds.h"
#include "view2d/V2DProperties.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IXSettingManager.h"
#include "api/host/IXSystemInfo.h"
#include "api/host/ObjectIds.h"
#include "api/host/XmlHelpers.h"
#include "base/FileSystem.h"
#include "xml/XMLDOMElement.h"
#include "xml/XMLDOMNodeList.h"
#include "xml/XMLDOMParseError.h"

#include <cwchar>

namespace v2dpropertieslists {

constexpr const wchar_t* kConfigRoot = L"viewer_config";
constexpr const wchar_t* kSection = L"_2D";
constexpr const wchar_t* kPresetList = L"layout_preset_seq";
constexpr const wchar_t* kZoomList = L"custom_zoom_seq";
// The position is the code read from the AE title table, so the order must stay: function 1 reads
// as SIGMOID, and in the next array windowing 3 reads as USER.
constexpr const wchar_t* kFunctionNames[] = {L"LINEAR", L"SIGMOID", L"LOGARITHMIC", L"EXPONENTIAL"};
constexpr const wchar_t* kWindowingNames[] = {L"NORMAL", L"HARDER", L"SOFTER", L"USER"};

// Stops at the first character that is no digit, so "12px" gives 12; a text without a leading
// number gives 0.
int LeadingInt(const CString& text)
{
    return static_cast<int>(std::wcstol(static_cast<LPCWSTR>(text), nullptr, 10));
}

// A decimal number; fallback for an empty text, 0 for text that is no number.
int IntOr(const CString& text, int fallback)
{
    return text.IsEmpty() ? fallback : LeadingInt(text);
}

// Same split as IntOr: an empty text gives the fallback, an unreadable one gives 0.0 instead, and
// "1.5x" gives 1.5.
double DoubleOr(const CString& text, double fallback)
{
    if (text.IsEmpty())
        return fallback;
    double value = 0.0;
    return std::swscanf(static_cast<LPCWSTR>(text), L"%lf", &value) == 1 ? value : 0.0;
}

// AppendListEntries stores numbers in this form and RemoveListEntry searches for the same text, so
// a change such as padding would keep already stored presets from being found.
CString FormatListInt(int value)
{
    CString text;
    text.Format(L"%d", value);
    return text;
}

IXSettingManager* ListSettingManager()
{
    return GetGlobalObject<IXSettingManager>(corbant::kGlobalSettingManager);
}

// A copy of the stored section; with create set, a configuration without one gets a new one.
IXMLDOMNodePtr SectionCopy(IXSettingManager& settings, bool create)
{
    IXMLDOMNodePtr section = settings.GetSettingNode(CString(L"//") + kConfigRoot + L"/" + kSection);
    if (section || !create)
        return section;
    // Even with create set the result is null when the configuration has no root to append to.
    IXMLDOMNodePtr root = settings.GetSettingNode(CString(L"//") + kConfigRoot);
    return root ? AppendChildElement(root, kSection, CString(), 0) : IXMLDOMNodePtr();
}

// The list element of the section, created when missing, without children when present.
IXMLDOMNodePtr EmptiedList(IXMLDOMNodePtr section, const wchar_t* name)
{
    IXMLDOMNodePtr list = SelectSingleNode(section, name);
    if (!list)
        return AppendChildElement(section, name, CString(), 0);
    // The list element itself stays, because ReadLists takes an absent list as a request for the
    // defaults and an empty one as empty.
    RemoveChildElements(list);
    return list;
}

// The callers edit a copy, so their changes reach the configuration only through this call; the
// settings are saved only when the manager answers 1.
void HandSectionBack(IXSettingManager& settings, IXMLDOMNodePtr section)
{
    if (settings.SetSettingNode(kConfigRoot, kSection, section) == 1)
        settings.SaveSetting();
}

// The first child element of the list whose attributes hold the texts (compared exactly), so
// that no typed name becomes part of an XPath.
IXMLDOMNodePtr FindStoredEntry(IXMLDOMNodePtr list, const wchar_t* element, const wchar_t* const* names,
                               const CString* texts, int count)
{
    IXMLDOMNodeListPtr children = list ? list.GetchildNodes() : IXMLDOMNodeListPtr();
    for (long i = 0; children && i < children.Getlength(); ++i) {
        // The conversion gives null for nodes that are no elements, such as comments, and these
        // are passed over.
        IXMLDOMElementPtr child(children.Getitem(i));
        if (!child || child.GetnodeName() != element)
            continue;
        bool same = true;
        // Stops at the first attribute that differs: searching for rows 2 and cols 3, a stored 2
        // by 5 fails at the second.
        for (int k = 0; k < count && same; ++k)
            same = child.getAttribute(names[k]) == texts[k];
        if (same)
            return children.Getitem(i);
    }
    return IXMLDOMNodePtr();
}

// A code outside 0 to 3 gives an empty text, which covers the -1 that ReadIntensityTable stores
// for an empty attribute.
CString CodeName(int code, const wchar_t* const (&names)[4])
{
    return code >= 0 && code < 4 ? CString(names[code]) : CString();
}

} // namespace v2dpropertieslists

// An id outside the three preset operations counts as a zoom step operation, so only ids of the
// list operations make sense here.
CV2DProperties::ListKind CV2DProperties::KindOf(UINT id)
{
    using namespace plimsor;
    const bool preset = id == kProp2DPresetAdd || id == kProp2DPresetRemove || id == kProp2DPresetClear;
    return preset ? ListKind::Presets : ListKind::ZoomSteps;
}

// The presets are cleared here because InitDefaultLayoutPreset only appends; InitDefaultCustomZoom
// clears its own list.
void CV2DProperties::SetDefaultLists()
{
    m_layoutPresets.clear();
    InitDefaultLayoutPreset();
    InitDefaultCustomZoom();
}

// Appends the square layouts 1x1, 2x2, 3x3, 5x5 and 9x9 to what the list already holds, so it has
// to be empty beforehand. The result is stored only if the section exists.
void CV2DProperties::InitDefaultLayoutPreset()
{
    for (int n : {1, 2, 3, 5, 9})
        m_layoutPresets.emplace_back(n, n);
    WriteListBack(ListKind::Presets, false);
}

// The default is to have no zoom steps: memory is emptied first, even when there is no section to
// store that in.
void CV2DProperties::InitDefaultCustomZoom()
{
    namespace lists = v2dpropertieslists;
    m_zoomSteps.clear();
    IXSettingManager* settings = lists::ListSettingManager();
    IXMLDOMNodePtr section = settings != nullptr ? lists::SectionCopy(*settings, false) : IXMLDOMNodePtr();
    if (!section)
        return;
    // One element without a name keeps the list stored but empty: it is skipped when read.
    AppendChildElement(lists::EmptiedList(section, lists::kZoomList), L"custom_zoom", CString(), 0);
    lists::HandSectionBack(*settings, section);
}

// Fills both lists by appending, so they should be empty on entry. An absent list is replaced by
// its defaults, which are stored at once; a present list without entries stays empty.
void CV2DProperties::ReadLists(IXMLDOMNodePtr section)
{
    namespace lists = v2dpropertieslists;
    IXMLDOMNodePtr presets = SelectSingleNode(section, lists::kPresetList);
    if (!presets) {
        InitDefaultLayoutPreset();
    } else {
        IXMLDOMNodeListPtr children = presets.GetchildNodes();
        for (long i = 0; i < children.Getlength(); ++i) {
            IXMLDOMNodePtr child = children.Getitem(i);
            if (!IXMLDOMElementPtr(child))
                continue;
            // The element order gives the position, as the index attribute is not read. Text
            // without a leading number gives 0, and the pair is kept.
            m_layoutPresets.emplace_back(lists::LeadingInt(GetAttributeText(child, L"rows")),
                                         lists::LeadingInt(GetAttributeText(child, L"cols")));
        }
    }
    IXMLDOMNodePtr steps = SelectSingleNode(section, lists::kZoomList);
    if (!steps) {
        InitDefaultCustomZoom();
        return;
    }
    IXMLDOMNodeListPtr children = steps.GetchildNodes();
    for (long i = 0; i < children.Getlength(); ++i) {
        IXMLDOMNodePtr child = children.Getitem(i);
        _ZOOM_TO step;
        step.name = GetAttributeText(child, L"name");
        // Drops the nameless element that InitDefaultCustomZoom stores as a marker, along with
        // other nameless entries.
        if (step.name.IsEmpty())
            continue;
        step.zoom = static_cast<float>(lists::DoubleOr(GetAttributeText(child, L"zoom"), 0.0));
        m_zoomSteps.push_back(step);
    }
}

// Adds behind what the element holds, so callers empty it first. The index is the position at the
// time of writing; RemoveListEntry does not renumber, so removing the second of three leaves 0 and
// 2.
void CV2DProperties::AppendListEntries(IXMLDOMNodePtr list, ListKind kind) const
{
    namespace lists = v2dpropertieslists;
    if (kind == ListKind::Presets) {
        // The 6 counts the strings that follow, three names and their values, and has to change
        // together with them.
        for (size_t i = 0; i < m_layoutPresets.size(); ++i)
            AppendChildElement(list, L"layout", CString(), 6, L"index",
                               static_cast<LPCWSTR>(lists::FormatListInt(static_cast<int>(i))), L"rows",
                               static_cast<LPCWSTR>(lists::FormatListInt(m_layoutPresets[i].first)), L"cols",
                               static_cast<LPCWSTR>(lists::FormatListInt(m_layoutPresets[i].second)));
        return;
    }
    for (size_t i = 0; i < m_zoomSteps.size(); ++i) {
        CString zoom;
        // Two decimals are stored: 1.5 becomes "1.50", while 0.333 becomes "0.33" and is 0.33
        // after the next read.
        zoom.Format(L"%4.2f", static_cast<double>(m_zoomSteps[i].zoom));
        AppendChildElement(list, L"custom_zoom", CString(), 6, L"index",
                           static_cast<LPCWSTR>(lists::FormatListInt(static_cast<int>(i))), L"name",
                           static_cast<LPCWSTR>(m_zoomSteps[i].name), L"zoom", static_cast<LPCWSTR>(zoom));
    }
}

// Changes only the section passed in; unlike WriteListBack it leaves storing to the caller.
void CV2DProperties::WriteLists(IXMLDOMNodePtr section) const
{
    namespace lists = v2dpropertieslists;
    AppendListEntries(lists::EmptiedList(section, lists::kPresetList), ListKind::Presets);
    AppendListEntries(lists::EmptiedList(section, lists::kZoomList), ListKind::ZoomSteps);
}

// Replaces one list and keeps the rest of the section. Without createSection an absent section
// means that nothing is written and the list lives in memory alone.
void CV2DProperties::WriteListBack(ListKind kind, bool createSection)
{
    namespace lists = v2dpropertieslists;
    IXSettingManager* settings = lists::ListSettingManager();
    IXMLDOMNodePtr section = settings != nullptr ? lists::SectionCopy(*settings, createSection) : IXMLDOMNodePtr();
    if (!section)
        return;
    AppendListEntries(lists::EmptiedList(section, kind == ListKind::Presets ? lists::kPresetList : lists::kZoomList),
                      kind);
    lists::HandSectionBack(*settings, section);
}

// For presets entry points to two ints, rows and cols; for zoom steps to a _ZOOM_TO, of which only
// the name counts. The first match leaves memory and the stored list together; if either lacks it,
// both stay unchanged.
void CV2DProperties::RemoveListEntry(ListKind kind, const void* entry)
{
    namespace lists = v2dpropertieslists;
    if (entry == nullptr)
        return;
    CString texts[2];
    // The position is found before the stored list is touched and serves for the erase at the end;
    // reaching the size means not found.
    size_t at = 0;
    if (kind == ListKind::Presets) {
        const auto* pair = static_cast<const int*>(entry);
        while (at < m_layoutPresets.size() && m_layoutPresets[at] != std::make_pair(pair[0], pair[1]))
            ++at;
        if (at == m_layoutPresets.size())
            return;
        texts[0] = lists::FormatListInt(pair[0]);
        texts[1] = lists::FormatListInt(pair[1]);
    } else {
        const CString& name = static_cast<const _ZOOM_TO*>(entry)->name;
        while (at < m_zoomSteps.size() && m_zoomSteps[at].name != name)
            ++at;
        if (at == m_zoomSteps.size())
            return;
        texts[0] = name;
    }
    IXSettingManager* settings = lists::ListSettingManager();
    IXMLDOMNodePtr section = settings != nullptr ? lists::SectionCopy(*settings, false) : IXMLDOMNodePtr();
    IXMLDOMNodePtr list =
        section ? SelectSingleNode(section, kind == ListKind::Presets ? lists::kPresetList : lists::kZoomList)
                : IXMLDOMNodePtr();
    static constexpr const wchar_t* kPresetNames[] = {L"rows", L"cols"};
    static constexpr const wchar_t* kZoomNames[] = {L"name"};
    IXMLDOMNodePtr stored = kind == ListKind::Presets ? lists::FindStoredEntry(list, L"layout", kPresetNames, texts, 2)
                                                      : lists::FindStoredEntry(list, L"custom_zoom", kZoomNames, texts, 1);
    if (!stored)
        return;
    RemoveNode(stored);
    if (kind == ListKind::Presets)
        m_layoutPresets.erase(m_layoutPresets.begin() + static_cast<std::ptrdiff_t>(at));
    else
        m_zoomSteps.erase(m_zoomSteps.begin() + static_cast<std::ptrdiff_t>(at));
    lists::HandSectionBack(*settings, section);
}

// Memory is emptied in any case, the stored list only if the section exists.
void CV2DProperties::ClearList(ListKind kind)
{
    namespace lists = v2dpropertieslists;
    if (kind == ListKind::Presets)
        m_layoutPresets.clear();
    else
        m_zoomSteps.clear();
    IXSettingManager* settings = lists::ListSettingManager();
    IXMLDOMNodePtr section = settings != nullptr ? lists::SectionCopy(*settings, false) : IXMLDOMNodePtr();
    if (!section)
        return;
    const wchar_t* name = kind == ListKind::Presets ? lists::kPresetList : lists::kZoomList;
    // Presets need a stored empty list, created if necessary, since ReadLists would bring the five
    // defaults back for an absent one. An absent zoom list may stay absent, as its default is
    // empty.
    if (kind == ListKind::Presets || SelectSingleNode(section, name))
        lists::EmptiedList(section, name);
    lists::HandSectionBack(*settings, section);
}

// Appends one record for each aetitle of the first modality element. A gap anywhere along the path
// ends in a null list and no records.
void CV2DProperties::ReadIntensityTable()
{
    namespace lists = v2dpropertieslists;
    IXSettingManager* settings = lists::ListSettingManager();
    IXMLDOMNodePtr mammo = settings != nullptr ? settings->GetSettingNode(L"//viewer_config/Mammo") : IXMLDOMNodePtr();
    IXMLDOMNodePtr modality = mammo ? SelectSingleNode(mammo, L"modality") : IXMLDOMNodePtr();
    IXMLDOMNodeListPtr titles = modality ? SelectNodes(modality, L"./aetitle") : IXMLDOMNodeListPtr();
    for (long i = 0; titles && i < titles.Getlength(); ++i) {
        IXMLDOMNodePtr title = titles.Getitem(i);
        auto record = std::make_unique<_AETITLE_INTENSITY>();
        record->key = lists::IntOr(GetAttributeText(title, L"key"), -1);
        record->name = GetAttributeText(title, L"name");
        // Without an intensity element, function, windowing and curvature keep the record's
        // initial values.
        if (IXMLDOMNodePtr intensity = SelectSingleNode(title, L"intensity")) {
            record->function = lists::IntOr(GetAttributeText(intensity, L"function"), -1);
            record->windowing = lists::IntOr(GetAttributeText(intensity, L"windowing"), -1);
            record->curvature = static_cast<float>(lists::DoubleOr(GetAttributeText(intensity, L"curvature"), -1.0));
        }
        m_intensities.push_back(std::move(record));
    }
}

// Takes the padding setting from burn.xml in the program folder. With no folder, file or readable
// document it returns early and leaves the setting as it was.
void CV2DProperties::LoadBurnProperty()
{
    auto* info = GetGlobalObject<IXSystemInfo>(corbant::kGlobalSystemInfo);
    CString folder;
    if (info != nullptr)
        info->GetInfo(corbant::kSystemInfoProgramFolder, &folder, nullptr);
    // An empty folder has to stay empty here: with a slash added, the check below would look for
    // the file in the root directory.
    if (!folder.IsEmpty() && folder.Right(1) != L"/")
        folder += L"/";
    const CString path = folder + L"burn.xml";
    if (folder.IsEmpty() || !PathFileExists(static_cast<LPCWSTR>(path)))
        return;
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    if (!document || !LoadXMLFile(document, path)) {
        ZeltoTraceEx(L"loading burn.xml in Pelidor failed!!\n");
        if (document)
            ZeltoTraceEx(L"%s\n", static_cast<LPCWSTR>(document->GetparseError().Getreason()));
        return;
    }
    IXMLDOMNodePtr property = SelectSingleNode(document, L"//ulk_directcd//property");
    const CString text = property ? GetChildText(property, L"ignore_padding_value") : CString();
    // Only the exact text F gives 0; an absent element, an empty text or "f" gives 1.
    SetIgnorePadding(text == L"F" ? 0 : 1);
}

// The last record with the key; null when none has it.
const _AETITLE_INTENSITY* CV2DProperties::IntensityOfKey(int key) const
{
    // The scan goes on after a hit, so with the keys 5, 7, 5 a search for 5 returns the third
    // record.
    const _AETITLE_INTENSITY* found = nullptr;
    for (const auto& record : m_intensities)
        if (record->key == key)
            found = record.get();
    return found;
}

// The caller must have checked out for null, as GetListProperty does. in points to a CString name
// for the key query and to an int key for the others.
int CV2DProperties::GetIntensityProperty(UINT id, void* out, void* in) const
{
    namespace lists = v2dpropertieslists;
    if (id == plimsor::kProp2DIntensityKey) {
        // Here the first record with the name wins, and -1 is written when none matches or in is
        // null.
        int key = -1;
        for (const auto& record : m_intensities)
            if (in != nullptr && record->name == *static_cast<const CString*>(in)) {
                key = record->key;
                break;
            }
        *static_cast<int*>(out) = key;
        return 2;
    }
    const _AETITLE_INTENSITY* record = in != nullptr ? IntensityOfKey(*static_cast<const int*>(in)) : nullptr;
    // An unknown key still answers 2 but leaves out untouched, so a caller that must notice this
    // presets out.
    if (record == nullptr)
        return 2;
    if (id == plimsor::kProp2DIntensityFunction)
        *static_cast<CString*>(out) = lists::CodeName(record->function, lists::kFunctionNames);
    else if (id == plimsor::kProp2DIntensityCurvature)
        *static_cast<float*>(out) = record->curvature;
    else
        *static_cast<CString*>(out) = lists::CodeName(record->windowing, lists::kWindowingNames);
    return 2;
}

// Returns 2 for an id handled here and 0 for another id or a null out. An index out of range also
// returns 2 and leaves out unchanged.
int CV2DProperties::GetListProperty(UINT id, void* out, void* in) const
{
    if (out == nullptr)
        return 0;
    const int index = in != nullptr ? *static_cast<const int*>(in) : -1;
    switch (id) {
    case plimsor::kProp2DPresetCount:
        *static_cast<int*>(out) = static_cast<int>(m_layoutPresets.size());
        return 2;
    case plimsor::kProp2DPresetAt:
        if (index >= 0 && index < static_cast<int>(m_layoutPresets.size())) {
            // out needs room for two ints, rows first.
            static_cast<int*>(out)[0] = m_layoutPresets[static_cast<size_t>(index)].first;
            static_cast<int*>(out)[1] = m_layoutPresets[static_cast<size_t>(index)].second;
        }
        return 2;
    case plimsor::kProp2DZoomStepCount:
        *static_cast<int*>(out) = static_cast<int>(m_zoomSteps.size());
        return 2;
    case plimsor::kProp2DZoomStepAt:
        if (index >= 0 && index < static_cast<int>(m_zoomSteps.size()))
            *static_cast<_ZOOM_TO*>(out) = m_zoomSteps[static_cast<size_t>(index)];
        return 2;
    case plimsor::kProp2DIntensityKey:
    case plimsor::kProp2DIntensityFunction:
    case plimsor::kProp2DIntensityCurvature:
    case plimsor::kProp2DIntensityWindowing:
        return GetIntensityProperty(id, out, in);
    default:
        return 0;
    }
}

// For the two add operations extra points to an int flag that asks for the list to be stored; the
// remove operations give their arguments another meaning.
int CV2DProperties::SetListProperty(UINT id, void* in, void* extra)
{
    const bool writeBack = extra != nullptr && *static_cast<const int*>(extra) != 0;
    switch (id) {
    case plimsor::kProp2DPresetAdd:
        if (in != nullptr)
            m_layoutPresets.emplace_back(static_cast<const int*>(in)[0], static_cast<const int*>(in)[1]);
        // Rewrites the whole list, even when in is null, and may create the section. Without the
        // flag an added entry stays in memory until a later write.
        if (writeBack)
            WriteListBack(ListKind::Presets, true);
        return 2;
    case plimsor::kProp2DZoomStepAdd:
        if (in != nullptr)
            m_zoomSteps.push_back(*static_cast<const _ZOOM_TO*>(in));
        if (writeBack)
            WriteListBack(ListKind::ZoomSteps, true);
        return 2;
    case plimsor::kProp2DPresetRemove:
        // The pair to remove comes in extra, whereas the zoom step below comes in in.
        RemoveListEntry(ListKind::Presets, extra);
        return 2;
    case plimsor::kProp2DZoomStepRemove:
        RemoveListEntry(ListKind::ZoomSteps, in);
        return 2;
    case plimsor::kProp2DPresetClear:
    case plimsor::kProp2DZoomStepClear:
        ClearList(KindOf(id));
        return 2;
    default:
        return 0;
    }
}
