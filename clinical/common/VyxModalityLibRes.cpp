#include "common/VyxModalityLibRes.h"

#include "common/VyxGF.h"
#include "common/VyxLibRes.h"
#include "common/VyxResText.h"

#include "ui/ResourceModule.h"

VyxModalityLibRes::VyxModalityLibRes() = default;

VyxModalityLibRes::~VyxModalityLibRes()
{
    if (m_nEventId)
        VyxLibRes::RemoveEvent(m_nEventId);
    if (m_hResource)
        AfxFreeResourceModule(m_hResource);
}

VyxModalityLibRes& VyxModalityLibRes::operator=(const VyxModalityLibRes& other)
{
    m_hResource = other.m_hResource;
    m_nEventId = other.m_nEventId;
    return *this;
}

int VyxModalityLibRes::LanguageChangeEventProc(Vyx_LANGUAGE language, DWORD)
{
    Instance().SetLanguage(language);
    return 0;
}

int VyxModalityLibRes::SetLanguage(Vyx_LANGUAGE language)
{
    if (language < 0 || language > 2)
        return -106;
    const CString path = VyxGF::MakePath(VyxGF::GetModulePath(nullptr), VyxLibRes::LanguageFile(language, 1));
    HINSTANCE module = AfxLoadResourceModule(path);
    if (!module)
        return 0;
    if (m_hResource && m_hResource != module)
        AfxFreeResourceModule(m_hResource);
    m_hResource = module;
    return 1;
}

HINSTANCE VyxModalityLibRes::GetResource()
{
    return Instance().m_hResource;
}

CString VyxModalityLibRes::GetString(UINT id)
{
    return vyxrestext::Load(GetResource(), id);
}

CString VyxModalityLibRes::GetStringUpper(UINT id)
{
    CString s = GetString(id);
    s.MakeUpper();
    return s;
}

CString VyxModalityLibRes::GetStringLower(UINT id)
{
    CString s = GetString(id);
    s.MakeLower();
    return s;
}

CString VyxModalityLibRes::GetFormatString(UINT id, ...)
{
    va_list args;
    va_start(args, id);
    CString out = vyxrestext::FormatV(GetResource(), id, args);
    va_end(args);
    return out;
}

CString VyxModalityLibRes::GetFormatID(UINT id, ...)
{
    va_list ids;
    va_start(ids, id);
    CString out = vyxrestext::FormatIds(GetResource(), id, ids);
    va_end(ids);
    return out;
}

int VyxModalityLibRes::LoadMenuW(UINT id, CMenu& menu)
{
    return vyxrestext::LoadMenuResource(GetResource(), id, menu);
}
