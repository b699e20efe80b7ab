/*
 * Keeps the registered tool buttons in groups, together with the bitmaps loaded for them and an
 * ordered list of tool captions. Groups are keyed by the caption that GroupCaption gives, so
 * registration and the group lookups meet on the same text. The lookups scan the groups by action
 * id or by module and command id, or go straight to one group by its key. Buttons and bitmaps
 * belong to the manager: the pointers and handles it returns must not be freed by callers and end
 * with UnInitialize.
 */
#include "api/config/VGUIDataManager.h"

#include "api/config/LoadedModule.h"
#include "api/framework/VAPIMLSupport.h"
#include "ui/Bitmap.h"
#include "ui/ResourceModule.h"

CVGUIDataManager::CVGUIDataManager()
{
    UnInitialize();
}

CVGUIDataManager::~CVGUIDataManager() = default;

// A name outside the table comes back unchanged, so a group that already carries a caption can
// normally be passed again. The comparison is exact: "Common" is looked up as text 31, "common" is
// not.
CString CVGUIDataManager::GroupCaption(const CString& group)
{
    static const struct {
        const wchar_t* name;
        unsigned int text;
    } groups[] = {{L"Common", 31}, {L"Annotation", 32}, {L"Segment", 33}, {L"2D", 34},
                  {L"Object", 35}, {L"3DObject", 36},  {L"VA", 37},      {L"ICS", 38},
                  {L"Etc", 39},    {L"Sculpt", 40},    {L"MPR & Endo", 41}, {L"Colon", 42}};
    for (const auto& entry : groups) {
        if (group != entry.name)
            continue;
        // The group map is keyed by caption: without its text a group keeps its own name.
        const CString caption = CVAPIMLSupport::GetString(entry.text);
        return caption.IsEmpty() ? group : caption;
    }
    return group;
}

int CVGUIDataManager::AddBtnInfo(_BUTTON_INFO& info)
{
    // The caller's own structure gets the caption too. The stored button is a copy, so later
    // changes to info do not reach it. Duplicates are not refused; the lookups return the first
    // one they meet.
    info.Group = GroupCaption(info.Group);
    std::unique_ptr<Buttons>& buttons = m_groups[info.Group];
    if (!buttons)
        buttons = std::make_unique<Buttons>();
    buttons->push_back(std::make_unique<_BUTTON_INFO>(info));
    return 1;
}

void* CVGUIDataManager::AddBtnBitmap(HINSTANCE module, unsigned int bitmapId)
{
    auto bitmap = std::make_unique<CBitmap>();
    const HINSTANCE previous = AfxGetResourceHandle();
    // LoadBitmap looks in the current resource module, so that is switched for this one call.
    // Without the restore, later resource loads would search the button's module.
    AfxSetResourceHandle(module);
    bitmap->LoadBitmap(bitmapId);
    AfxSetResourceHandle(previous);
    void* handle = bitmap->GetSafeHandle();
    m_bitmaps.push_back(std::move(bitmap));
    return handle;
}

void* CVGUIDataManager::AddBtnBitmap(const CString& path)
{
    auto bitmap = std::make_unique<CBitmap>();
    // On failure nothing is attached: the caller gets a null handle, and the empty bitmap object
    // is still kept in the list.
    if (HANDLE loaded = LoadImageW(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION))
        bitmap->Attach(loaded);
    void* handle = bitmap->GetSafeHandle();
    m_bitmaps.push_back(std::move(bitmap));
    return handle;
}

_BUTTON_INFO* CVGUIDataManager::GetBtnInfo(unsigned int actionId)
{
    for (const auto& group : m_groups)
        for (const auto& button : *group.second)
            if (button->ActionID == actionId)
                return button.get();
    return nullptr;
}

_BUTTON_INFO* CVGUIDataManager::GetBtnInfo(HINSTANCE module, unsigned int commandId)
{
    for (const auto& group : m_groups)
        for (const auto& button : *group.second)
            if (button->CommandID == commandId && FindLoadedModule(button->moduleFileName) == module)
                return button.get();
    return nullptr;
}

_BUTTON_INFO* CVGUIDataManager::GetBtnInfo(const CString& group, int* index)
{
    // The group is not translated here, so it must be the caption. GetBtnCount replaces the name
    // it is given with that caption, so calling it first yields the right key along with the upper
    // limit for the index.
    const auto it = m_groups.find(group);
    if (it == m_groups.end() || index == nullptr || *index < 0 || *index >= static_cast<int>(it->second->size()))
        return nullptr;
    return (*it->second)[static_cast<size_t>(*index)].get();
}

int CVGUIDataManager::GetBtnCount(CString& group)
{
    group = GroupCaption(group);
    const auto it = m_groups.find(group);
    return it == m_groups.end() ? 0 : static_cast<int>(it->second->size());
}

// Only the first button with the command id is changed. The result is 1 even when the group or the
// button is not found.
int CVGUIDataManager::ChangeBtnString(const CString& group, unsigned int commandId, const CString& caption)
{
    const auto it = m_groups.find(group);
    if (it == m_groups.end())
        return 1;
    for (const auto& button : *it->second) {
        if (button->CommandID == commandId) {
            button->Caption = caption;
            break;
        }
    }
    return 1;
}

void CVGUIDataManager::SetToolsCaption(int order, const CString& group)
{
    const _TOOLSCAPTION entry{order, GroupCaption(group)};
    // Keeps m_captions in ascending order by searching from the back. With orders 10, 20 and 40,
    // adding 30 passes 40 and stops at 20; it.base() then points to 40, and the entry goes in
    // before it. An order already present keeps its first caption.
    for (auto it = m_captions.rbegin(); it != m_captions.rend(); ++it) {
        if (it->Order == order)
            return;
        if (it->Order < order) {
            m_captions.insert(it.base(), entry);
            return;
        }
    }
    // Reached when the list is empty or the new order is below all the others.
    m_captions.insert(m_captions.begin(), entry);
}

CString CVGUIDataManager::GetToolsCaption(int index) const
{
    // An index outside the list gives an empty caption.
    return index >= 0 && index < GetToolsCount() ? m_captions[static_cast<size_t>(index)].Caption : CString();
}

int CVGUIDataManager::UnInitialize()
{
    // Frees the buttons, so pointers from GetBtnInfo must not be used afterwards.
    m_groups.clear();
    for (auto& bitmap : m_bitmaps)
        if (bitmap->GetSafeHandle() != nullptr)
            bitmap->DeleteObject();
    m_bitmaps.clear();
    return 1;
}
