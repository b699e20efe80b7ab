#include "api/dialogs/VDlgSaveAviWithCodec.h"

#include "api/config/VProperties.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/ObjectIds.h"
#include "api/host/IVPropertyManager.h"

#include <vector>

namespace saveavi {

struct Codec {
    int type;
    const wchar_t* name;
    bool quality;
};

constexpr Codec kCodecs[CVDlgSaveAviWithCodec::kCodecCount] = {
    {0, L"No Compression", false}, {1, L"MPEG4", true}, {2, L"XVID", true},
    {3, L"WMV", true},             {4, L"MPEG2", true}, {5, L"FLV", true},
};
// The bit rates offered in the panel's list (kbps).
constexpr int kBitRates[] = {500, 1000, 2000, 4000, 8000};
constexpr int kDefaultRateEntry = 2;
static_assert(kBitRates[kDefaultRateEntry] == CVDlgSaveAviWithCodec::kDefaultBitRate);

IVPropertyManager* Properties()
{
    return GetViewerObject<IVPropertyManager>(corbant::kViewerPropertyManager);
}

} // namespace saveavi

CVDlgSaveAviWithCodec::CVDlgSaveAviWithCodec(BOOL openFileDialog, LPCWSTR defaultExt, LPCWSTR fileName, DWORD flags,
                                             LPCWSTR filter, CWnd* parent, DWORD size, BOOL vistaStyle)
    : CFileDialog(openFileDialog, defaultExt, fileName, flags, filter, parent, size, vistaStyle)
{
    AddPanel();
}

CVDlgSaveAviWithCodec::CVDlgSaveAviWithCodec(LPCWSTR defaultExt, LPCWSTR fileName, DWORD flags, LPCWSTR filter,
                                             CWnd* parent)
    : CVDlgSaveAviWithCodec(FALSE, defaultExt, fileName, flags, filter, parent)
{
}

void CVDlgSaveAviWithCodec::AddPanel()
{
    std::vector<CString> names;
    for (const saveavi::Codec& codec : saveavi::kCodecs)
        names.emplace_back(codec.name);
    AddChoice(L"AVI Codec", names, kDefaultCodec);
    std::vector<CString> rates;
    for (int rate : saveavi::kBitRates) {
        CString text;
        text.Format(L"%d kbps", rate);
        rates.push_back(text);
    }
    AddChoice(L"Quality", rates, saveavi::kDefaultRateEntry);
    // Read as the panel starts; the panel starts on "MPEG4" whatever is stored.
    int stored = 0;
    if (IVPropertyManager* properties = saveavi::Properties())
        properties->GetPropertyFirst(kCodecProperty, &stored, nullptr);
}

CString CVDlgSaveAviWithCodec::GetCodecTypeString(int type)
{
    for (const saveavi::Codec& codec : saveavi::kCodecs)
        if (codec.type == type)
            return codec.name;
    return CString();
}

int CVDlgSaveAviWithCodec::GetSelectedIndex() const
{
    const int index = GetChoice(0);
    return index >= 0 && index < kCodecCount ? index : kDefaultCodec;
}

int CVDlgSaveAviWithCodec::GetCodecFactor() const
{
    return saveavi::kCodecs[GetSelectedIndex()].type;
}

BOOL CVDlgSaveAviWithCodec::IsCodecQualityAvailable() const
{
    return saveavi::kCodecs[GetSelectedIndex()].quality ? TRUE : FALSE;
}

int CVDlgSaveAviWithCodec::GetCodecQuality() const
{
    const int entry = GetChoice(1);
    return entry >= 0 && entry < static_cast<int>(sizeof saveavi::kBitRates / sizeof saveavi::kBitRates[0])
               ? saveavi::kBitRates[entry]
               : kDefaultBitRate;
}

void CVDlgSaveAviWithCodec::StoreCodec() const
{
    IVPropertyManager* properties = saveavi::Properties();
    if (properties == nullptr)
        return;
    int type = GetCodecFactor();
    properties->SetPropertyFirst(kCodecProperty, &type, nullptr);
    if (CVProperties* options = properties->GetProperties(L"OPTION"))
        options->UpdatePropertyXML();
}

BOOL CVDlgSaveAviWithCodec::SelectCodec(int index)
{
    if (!SetChoice(0, index))
        return FALSE;
    StoreCodec();
    return TRUE;
}

INT_PTR CVDlgSaveAviWithCodec::DoModal()
{
    m_nSelectedAtStart = GetSelectedIndex();
    const INT_PTR result = CFileDialog::DoModal();
    // The list tells no one of a pick while it is open: a changed codec is stored once it closes.
    if (GetSelectedIndex() != m_nSelectedAtStart)
        StoreCodec();
    return result;
}
