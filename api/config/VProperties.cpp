/*
 * Keeps the demographic overlay definitions as a tree of modality, layout and corner slots, and
 * moves them between the stored XML section and the slot arrays of callers. Init fills the tree
 * from the section or from the defaults, and UpdatePropertyXML sends it back. In between, a
 * numeric id picks the corner and a "MODALITY/LAYOUT" text picks the layout. Reads fall back to
 * the DEFAULT entries, while writes need an exact match.
 */
#include "api/config/VProperties.h"

#include "api/config/Layout4Demographic.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IXSettingManager.h"
#include "api/host/ObjectIds.h"
#include "api/host/XmlHelpers.h"
#include "base/ComError.h"

namespace vproperties {

constexpr wchar_t kConfigRoot[] = L"viewer_config";
constexpr wchar_t kDisplayElement[] = L"dicom_display_v1";
constexpr wchar_t kDefaultName[] = L"DEFAULT";
// The position here is the property id minus 10000, and CornerOf uses the same order, so the two
// must change together.
constexpr const wchar_t* kCornerElements[3] = {L"dicom_lt", L"dicom_rt", L"dicom_lb"};

IXSettingManager* SettingManager()
{
    return GetGlobalObject<IXSettingManager>(corbant::kGlobalSettingManager);
}

// The corner list of a layout for ids 10000-10002 in the order of kCornerElements.
CDcmFieldInfoArray* CornerOf(SLayout4Demographic& layout, int corner)
{
    // Callers dereference the result at once, so the corner must be 0 to 2. SetProperty and
    // GetProperty check the id range before it is turned into a corner.
    switch (corner) {
    case 0:
        return &layout.m_topLeft;
    case 1:
        return &layout.m_topRight;
    case 2:
        return &layout.m_bottomLeft;
    default:
        return nullptr;
    }
}

// "MODALITY/LAYOUT" split at its first "/"; no address is DEFAULT/DEFAULT; false without "/".
bool SplitOverlayAddress(const void* address, CString& modality, CString& layout)
{
    if (address == nullptr) {
        modality = kDefaultName;
        layout = kDefaultName;
        return true;
    }
    const CString& text = *static_cast<const CString*>(address);
    const int slash = text.Find(L'/');
    if (slash < 0)
        return false;
    // "CT/A/B" gives modality "CT" and layout "A/B", because a later "/" stays in the layout name.
    modality = text.Left(slash);
    layout = text.Mid(slash + 1);
    return true;
}

// Every "/"-ended record of a corner text into the corner's slots; records past the last slot
// are passed over (the text is someone's hand edit, the rest of the definitions still counts).
void ParseCornerText(const CString& text, CDcmFieldInfoArray& corner)
{
    int slot = 0;
    int start = 0;
    // "a//b/" puts "a" in slot 0, an empty text in slot 1 and "b" in slot 2, so an empty record
    // still holds its place. Text after the last "/" is not stored.
    for (int end = text.Find(L'/', start); end >= 0; end = text.Find(L'/', start)) {
        if (slot < static_cast<int>(corner.size()))
            corner[static_cast<size_t>(slot)].SetDataAfterParse(text.Mid(start, end - start));
        // Counts past the end of the corner too, so that the trace can report the full number of
        // records.
        ++slot;
        start = end + 1;
    }
    if (slot > static_cast<int>(corner.size()))
        ZeltoTraceEx(L"[CVProperties::ReceiveDicomPropertyXML] %d records in a corner, the ones past %d ignored\n",
                     slot, static_cast<int>(corner.size()));
}

// The element names serve as the layout and modality names, so names must be valid XML element
// names to survive a write and a read. A missing corner element leaves that corner as the
// constructor made it.
std::unique_ptr<SLayout4Demographic> ReadLayoutElement(IXMLDOMNodePtr element)
{
    auto layout = std::make_unique<SLayout4Demographic>(element->GetnodeName());
    for (int corner = 0; corner < 3; ++corner) {
        IXMLDOMNodePtr child = SelectSingleNode(element, kCornerElements[corner]);
        if (child)
            ParseCornerText(child->Gettext(), *CornerOf(*layout, corner));
    }
    return layout;
}

} // namespace vproperties

CVProperties::CVProperties(CString sectionName) : m_sectionName(sectionName)
{
    m_subjectType = corbant::kPropertiesSubjectType;
}

CVProperties::~CVProperties() = default;

int CVProperties::Init()
{
    // A repeated Init replaces the lists, so pointers to the earlier ones must not be kept.
    for (auto& list : m_lists)
        list = std::make_unique<std::vector<UINT>>();
    IXMLDOMNodePtr node;
    if (IXSettingManager* settings = vproperties::SettingManager()) {
        CString xpath;
        xpath.Format(L"//%s/%s", vproperties::kConfigRoot, static_cast<LPCWSTR>(m_sectionName));
        node = settings->GetSettingNode(xpath);
    }
    // Both calls are virtual, so a subclass reads or defaults its own settings here. A missing
    // setting manager leaves the node null and ends in the defaults as well.
    if (node)
        ReceivePropertyXML(node);
    else
        InitDefaultProperties();
    return 2;
}

int CVProperties::InitDefaultProperties()
{
    InitDefaultDicomProperties();
    return 2;
}

int CVProperties::ReceivePropertyXML(IXMLDOMNodePtr node)
{
    // Only a missing display element brings the defaults. One that is present but empty counts as
    // read and leaves no modalities.
    if (ReceiveDicomPropertyXML(node) == 0)
        InitDefaultDicomProperties();
    return 2;
}

int CVProperties::ReceiveDicomPropertyXML(IXMLDOMNodePtr node)
{
    IXMLDOMNodePtr display = node ? SelectSingleNode(node, vproperties::kDisplayElement) : IXMLDOMNodePtr();
    if (!display)
        return 0;
    // Destroys the old tree, so pointers from GetModality4Demographic end here. It waits until the
    // element is known to exist.
    EmptyModality4Demographic();
    try {
        for (IXMLDOMNodePtr m = display->GetfirstChild(); m; m = m->GetnextSibling()) {
            // Skips the comments and text that may stand between the elements.
            if (m->GetnodeType() != NODE_ELEMENT)
                continue;
            auto modality = std::make_unique<SModality4Demographic>(m->GetnodeName());
            for (IXMLDOMNodePtr l = m->GetfirstChild(); l; l = l->GetnextSibling())
                if (l->GetnodeType() == NODE_ELEMENT)
                    modality->m_layouts.push_back(vproperties::ReadLayoutElement(l));
            // Filed only once its layouts are read, so a COM error drops the modality in progress
            // and keeps those before it. The result is still 2, and the defaults are not loaded.
            m_modalities.push_back(std::move(modality));
        }
    } catch (const _com_error& error) {
        DumpComError(error);
    }
    return 2;
}

int CVProperties::WritePropertyXML(IXMLDOMNodePtr node)
{
    if (!node)
        return 0;
    IXMLDOMNodePtr display = AppendChildElement(node, vproperties::kDisplayElement, CString(), 0);
    for (const auto& modality : m_modalities) {
        // A modality without layouts is not written, so it is gone after the next read.
        if (modality->m_layouts.empty())
            continue;
        IXMLDOMNodePtr m = AppendChildElement(display, modality->m_name, CString(), 0);
        for (const auto& layout : modality->m_layouts) {
            IXMLDOMNodePtr l = AppendChildElement(m, layout->m_name, CString(), 0);
            for (int corner = 0; corner < 3; ++corner) {
                CString text;
                // Joined without a separator, so each slot's string has to bring its own closing
                // "/" for ParseCornerText to find the slots again.
                for (const SDcmFieldInfo& slot : *vproperties::CornerOf(*layout, corner))
                    text += slot.GetDataString();
                AppendChildElement(l, vproperties::kCornerElements[corner], text, 0);
            }
        }
    }
    return 2;
}

int CVProperties::UpdatePropertyXML()
{
    // Observers are told before anything is stored, and so also when a later step answers 0.
    Notify(corbant::kPropertiesSubjectType);
    IXMLDOMNodePtr section = CreateXMLDocument(m_sectionName, FALSE);
    if (!section)
        return 0;
    // Virtual, so a subclass can add its settings to the same section.
    WritePropertyXML(section);
    IXSettingManager* settings = vproperties::SettingManager();
    if (settings == nullptr)
        return 0;
    if (settings->SetSettingNode(vproperties::kConfigRoot, m_sectionName, section) != 1)
        return 0;
    settings->SaveSetting();
    return 2;
}

int CVProperties::SetProperty(UINT id, void* in, void* extra)
{
    if (id < corbant::kPropDicomDisplayLT || id > corbant::kPropDicomDisplayLB)
        return 0;
    // The inner result is dropped: 2 says that the id belongs here, not that a layout was found
    // and changed.
    SetPropertyDICOMDisplay(id, in, extra);
    return 2;
}

int CVProperties::GetProperty(UINT id, void* out, void* in)
{
    if (id < corbant::kPropDicomDisplayLT || id > corbant::kPropDicomDisplayLB)
        return 0;
    GetPropertyDICOMDisplay(id, out, in);
    return 2;
}

// With only DEFAULT under CT, "CT/X" reads CT/DEFAULT. An unknown modality takes the DEFAULT
// modality, first with the requested layout and then with DEFAULT. Null is left only when
// DEFAULT/DEFAULT is missing too.
SLayout4Demographic* CVProperties::FindLayoutForRead(const CString& modalityName, const CString& layoutName) const
{
    SModality4Demographic* fallback = GetModality4Demographic(CString(vproperties::kDefaultName));
    SModality4Demographic* modality = GetModality4Demographic(modalityName);
    if (modality == nullptr)
        modality = fallback;
    SLayout4Demographic* layout = nullptr;
    if (modality != nullptr) {
        layout = modality->GetLayout4Demographic(layoutName);
        if (layout == nullptr)
            layout = modality->GetLayout4Demographic(CString(vproperties::kDefaultName));
    }
    if (layout == nullptr && fallback != nullptr)
        layout = fallback->GetLayout4Demographic(CString(vproperties::kDefaultName));
    return layout;
}

int CVProperties::GetPropertyDICOMDisplay(UINT id, void* list, void* address)
{
    CString modalityName;
    CString layoutName;
    if (list == nullptr || !vproperties::SplitOverlayAddress(address, modalityName, layoutName))
        return 0;
    SLayout4Demographic* layout = FindLayoutForRead(modalityName, layoutName);
    if (layout == nullptr)
        return 0;
    const CDcmFieldInfoArray& corner = *vproperties::CornerOf(*layout, static_cast<int>(id - corbant::kPropDicomDisplayLT));
    auto& target = *static_cast<CDcmFieldInfoArray*>(list);
    // Copies up to the shorter length, so the caller must size its array beforehand. Its slots
    // past the corner's end stay unchanged.
    for (size_t i = 0; i < target.size() && i < corner.size(); ++i)
        target[i].CopyFrom(&corner[i]);
    return 2;
}

int CVProperties::SetPropertyDICOMDisplay(UINT id, void* list, void* address)
{
    CString modalityName;
    CString layoutName;
    if (list == nullptr || !vproperties::SplitOverlayAddress(address, modalityName, layoutName))
        return 0;
    // No fallback here: an edit meant for one modality would otherwise change the DEFAULT entry
    // that others read.
    SModality4Demographic* modality = GetModality4Demographic(modalityName);
    SLayout4Demographic* layout = modality != nullptr ? modality->GetLayout4Demographic(layoutName) : nullptr;
    if (layout == nullptr)
        return 0;
    CDcmFieldInfoArray& corner = *vproperties::CornerOf(*layout, static_cast<int>(id - corbant::kPropDicomDisplayLT));
    const auto& source = *static_cast<const CDcmFieldInfoArray*>(list);
    for (size_t i = 0; i < corner.size() && i < source.size(); ++i)
        corner[i].CopyFrom(&source[i]);
    return 2;
}

// The set keeps ownership. The pointer survives additions, since only the owning pointers move,
// but not a removal or an emptying.
SModality4Demographic* CVProperties::GetModality4Demographic(const CString& name) const
{
    for (const auto& modality : m_modalities)
        if (modality->m_name == name)
            return modality.get();
    return nullptr;
}

SModality4Demographic* CVProperties::GetModality4Demographic(int index) const
{
    return index >= 0 && index < GetCountOfModality4Demographic() ? m_modalities[static_cast<size_t>(index)].get()
                                                                   : nullptr;
}

int CVProperties::AddModality4Demographic(SModality4Demographic* modality)
{
    if (modality == nullptr || GetModality4Demographic(modality->m_name) != nullptr)
        return 0;
    // Ownership passes here, so after a 1 the caller must not delete the object.
    m_modalities.emplace_back(modality);
    return 1;
}

int CVProperties::RemoveModality4Demographic(const CString& name)
{
    for (auto it = m_modalities.begin(); it != m_modalities.end(); ++it)
        if ((*it)->m_name == name) {
            // Destroys the modality and invalidates the iterator, hence the return straight after
            // it.
            m_modalities.erase(it);
            return 1;
        }
    return 0;
}

void CVProperties::EmptyModality4Demographic()
{
    m_modalities.clear();
}
