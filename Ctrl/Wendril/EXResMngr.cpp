#include "Wendril/EXResMngr.h"

#include "Wendril/IImage.h"
#include "Wendril/ITheme.h"
#include "Wendril/RFont.h"
#include "Wendril/RFontSet.h"
#include "Wendril/RGrip.h"
#include "Wendril/RImage.h"
#include "Wendril/RImageMap.h"
#include "Wendril/ResClassCode.h"
#include "Wendril/ResModule.h"
#include "Wendril/ResRecord.h"
#include "base/Archive.h"
#include "base/ArchiveException.h"
#include "Wendril/ResMessage.h"
#include "ui/DC.h"

#include <type_traits>

namespace {

constexpr COLORREF kMagenta = 0xFF00FF;

template <class Table>
int IndexByName(const Table& table, const CString& name)
{
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i] && table[i]->m_strName == name)
            return static_cast<int>(i);
    }
    return -1;
}

template <class Table>
int IndexById(const Table& table, UINT id)
{
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i] && table[i]->m_nID == id)
            return static_cast<int>(i);
    }
    return -1;
}

template <class Table>
auto* RecordAt(const Table& table, int index)
{
    using Record = typename Table::value_type::element_type;
    if (index < 0 || static_cast<size_t>(index) >= table.size())
        return static_cast<Record*>(nullptr);
    return table[static_cast<size_t>(index)].get();
}

template <class Table>
void EmptyTable(Table& table)
{
    while (!table.empty())
        table.pop_back(); // the last record first
}

template <class Table>
int Append(Table& table, typename Table::value_type record)
{
    table.push_back(std::move(record));
    return static_cast<int>(table.size()) - 1;
}

template <class Record, class Table, class Step>
int StoreTable(CArchive& ar, const Table& table, Step step)
{
    ar << static_cast<DWORD>(table.size());
    for (const auto& record : table) {
        if (!record || !step(*record))
            return 0;
    }
    return 1;
}

template <class Record, class Table, class Step>
int LoadTable(CArchive& ar, Table& table, Step step)
{
    DWORD count = 0;
    ar >> count;
    for (DWORD i = 0; i < count; ++i) {
        auto record = std::make_unique<Record>();
        if (!step(*record))
            return 0;
        table.push_back(std::move(record));
    }
    return 1;
}

} // namespace

CEXResMngr::CEXResMngr() = default;

CEXResMngr::~CEXResMngr() { EmptyResource(); }

void CEXResMngr::EmptyResource()
{
    EmptyResourceTheme();
    EmptyResourceImage();
    EmptyResourceFont();
    EmptyResourceFontSet();
    EmptyResourceColor();
}

void CEXResMngr::EmptyResourceTheme() { EmptyTable(m_themes); }
void CEXResMngr::EmptyResourceImage() { EmptyTable(m_images); }
void CEXResMngr::EmptyResourceFont() { EmptyTable(m_fonts); }
void CEXResMngr::EmptyResourceFontSet() { EmptyTable(m_fontSets); }
void CEXResMngr::EmptyResourceColor() { EmptyTable(m_colors); }

int CEXResMngr::SetResModuleNm(const CString& fileName)
{
    if (fileName.IsEmpty())
        return 0;
    if (!CResModule::FileExists(fileName)) {
        CResMessage::Show(L"Can not find Resource file!!");
        return 0;
    }
    m_resModuleName = fileName;
    return 1;
}

CSize CEXResMngr::GetResourceSize(const CString& module, UINT resId) const
{
    CBitmap bitmap;
    if (!IImage::LoadBitmapW(module.IsEmpty() ? m_resModuleName : module, resId, &bitmap))
        return CSize(0, 0);
    BITMAP info{};
    bitmap.GetBitmap(&info);
    return CSize(info.bmWidth, info.bmHeight);
}

int CEXResMngr::RegColor(UINT id, COLORREF color)
{
    if (FindColorIndex(id) != -1)
        return -1;
    auto record = std::make_unique<SColor>();
    record->m_nID = id;
    record->m_color = color;
    return Append(m_colors, std::move(record));
}

int CEXResMngr::RegFont(UINT id, CRFont* font)
{
    if (!font)
        return -1;
    auto record = std::make_unique<SFont>();
    record->m_nID = id;
    record->m_pFont.reset(font);
    return Append(m_fonts, std::move(record));
}

int CEXResMngr::RegFontSet(UINT id, CRFontSet* fontSet)
{
    if (!fontSet)
        return -1;
    auto record = std::make_unique<SFontSet>();
    record->m_nID = id;
    record->m_pFontSet.reset(fontSet);
    return Append(m_fontSets, std::move(record));
}

int CEXResMngr::RegImage(UINT id, UINT classCode, IImage* image)
{
    if (!image)
        return -1;
    if (classCode != RES_CLASS_RIMAGE && classCode != RES_CLASS_RIMAGEMAP &&
        classCode != RES_CLASS_RGRIP)
        return -1;
    image->SetResMngr(this);
    auto record = std::make_unique<SImage>();
    record->m_nID = id;
    record->m_nClassCode = classCode;
    record->m_pImage.reset(image);
    return Append(m_images, std::move(record));
}

int CEXResMngr::RegTheme(UINT id, UINT classCode, ITheme* theme, int fitToZoom)
{
    if (!theme)
        return -1;
    if (fitToZoom)
        theme->FitToZoom(GetZoom());
    auto record = std::make_unique<STheme>();
    record->m_nID = id;
    record->m_nClassCode = classCode;
    record->m_pTheme.reset(theme);
    return Append(m_themes, std::move(record));
}

int CEXResMngr::RegFont(const CString& name, CRFont* font)
{
    if (name.IsEmpty() || !font)
        return -1;
    auto record = std::make_unique<SFont>();
    record->m_strName = name;
    record->m_pFont.reset(font);
    return Append(m_fonts, std::move(record));
}

int CEXResMngr::RegFontSet(const CString& name, CRFontSet* fontSet)
{
    if (name.IsEmpty() || !fontSet)
        return -1;
    auto record = std::make_unique<SFontSet>();
    record->m_strName = name;
    record->m_pFontSet.reset(fontSet);
    return Append(m_fontSets, std::move(record));
}

int CEXResMngr::RegImage(const CString& name, IImage* image)
{
    if (name.IsEmpty() || !image)
        return -1;
    image->SetResMngr(this);
    auto record = std::make_unique<SImage>();
    record->m_strName = name;
    record->m_pImage.reset(image);
    return Append(m_images, std::move(record));
}

int CEXResMngr::RegTheme(const CString& name, ITheme* theme)
{
    if (name.IsEmpty() || !theme)
        return -1;
    auto record = std::make_unique<STheme>();
    record->m_strName = name;
    record->m_pTheme.reset(theme);
    return Append(m_themes, std::move(record));
}

template <class Element>
Element* CEXResMngr::RegisterCreatedImage(std::unique_ptr<Element> element, const CString& name,
                                          UINT id, UINT classCode, bool byName)
{
    const int index = byName ? RegImage(name, element.get()) : RegImage(id, classCode, element.get());
    if (index == -1) {
        CString text;
        if (byName)
            text.Format(L"can not register \"%s\"", name.GetString());
        else
            text.Format(L"can not register \"%u\"", id);
        element.reset();
        CResMessage::Show(text);
        return nullptr;
    }
    return element.release();
}

template <class Element>
Element* CEXResMngr::CreateImage(const CString& module, const CString& name, UINT id,
                                 UINT classCode, bool byName, UINT resId, CSize cell, int col,
                                 int row)
{
    auto element = std::make_unique<Element>();
    if constexpr (std::is_same_v<Element, CRGrip>)
        element->SetResource(module, resId, cell, col, row, kMagenta);
    else
        element->SetResource(module, resId, cell, col, row, MASK_MODE_COLOR, kMagenta);
    return RegisterCreatedImage(std::move(element), name, id, classCode, byName);
}

CSize CEXResMngr::GridCell(const CString& module, UINT resId, int cols, int rows) const
{
    if (cols < 1 || rows < 1)
        return CSize(0, 0);
    const CSize size = GetResourceSize(module, resId);
    return CSize(size.cx / cols, size.cy / rows);
}

CRImage* CEXResMngr::RegRImageAfterCreate(const CString& module, const CString& name,
                                          UINT resId, CSize cell, int col, int row)
{
    return CreateImage<CRImage>(module, name, 0, 0, true, resId, cell, col, row);
}

CRImage* CEXResMngr::RegRImageAfterCreate(const CString& module, UINT id, UINT resId,
                                          CSize cell, int col, int row)
{
    return CreateImage<CRImage>(module, CString(), id, RES_CLASS_RIMAGE, false, resId, cell,
                                col, row);
}

CRImage* CEXResMngr::RegRImageAfterCreate(const CString& module, const CString& name,
                                          UINT resId, int cols, int rows, int col, int row)
{
    return RegRImageAfterCreate(module, name, resId, GridCell(module, resId, cols, rows), col,
                                row);
}

CRImage* CEXResMngr::RegRImageAfterCreate(const CString& module, UINT id, UINT resId,
                                          int cols, int rows, int col, int row)
{
    return RegRImageAfterCreate(module, id, resId, GridCell(module, resId, cols, rows), col,
                                row);
}

CRImageMap* CEXResMngr::RegRImageMapAfterCreate(const CString& module, const CString& name,
                                                UINT resId, CSize cell, int col, int row)
{
    return CreateImage<CRImageMap>(module, name, 0, 0, true, resId, cell, col, row);
}

CRImageMap* CEXResMngr::RegRImageMapAfterCreate(const CString& module, UINT id, UINT resId,
                                                CSize cell, int col, int row)
{
    return CreateImage<CRImageMap>(module, CString(), id, RES_CLASS_RIMAGEMAP, false, resId,
                                   cell, col, row);
}

CRImageMap* CEXResMngr::RegRImageMapAfterCreate(const CString& module, const CString& name,
                                                UINT resId, int cols, int rows, int col,
                                                int row)
{
    return RegRImageMapAfterCreate(module, name, resId, GridCell(module, resId, cols, rows),
                                   col, row);
}

CRImageMap* CEXResMngr::RegRImageMapAfterCreate(const CString& module, UINT id, UINT resId,
                                                int cols, int rows, int col, int row)
{
    return RegRImageMapAfterCreate(module, id, resId, GridCell(module, resId, cols, rows), col,
                                   row);
}

CRGrip* CEXResMngr::RegRGripAfterCreate(const CString& module, UINT id, UINT resId, CSize cell,
                                        int col, int row)
{
    return CreateImage<CRGrip>(module, CString(), id, RES_CLASS_RGRIP, false, resId, cell, col,
                               row);
}

CRGrip* CEXResMngr::RegRGripAfterCreate(const CString& module, UINT id, UINT resId, int cols,
                                        int rows, int col, int row)
{
    return RegRGripAfterCreate(module, id, resId, GridCell(module, resId, cols, rows), col, row);
}

CRGrip* CEXResMngr::RegRGripAfterCreate(const CString& module, UINT id, UINT resId, CSize cell,
                                        CPoint hitSpot, int col, int row)
{
    CRGrip* grip = RegRGripAfterCreate(module, id, resId, cell, col, row);
    if (grip)
        grip->SetHitspot(hitSpot);
    return grip;
}

CRGrip* CEXResMngr::RegRGripAfterCreate(const CString& module, UINT id, UINT resId,
                                        CPoint hitSpot, int cols, int rows, int col, int row)
{
    CRGrip* grip = RegRGripAfterCreate(module, id, resId, cols, rows, col, row);
    if (grip)
        grip->SetHitspot(hitSpot);
    return grip;
}

CRFont* CEXResMngr::RegRFontAfterCreate(const CString& name, const CString& face, int size,
                                        COLORREF text, COLORREF shadow, UINT style, UINT align,
                                        CSize shift)
{
    auto font = std::make_unique<CRFont>();
    font->SetFontName(face);
    font->SetSize(size);
    font->SetTextColor(text);
    font->SetShadowColor(shadow);
    font->SetStyle(style);
    font->SetAlign(align);
    font->SetShift(shift);
    // A font the registry refused would belong to nobody: it is not handed out.
    if (RegFont(name, font.get()) == -1)
        return nullptr;
    return font.release();
}

CRFont* CEXResMngr::RegRFontAfterCreate(UINT id, const CString& face, int size,
                                        UINT textColorId, UINT shadowColorId, UINT style,
                                        UINT align, CSize shift)
{
    auto font = std::make_unique<CRFont>();
    font->SetFontName(face);
    font->SetSize(size);
    font->SetTextColor(GetColor(textColorId));
    font->SetShadowColor(GetColor(shadowColorId));
    font->SetStyle(style);
    font->SetAlign(align);
    font->SetShift(shift);
    font->SetColorID4Text(textColorId);
    font->SetColorID4Shadow(shadowColorId);
    if (RegFont(id, font.get()) == -1)
        return nullptr;
    return font.release();
}

const CRFontSet* CEXResMngr::RegRFontSetAfterCreate(UINT id, UINT font0, UINT font1,
                                                    UINT font2, UINT font3)
{
    auto fontSet = std::make_unique<CRFontSet>();
    const UINT ids[CRFontSet::STATE_COUNT] = {font0, font1, font2, font3};
    for (int state = 0; state < CRFontSet::STATE_COUNT; ++state)
        fontSet->SetFontID(state, ids[state]);
    fontSet->ResolveFonts(this);
    if (RegFontSet(id, fontSet.get()) == -1)
        return nullptr;
    return fontSet.release();
}

int CEXResMngr::GetThemeIndex(const CString& name) const { return IndexByName(m_themes, name); }
int CEXResMngr::GetThemeIndex(UINT id) const { return IndexById(m_themes, id); }

ITheme* CEXResMngr::GetThemeByIndex(int index) const
{
    const STheme* record = RecordAt(m_themes, index);
    return record ? record->m_pTheme.get() : nullptr;
}

ITheme* CEXResMngr::GetTheme(const CString& name) const { return GetThemeByIndex(GetThemeIndex(name)); }
ITheme* CEXResMngr::GetTheme(UINT id) const { return GetThemeByIndex(GetThemeIndex(id)); }

int CEXResMngr::GetImageIndex(const CString& name) const { return IndexByName(m_images, name); }
int CEXResMngr::GetImageIndex(UINT id) const { return IndexById(m_images, id); }

IImage* CEXResMngr::GetImageByIndex(int index) const
{
    const SImage* record = RecordAt(m_images, index);
    return record ? record->m_pImage.get() : nullptr;
}

IImage* CEXResMngr::GetImage(const CString& name) const { return GetImageByIndex(GetImageIndex(name)); }
IImage* CEXResMngr::GetImage(UINT id) const { return GetImageByIndex(GetImageIndex(id)); }

int CEXResMngr::GetFontIndex(const CString& name) const { return IndexByName(m_fonts, name); }
int CEXResMngr::GetFontIndex(UINT id) const { return IndexById(m_fonts, id); }

CRFont* CEXResMngr::GetFontByIndex(int index) const
{
    const SFont* record = RecordAt(m_fonts, index);
    return record ? record->m_pFont.get() : nullptr;
}

CRFont* CEXResMngr::GetFont(const CString& name) const { return GetFontByIndex(GetFontIndex(name)); }
CRFont* CEXResMngr::GetFont(UINT id) const { return GetFontByIndex(GetFontIndex(id)); }

int CEXResMngr::GetFontSetIndex(const CString& name) const { return IndexByName(m_fontSets, name); }
int CEXResMngr::GetFontSetIndex(UINT id) const { return IndexById(m_fontSets, id); }

CRFontSet* CEXResMngr::GetFontSetByIndex(int index) const
{
    const SFontSet* record = RecordAt(m_fontSets, index);
    return record ? record->m_pFontSet.get() : nullptr;
}

CRFontSet* CEXResMngr::GetFontSet(const CString& name) const { return GetFontSetByIndex(GetFontSetIndex(name)); }
CRFontSet* CEXResMngr::GetFontSet(UINT id) const { return GetFontSetByIndex(GetFontSetIndex(id)); }

int CEXResMngr::FindColorIndex(UINT id) const
{
    for (int i = static_cast<int>(m_colors.size()) - 1; i >= 0; --i) {
        if (m_colors[static_cast<size_t>(i)]->m_nID == id)
            return i;
    }
    return -1;
}

COLORREF CEXResMngr::GetColor(UINT id) const
{
    const int index = FindColorIndex(id);
    return index < 0 ? 0 : m_colors[static_cast<size_t>(index)]->m_color;
}

void CEXResMngr::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        Store(ar);
    else
        Load(ar);
}

void CEXResMngr::Store(CArchive& ar)
{
    SerializeFormatVersion(ar) && SerializeResModuleNm(ar) && SerializeColor(ar) &&
        SerializeFont(ar) && SerializeFontSet(ar) && SerializeImage(ar) && SerializeTheme(ar);
}

void CEXResMngr::Load(CArchive& ar)
{
    CEXResMngr loaded;
    loaded.m_zoom = m_zoom;
    loaded.m_resModuleName = m_resModuleName;
    const bool complete = loaded.SerializeFormatVersion(ar) && loaded.SerializeResModuleNm(ar) &&
                          loaded.SerializeColor(ar) && loaded.SerializeFont(ar) &&
                          loaded.SerializeFontSet(ar) && loaded.SerializeImage(ar) &&
                          loaded.SerializeTheme(ar);
    if (complete)
        TakeTables(loaded);
}

void CEXResMngr::TakeTables(CEXResMngr& loaded)
{
    EmptyResource();
    m_resModuleName = loaded.m_resModuleName;
    m_colors = std::move(loaded.m_colors);
    m_fonts = std::move(loaded.m_fonts);
    m_fontSets = std::move(loaded.m_fontSets);
    m_images = std::move(loaded.m_images);
    m_themes = std::move(loaded.m_themes);
    for (const auto& record : m_images)
        record->m_pImage->SetResMngr(this);
}

int CEXResMngr::SerializeFormatVersion(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << RES_FILE_FORMAT_VERSION;
        return 1;
    }
    DWORD version = 0;
    ar >> version;
    if (version > RES_FILE_FORMAT_VERSION) {
        CResMessage::Show(L"File format is wrong.");
        return 0;
    }
    return 1;
}

int CEXResMngr::SerializeResModuleNm(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_resModuleName;
        return 1;
    }
    CString name;
    ar >> name;
    // The file names a library whose code runs when it is loaded: only a bare name, taken
    // from the program folder, is accepted.
    if (!CResModule::IsBareName(name) || !CResModule::TestLoad(name)) {
        CResMessage::Show(L"Can't load resource file.");
        return 0;
    }
    m_resModuleName = name;
    return 1;
}

int CEXResMngr::SerializeColor(CArchive& ar)
{
    if (ar.IsStoring())
        return StoreTable<SColor>(ar, m_colors, [&](SColor& r) { return r.Serialize(ar); });
    EmptyResourceColor();
    return LoadTable<SColor>(ar, m_colors, [&](SColor& r) { return r.Serialize(ar); });
}

int CEXResMngr::SerializeFont(CArchive& ar)
{
    if (ar.IsStoring())
        return StoreTable<SFont>(ar, m_fonts, [&](SFont& r) { return r.Serialize(ar); });
    EmptyResourceFont();
    return LoadTable<SFont>(ar, m_fonts, [&](SFont& r) { return r.Serialize(ar); });
}

int CEXResMngr::SerializeFontSet(CArchive& ar)
{
    if (ar.IsStoring())
        return StoreTable<SFontSet>(ar, m_fontSets, [&](SFontSet& r) { return r.Serialize(ar, this); });
    EmptyResourceFontSet();
    return LoadTable<SFontSet>(ar, m_fontSets, [&](SFontSet& r) { return r.Serialize(ar, this); });
}

int CEXResMngr::SerializeImage(CArchive& ar)
{
    if (ar.IsStoring())
        return StoreTable<SImage>(ar, m_images, [&](SImage& r) { return r.Serialize(ar, this); });
    EmptyResourceImage();
    return LoadTable<SImage>(ar, m_images, [&](SImage& r) {
        // An element of unknown class cannot be skipped: the file is refused as damaged.
        if (!r.Serialize(ar, this))
            throw CArchiveException(CArchiveException::badClass);
        const CString module = r.m_pImage->GetModuleName();
        if (!module.IsEmpty() && !CResModule::IsBareName(module)) {
            CResMessage::Show(L"Can't load resource file.");
            return 0;
        }
        return 1;
    });
}

int CEXResMngr::SerializeTheme(CArchive& ar)
{
    if (ar.IsStoring())
        return StoreTable<STheme>(ar, m_themes, [&](STheme& r) { return r.Serialize(ar, this); });
    EmptyResourceTheme();
    return LoadTable<STheme>(ar, m_themes, [&](STheme& r) { return r.Serialize(ar, this); });
}
