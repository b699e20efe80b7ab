// The toolboxes of the two toolbar types and the per-monitor toolbar and thumbnail layout,
// with its tag stream, XML and hanging-protocol forms.
#include "api/config/VToolboxDataManager.h"

#include "api/config/ConfigText.h"
#include "api/config/VTBContainerData.h"
#include "api/config/VToolboxData.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/framework/VPresentationStateAgent.h"
#include "Ylvane/IXMonitorManager.h"
#include "api/host/XmlHelpers.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace vtoolboxlayout {

// The tag that opens and closes the layout block in the stream. The value tags 101 to 106 follow
// on from it, so Save and Load must change together.
constexpr unsigned short kBlockTag = 100;

// A list may be shorter than the number of monitors, so a missing entry reads as the caller's
// fallback and nothing is stored for it.
int Entry(const std::vector<int>& list, int monitor, int fallback)
{
    return monitor >= 0 && monitor < static_cast<int>(list.size()) ? list[static_cast<size_t>(monitor)] : fallback;
}

// Overwrites an existing entry, otherwise appends at the end whatever the monitor number is.
// Entries land on their own monitor only when new ones are set in ascending order: with two
// entries held, monitor 2 becomes the third entry.
void Put(std::vector<int>& list, int value, int monitor)
{
    if (monitor >= 0 && monitor < static_cast<int>(list.size()))
        list[static_cast<size_t>(monitor)] = value;
    else
        list.push_back(value);
}

// Can give null, which callers handle by using a plain default or the unmapped index.
IXMonitorManager* Monitors()
{
    return GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
}

int Attribute(IXMLDOMNodePtr node, const wchar_t* name)
{
    return ConfigNumber(GetAttributeText(node, name));
}

} // namespace vtoolboxlayout

// Type 1 selects the simple list and type 2 the advanced one. Every other number gives null, which
// callers must check before use.
CVToolboxDataManager::Toolboxes* CVToolboxDataManager::ToolboxesOf(int type)
{
    return type == 1 ? &m_simple : type == 2 ? &m_advanced : nullptr;
}

const CVToolboxDataManager::Toolboxes* CVToolboxDataManager::ToolboxesOf(int type) const
{
    return type == 1 ? &m_simple : type == 2 ? &m_advanced : nullptr;
}

// The manager keeps ownership of the result. Null means an unknown type, an index out of range, or
// a slot that UpdateToolboxData emptied and EndUpdateToolboxData has not yet removed.
CVToolboxData* CVToolboxDataManager::GetToolboxData(int type, int index) const
{
    const Toolboxes* list = ToolboxesOf(type);
    if (list == nullptr || index < 0 || index >= static_cast<int>(list->size()))
        return nullptr;
    return (*list)[static_cast<size_t>(index)].get();
}

int CVToolboxDataManager::GetToolboxDataCount(int type) const
{
    const Toolboxes* list = ToolboxesOf(type);
    return list != nullptr ? static_cast<int>(list->size()) : 0;
}

// The larger of the two lists. With 3 simple and 5 advanced toolboxes it returns 5, so a loop up
// to this count gets null for type 1 at indexes 3 and 4.
int CVToolboxDataManager::GetToolboxDataCount() const
{
    return std::max(GetToolboxDataCount(1), GetToolboxDataCount(2));
}

int CVToolboxDataManager::AddToolboxData(int type, const CVToolboxData& data, int position)
{
    Toolboxes* list = ToolboxesOf(type);
    if (list == nullptr)
        return 1;
    auto copy = std::make_unique<CVToolboxData>(data);
    // Inserting moves the later toolboxes up by one. A position of -1, or one at or past the end,
    // appends instead.
    if (position != -1 && position >= 0 && position < static_cast<int>(list->size()))
        list->insert(list->begin() + position, std::move(copy));
    else
        list->push_back(std::move(copy));
    return 1;
}

// Looks a toolbox up by caption and creates it when none matches, so the result is null only for
// an unknown type. The position matters only for a new toolbox; one that already exists stays
// where it is.
CVToolboxData* CVToolboxDataManager::FindToolboxData(int type, const CString& caption, int position)
{
    Toolboxes* list = ToolboxesOf(type);
    if (list == nullptr)
        return nullptr;
    // Slots emptied by UpdateToolboxData are still in the list during an update, hence the null
    // test before the caption is read.
    for (const auto& toolbox : *list)
        if (toolbox && toolbox->GetCaption() == caption)
            return toolbox.get();
    auto made = std::make_unique<CVToolboxData>();
    made->SetCaption(caption);
    made->SetColCount(type == 1 ? 2 : 4);
    // Taken before the move, which leaves made empty. The address stays good when the vector
    // grows, because the vector holds pointers and not the toolboxes themselves.
    CVToolboxData* found = made.get();
    if (position != -1 && position >= 0 && position < static_cast<int>(list->size()))
        list->insert(list->begin() + position, std::move(made));
    else
        list->push_back(std::move(made));
    return found;
}

// Replaces, adds or deletes depending on which of data and the held toolbox exist, and passes the
// same change on to the container if there is one. With neither present nothing happens. A run of
// updates has to be closed with EndUpdateToolboxData.
int CVToolboxDataManager::UpdateToolboxData(int type, int index, const CVToolboxData* data)
{
    Toolboxes* list = ToolboxesOf(type);
    if (list == nullptr)
        return 1;
    CVToolboxData* held = GetToolboxData(type, index);
    if (data != nullptr && held != nullptr) {
        // The toolbox is emptied and refilled in place, so pointers obtained earlier from
        // GetToolboxData still point to it.
        held->UnInitialize();
        *held = *data;
        if (m_container)
            m_container->ReplaceTB(type, index);
    } else if (data != nullptr) {
        list->push_back(std::make_unique<CVToolboxData>(*data));
        if (m_container)
            m_container->AddTB(type, index);
    } else if (held != nullptr) {
        (*list)[static_cast<size_t>(index)].reset();
        // The slot is emptied but kept, so the indexes of the toolboxes behind it do not shift
        // while more updates follow.
        if (m_container)
            m_container->DeleteTB(type, index);
    }
    return 1;
}

// Removes the slots that deletions left empty, so {A, null, B} becomes {A, B}. Indexes taken
// before this call may no longer match.
int CVToolboxDataManager::EndUpdateToolboxData(int type)
{
    // Runs from the back so that an erase moves only slots already checked.
    if (Toolboxes* list = ToolboxesOf(type))
        for (int i = static_cast<int>(list->size()) - 1; i >= 0; --i)
            if (!(*list)[static_cast<size_t>(i)])
                list->erase(list->begin() + i);
    return 1;
}

int CVToolboxDataManager::ResetToolbox(int type)
{
    if (Toolboxes* list = ToolboxesOf(type))
        list->clear();
    return 1;
}

// Drops the toolboxes of both types and the recent list. The monitor layout stays;
// ResetToolProperty clears that.
int CVToolboxDataManager::ResetToolboxData()
{
    m_simple.clear();
    m_advanced.clear();
    m_recent.clear();
    return 1;
}

int CVToolboxDataManager::ResetToolboxDataAndToolProperty()
{
    ResetToolboxData();
    ResetToolProperty();
    return 1;
}

// With the lists empty, the getters answer with their defaults until new values are set or loaded.
void CVToolboxDataManager::ResetToolProperty()
{
    for (auto* list : {&m_toolbarType, &m_toolbarPos, &m_toolbarVisible, &m_tnVisible, &m_tnPos, &m_tnMode})
        list->clear();
}

// 1 for a monitor at least as high as wide, 0 when wider or not known.
int CVToolboxDataManager::DefaultBarPosition(int monitor) const
{
    IXMonitorManager* monitors = vtoolboxlayout::Monitors();
    IXMonitor* screen = monitors != nullptr ? monitors->GetMonitor(monitor) : nullptr;
    if (screen == nullptr)
        return 0;
    RECT rect{0, 0, 0, 0};
    screen->GetMonitorRect(&rect);
    // A 1080 by 1920 screen compares 1920 with 1080 and gives 1; a 1920 by 1080 screen gives 0.
    return rect.bottom - rect.top >= rect.right - rect.left ? 1 : 0;
}

// A monitor without an entry gets type 1, the simple toolboxes.
int CVToolboxDataManager::GetToolboxType(int monitor) { return vtoolboxlayout::Entry(m_toolbarType, monitor, 1); }
void CVToolboxDataManager::SetToolboxType(int value, int monitor) { vtoolboxlayout::Put(m_toolbarType, value, monitor); }
int CVToolboxDataManager::GetToolboxPos(int monitor)
{
    // The conditional asks the monitor manager only when no position is stored. Passing the
    // default to Entry as an argument would ask it on every call.
    return monitor >= 0 && monitor < static_cast<int>(m_toolbarPos.size()) ? m_toolbarPos[static_cast<size_t>(monitor)]
                                                                            : DefaultBarPosition(monitor);
}
void CVToolboxDataManager::SetToolboxPos(int value, int monitor) { vtoolboxlayout::Put(m_toolbarPos, value, monitor); }
// The fallback 5 is also what SaveToDemoFolder writes for a missing entry, so the two have to stay
// equal.
int CVToolboxDataManager::GetToolboxVisible(int monitor) { return vtoolboxlayout::Entry(m_toolbarVisible, monitor, 5); }
void CVToolboxDataManager::SetToolboxVisible(int value, int monitor)
{
    vtoolboxlayout::Put(m_toolbarVisible, value, monitor);
}
int CVToolboxDataManager::GetTNVisible(int monitor) { return vtoolboxlayout::Entry(m_tnVisible, monitor, 5); }
void CVToolboxDataManager::SetTNVisible(int value, int monitor) { vtoolboxlayout::Put(m_tnVisible, value, monitor); }
int CVToolboxDataManager::GetTNPos(int monitor)
{
    // GetTNCount serves as the bound for m_tnPos here and in SaveToDemoFolder, so it must not
    // exceed the size of that list.
    return monitor >= 0 && monitor < GetTNCount() ? m_tnPos[static_cast<size_t>(monitor)] : DefaultBarPosition(monitor);
}
void CVToolboxDataManager::SetTNPos(int value, int monitor) { vtoolboxlayout::Put(m_tnPos, value, monitor); }
int CVToolboxDataManager::IsTNModeImage(int monitor) { return vtoolboxlayout::Entry(m_tnMode, monitor, 0); }
void CVToolboxDataManager::SetTNMode(int value, int monitor) { vtoolboxlayout::Put(m_tnMode, value, monitor); }

// Writes the block tag, then one 4-byte element for each entry, then the block tag again. The tag
// names the list and the order of equal tags gives the monitor: types {1, 2} become two elements
// with tag 101.
int CVToolboxDataManager::Save(CVPresentationStateAgent* agent)
{
    if (agent == nullptr)
        return 2;
    agent->SaveElement(vtoolboxlayout::kBlockTag, 0, nullptr);
    // The place in this array fixes the tag, 101 for the first list to 106 for the last. Load has
    // the same array in the same order; a change in one alone would put values into the wrong
    // list.
    const std::vector<int>* lists[] = {&m_toolbarType, &m_toolbarPos, &m_toolbarVisible, &m_tnPos, &m_tnVisible, &m_tnMode};
    for (unsigned short i = 0; i < 6; ++i) {
        for (int value : *lists[i]) {
            unsigned char bytes[4];
            // The fixed-width copy keeps each element at the 4 bytes that Load insists on.
            const std::int32_t stored = value;
            std::memcpy(bytes, &stored, 4);
            agent->SaveElement(static_cast<unsigned short>(101 + i), 4, bytes);
        }
    }
    agent->SaveElement(vtoolboxlayout::kBlockTag, 0, nullptr);
    return 2;
}

// A tag the block does not hold, an element of another length than 4 or the end of the
// stream ends the block there; that tag is returned.
int CVToolboxDataManager::Load(CVPresentationStateAgent* agent)
{
    if (agent == nullptr)
        return -1;
    // The opening block tag must already have been read, since the first tag fetched here is
    // expected to belong to a value.
    int tag = agent->GetNextTag();
    // The old layout is dropped even if no values follow. Entries read before a later failure are
    // kept.
    ResetToolProperty();
    if (tag == vtoolboxlayout::kBlockTag)
        return tag;
    std::vector<int>* lists[] = {&m_toolbarType, &m_toolbarPos, &m_toolbarVisible, &m_tnPos, &m_tnVisible, &m_tnMode};
    while (tag >= 101 && tag <= 106) {
        if (agent->GetDataLength() != 4)
            return tag;
        unsigned char bytes[4] = {};
        if (agent->GetData(4, bytes) != 4)
            return -1;
        std::int32_t value = 0;
        std::memcpy(&value, bytes, 4);
        // Tag 104, for example, selects lists[3], the thumbnail positions. Entries are appended,
        // so stream order becomes monitor order.
        lists[tag - 101]->push_back(value);
        tag = agent->GetNextTag();
    }
    // Behind the closing tag one more tag is fetched, so the caller continues with what follows
    // the block. A foreign tag is handed back as it is.
    return tag == vtoolboxlayout::kBlockTag ? agent->GetNextTag() : tag;
}

void CVToolboxDataManager::SaveToDemoFolder(IXMLDOMNodePtr node)
{
    if (!node)
        return;
    for (int i = 0; i < GetToolBoxCount(); ++i) {
        const CString index = ConfigDecimal(i);
        const CString type = ConfigDecimal(m_toolbarType[static_cast<size_t>(i)]);
        const CString pos = ConfigDecimal(vtoolboxlayout::Entry(m_toolbarPos, i, 0));
        const CString visible = ConfigDecimal(vtoolboxlayout::Entry(m_toolbarVisible, i, 5));
        // The 8 counts the name and value strings after it, four pairs; the thumbnail element
        // below has three pairs and passes 6. An added attribute must raise the number by 2.
        AppendChildElement(node, L"ToolbarInfo", L"", 8, L"Index", index.GetString(), L"Type", type.GetString(),
                           L"Position", pos.GetString(), L"Visible", visible.GetString());
    }
    // The thumbnail mode is not written, so after LoadFromDemoFolder, which clears it,
    // IsTNModeImage answers 0.
    for (int i = 0; i < GetTNCount(); ++i) {
        const CString index = ConfigDecimal(i);
        const CString pos = ConfigDecimal(m_tnPos[static_cast<size_t>(i)]);
        const CString visible = ConfigDecimal(vtoolboxlayout::Entry(m_tnVisible, i, 5));
        AppendChildElement(node, L"ThumbnailInfo", L"", 6, L"Index", index.GetString(), L"Position", pos.GetString(),
                           L"Visible", visible.GetString());
    }
}

void CVToolboxDataManager::LoadFromDemoFolder(IXMLDOMNodePtr node)
{
    if (!node)
        return;
    ResetToolProperty();
    using vtoolboxlayout::Attribute;
    // Entries are taken in document order and the Index attribute is not read, so reordering the
    // elements reassigns them to other monitors.
    for (IXMLDOMNodePtr child = GetChildNode(node); child; child = child->GetnextSibling()) {
        if (child->GetnodeType() != NODE_ELEMENT)
            continue;
        const CString name = child->GetnodeName();
        if (name == L"ToolbarInfo") {
            // Each element adds to all three lists, which keeps an index on the same monitor in
            // each of them.
            m_toolbarType.push_back(Attribute(child, L"Type"));
            m_toolbarPos.push_back(Attribute(child, L"Position"));
            m_toolbarVisible.push_back(Attribute(child, L"Visible"));
        } else if (name == L"ThumbnailInfo") {
            m_tnPos.push_back(Attribute(child, L"Position"));
            m_tnVisible.push_back(Attribute(child, L"Visible"));
        }
    }
}

int CVToolboxDataManager::CopyFromHP(const CVToolboxDataManager& protocol)
{
    // Without this test CopyToolboxesFrom would clear the very list it is about to copy.
    if (&protocol == this)
        return 1;
    CopyToolboxesFrom(protocol);
    CopyLayoutFrom(protocol);
    m_presetName[0] = protocol.m_presetName[0];
    m_presetName[1] = protocol.m_presetName[1];
    return 1;
}

void CVToolboxDataManager::CopyToolboxesFrom(const CVToolboxDataManager& protocol)
{
    for (int type = 1; type <= 2; ++type) {
        Toolboxes* list = ToolboxesOf(type);
        list->clear();
        for (const auto& toolbox : *protocol.ToolboxesOf(type)) {
            // An empty slot ends the copy of that type, so {A, null, B} yields only A.
            // EndUpdateToolboxData on the protocol beforehand closes such gaps.
            if (!toolbox)
                break;
            list->push_back(std::make_unique<CVToolboxData>(*toolbox));
        }
    }
}

// The protocol's i-th entry belongs to the monitor manager's i-th monitor in use.
void CVToolboxDataManager::CopyLayoutFrom(const CVToolboxDataManager& protocol)
{
    IXMonitorManager* monitors = vtoolboxlayout::Monitors();
    // With monitors 0 and 2 in use, protocol entry 1 goes to monitor 2. Without a manager the
    // index is used unchanged.
    auto monitorOf = [monitors](int i) { return monitors != nullptr ? monitors->GetEnabledMonitorPosition(i) : i; };
    for (size_t i = 0; i < protocol.m_toolbarType.size(); ++i) {
        const int m = monitorOf(static_cast<int>(i));
        // A type only replaces an existing entry; one for a monitor beyond the list is dropped.
        // Monitors the protocol does not reach keep their type.
        if (m >= 0 && m < GetToolBoxCount())
            m_toolbarType[static_cast<size_t>(m)] = protocol.m_toolbarType[i];
    }
    const std::pair<const std::vector<int>*, std::vector<int>*> lists[] = {
        {&protocol.m_toolbarPos, &m_toolbarPos}, {&protocol.m_toolbarVisible, &m_toolbarVisible},
        {&protocol.m_tnVisible, &m_tnVisible},   {&protocol.m_tnPos, &m_tnPos},
        {&protocol.m_tnMode, &m_tnMode}};
    // These lists go through Put, so unlike the types they can grow here.
    for (const auto& [from, to] : lists)
        for (size_t i = 0; i < from->size(); ++i)
            vtoolboxlayout::Put(*to, (*from)[i], monitorOf(static_cast<int>(i)));
}
