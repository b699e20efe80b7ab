#include "api/dialogs/VPaletteList.h"

#include "base/Archive.h"
#include "base/ArchiveException.h"
#include "base/MemFile.h"
#include "ui/CustomResource.h"
#include "ui/ResourceModule.h"

#include <algorithm>

namespace vpalettelist {

// The least a palette can take in the stream: a one-byte title length and its colours.
constexpr ULONGLONG kSmallestEntry = 1 + CVPaletteObject::kStoredBytes;

HINSTANCE PaletteResourceModule()
{
    static const HINSTANCE module = [] {
        const HINSTANCE handle = AfxRegisterResourceModule(L"Corbant.dll", nullptr, 0);
        const std::vector<BYTE>& stream = CorbantBuiltInPaletteStream();
        const ResourceData item{CVPaletteList::kBuiltInResource, stream.data(), stream.size()};
        AfxRegisterCustomResources(handle, L"PAL", &item, 1);
        return handle;
    }();
    return module;
}

} // namespace vpalettelist

std::vector<std::unique_ptr<CVPaletteObject>> CVPaletteList::ReadStream(const BYTE* data, size_t size, bool* error)
{
    std::vector<std::unique_ptr<CVPaletteObject>> palettes;
    if (error != nullptr)
        *error = false;
    if (data == nullptr || size < 4) {
        if (error != nullptr)
            *error = size != 0;
        return palettes;
    }
    CMemFile file(data, static_cast<UINT>(std::min<size_t>(size, 0xFFFFFFFFu)));
    CArchive ar(&file, CArchive::load);
    try {
        int count = 0;
        ar >> count;
        for (int i = 0; i < count; ++i) {
            // A count the bytes cannot hold is damage: stop where the next palette cannot fit.
            if (ar.GetBytesLeft() < vpalettelist::kSmallestEntry)
                throw CArchiveException(CArchiveException::endOfFile);
            auto palette = std::make_unique<CVPaletteObject>();
            palette->Serialize(ar);
            palettes.push_back(std::move(palette));
        }
    } catch (const CArchiveException&) {
        if (error != nullptr)
            *error = true;
    }
    return palettes;
}

bool CVPaletteList::WriteStream(const std::vector<const CVPaletteObject*>& palettes, std::vector<BYTE>& bytes)
{
    CMemFile file;
    try {
        CArchive ar(&file, CArchive::store);
        ar << static_cast<int>(palettes.size());
        for (const CVPaletteObject* palette : palettes) {
            CVPaletteObject copy = *palette;
            copy.Serialize(ar);
        }
        ar.Close();
    } catch (const CArchiveException&) {
        return false;
    }
    bytes = file.Data();
    return true;
}

std::vector<std::unique_ptr<CVPaletteObject>> CVPaletteList::ReadBuiltIn()
{
    const HINSTANCE module = vpalettelist::PaletteResourceModule();
    const HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(kBuiltInResource), L"PAL");
    if (found == nullptr)
        return {};
    const HGLOBAL loaded = ::LoadResource(module, found);
    const auto* bytes = static_cast<const BYTE*>(::LockResource(loaded));
    return ReadStream(bytes, ::SizeofResource(module, found));
}

CVPaletteObject* CVPaletteList::GetAt(int index)
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return m_palettes[static_cast<size_t>(index)].get();
}

bool CVPaletteList::Replace(std::vector<std::unique_ptr<CVPaletteObject>> palettes)
{
    if (palettes.empty())
        return false;
    m_palettes = std::move(palettes);
    return true;
}

RGBQUAD* CVPaletteList::GetPalette(const CString& name)
{
    for (const auto& palette : m_palettes) {
        if (palette->GetTitle() == name)
            return palette->GetPalette();
    }
    return nullptr;
}

bool CVPaletteList::HasTitle(const CString& name) const
{
    return std::any_of(m_palettes.begin(), m_palettes.end(),
                       [&](const std::unique_ptr<CVPaletteObject>& p) { return p->GetTitle() == name; });
}

CString CVPaletteList::GetNewPaletteName(const CString& name) const
{
    CString candidate = name;
    for (int counter = 0; HasTitle(candidate); ++counter)
        candidate.Format(L"%s_%d", name.GetString(), counter);
    return candidate;
}

int CVPaletteList::SavePaletteChangeToList(int mode, const CString& name, const RGBQUAD* entries)
{
    if (entries == nullptr) {
        const auto it = std::find_if(m_palettes.begin(), m_palettes.end(),
                                     [&](const std::unique_ptr<CVPaletteObject>& p) { return p->GetTitle() == name; });
        if (it == m_palettes.end())
            return 0;
        m_palettes.erase(it);
        return 1;
    }
    if (mode == 1) {
        m_palettes.push_back(std::make_unique<CVPaletteObject>(name, entries));
        return 1;
    }
    RGBQUAD* existing = GetPalette(name);
    if (existing == nullptr)
        return 0;
    std::copy(entries, entries + CVPaletteObject::kEntries, existing);
    return 1;
}

void CVPaletteList::ApplyMask(RGBQUAD* entries, int mode, int lower, int upper, COLORREF colour)
{
    if (entries == nullptr || (mode != 1 && mode != 2))
        return;
    for (int i = 0; i < CVPaletteObject::kEntries; ++i) {
        const bool inside = i >= lower && i <= upper;
        if (inside != (mode == 1))
            continue;
        entries[i].rgbRed = GetRValue(colour);
        entries[i].rgbGreen = GetGValue(colour);
        entries[i].rgbBlue = GetBValue(colour);
        entries[i].rgbReserved = 0;
    }
}
