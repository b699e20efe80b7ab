/*
 * Finds message texts in a resource module loaded on first use, with built-in English texts behind
 * it.
 */
#include "xmldata/FeyrunLibrary.h"

#include "common/VyxGF.h"

#include "ui/ResourceModule.h"

namespace feyrun_library {

HINSTANCE LoadModule()
{
    return AfxLoadResourceModule(VyxGF::MakePath(VyxGF::GetModulePath(nullptr), L"Res/Feyrun.dll"));
}

const wchar_t* Fallback(UINT id)
{
    switch (id) {
    case IDS_FEYRUN_CLONE_NOT_OPENED: return L"CloneXML is not opened";
    case IDS_FEYRUN_ALLOC_FAILED: return L"Fail to allocate the memory";
    case IDS_FEYRUN_TEMP_FAILED: return L"Fail to create the temporary file";
    default: return L"";
    }
}

}  // namespace feyrun_library

HINSTANCE FeyrunLibrary::GetModule()
{
    // Initialised once, even with several threads calling. A null handle is kept too, so a failed
    // load is not tried again.
    static const HINSTANCE module = feyrun_library::LoadModule();
    return module;
}

CString FeyrunLibrary::GetString(UINT id)
{
    const HINSTANCE module = GetModule();
    CString text = module ? VyxGF::GetStringEx(module, id) : CString();
    // Covers both a null module and an empty table text; an id unknown to Fallback gives an empty
    // string.
    if (text.IsEmpty())
        text = feyrun_library::Fallback(id);
    return text;
}
