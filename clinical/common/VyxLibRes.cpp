/*
 * Keeps one loaded resource module and the current language for the whole process, and serves
 * texts and menus from that module. SetLanguage picks the file, SetResourceDll swaps the module,
 * and then the registered callbacks are told. The text and menu methods fetch the module at each
 * call, so they follow a change of language without further steps.
 */
#include "common/VyxLibRes.h"

#include "common/VyxGF.h"
#include "common/VyxResText.h"

#include "ui/ResourceModule.h"

#include <vector>

VyxLibRes::VyxLibRes()
{
    m_mapCallback.InitHashTable(17);
}

VyxLibRes::~VyxLibRes()
{
    if (m_hResource)
        AfxFreeResourceModule(m_hResource);
}

CString VyxLibRes::LanguageFile(Vyx_LANGUAGE language, int modality)
{
    static const wchar_t* const general[] = {L"Res/TarvessaKor.dll", L"Res/TarvessaEng.dll", L"Res/TarvessaJap.dll"};
    static const wchar_t* const modal[] = {L"Res/MirelonKor.dll", L"Res/MirelonEng.dll", L"Res/MirelonJap.dll"};
    // The language is used as the index, so both tables must keep the order of the Vyx_LANGUAGE
    // values.
    if (language < 0 || language > 2)
        return CString();
    return modality ? modal[language] : general[language];
}

int VyxLibRes::SetResourceDll(LPCTSTR path)
{
    if (VyxGF::IsEmpty(path))
        return 0;
    // The new module is loaded before the old one is freed, so a failed load leaves the present
    // texts in use.
    HINSTANCE module = AfxLoadResourceModule(path);
    if (!module)
        return 0;
    VyxLibRes& self = Instance();
    if (self.m_hResource && self.m_hResource != module)
        AfxFreeResourceModule(self.m_hResource);
    self.m_hResource = module;
    return 1;
}

int VyxLibRes::SetLanguage(Vyx_LANGUAGE language)
{
    // Three results are possible: -106 for an unknown language, 0 when the module does not load, 1
    // when done. A plain nonzero test therefore does not mean success.
    if (language < 0 || language > 2)
        return -106;
    if (!SetResourceDll(VyxGF::MakePath(VyxGF::GetModulePath(nullptr), LanguageFile(language, 0))))
        return 0;
    VyxLibRes& self = Instance();
    // Set after the module and before the callbacks, so that a callback asking for the language or
    // a text gets the new one.
    self.m_nLanguage = language;
    // Copy first: a callback may register or remove callbacks.
    std::vector<std::pair<void*, void*>> callbacks;
    for (POSITION pos = self.m_mapCallback.GetStartPosition(); pos;) {
        void* key = nullptr;
        void* value = nullptr;
        self.m_mapCallback.GetNextAssoc(pos, key, value);
        callbacks.emplace_back(key, value);
    }
    // The key is the callback and the value its user number. Because of the copy, a callback
    // removed during this round is still called.
    for (const auto& [key, value] : callbacks)
        reinterpret_cast<VyxLanguageEventProc>(key)(language, static_cast<DWORD>(reinterpret_cast<DWORD_PTR>(value)));
    return 1;
}

Vyx_LANGUAGE VyxLibRes::GetLanguage()
{
    return Instance().m_nLanguage;
}

HINSTANCE VyxLibRes::GetResource()
{
    return Instance().m_hResource;
}

CString VyxLibRes::GetString(UINT id)
{
    return vyxrestext::Load(GetResource(), id);
}

CString VyxLibRes::GetStringUpper(UINT id)
{
    CString s = GetString(id);
    s.MakeUpper();
    return s;
}

CString VyxLibRes::GetStringLower(UINT id)
{
    CString s = GetString(id);
    s.MakeLower();
    return s;
}

CString VyxLibRes::GetFormatString(UINT id, ...)
{
    va_list args;
    va_start(args, id);
    CString out = vyxrestext::FormatV(GetResource(), id, args);
    va_end(args);
    return out;
}

CString VyxLibRes::GetFormatID(UINT id, ...)
{
    va_list ids;
    va_start(ids, id);
    CString out = vyxrestext::FormatIds(GetResource(), id, ids);
    va_end(ids);
    return out;
}

int VyxLibRes::LoadMenuW(UINT id, CMenu& menu)
{
    return vyxrestext::LoadMenuResource(GetResource(), id, menu);
}

DWORD_PTR VyxLibRes::RegisterEvent(VyxLanguageEventProc callback, DWORD user)
{
    if (!callback)
        return 0;
    VyxLibRes& self = Instance();
    void* key = reinterpret_cast<void*>(callback);
    void* existing = nullptr;
    // A callback can be registered once only; a second try gives 0 and the first user number
    // stays.
    if (self.m_mapCallback.Lookup(key, existing))
        return 0;
    // Stored before the first call, so a callback that registers itself again from within gets 0
    // instead of being called without end.
    self.m_mapCallback.SetAt(key, reinterpret_cast<void*>(static_cast<DWORD_PTR>(user)));
    // A new listener hears the current language at once and needs no separate first setup.
    callback(self.m_nLanguage, user);
    // The identifier is the address of the callback, which RemoveEvent turns back into the key.
    return reinterpret_cast<DWORD_PTR>(key);
}

void VyxLibRes::RemoveEvent(DWORD_PTR identifier)
{
    Instance().m_mapCallback.RemoveKey(reinterpret_cast<void*>(identifier));
}
