#include "api/dialogs/VDlgSaveAviWithCodec.h"

#include "api/config/VProperties.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/ObjectIds.h"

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
constexpr int kCodecChoice = 0;
constexpr int kBitRateNumber = 0;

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
    AddNumber(L"Quality", L"kbps", kDefaultBitRate, kMinBitRate, kMaxBitRate);
    EnableNumber(saveavi::kBitRateNumber, saveavi::kCodecs[kDefaultCodec].quality ? TRUE : FALSE);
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
    const int index = GetChoice(saveavi::kCodecChoice);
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
    return GetNumber(saveavi::kBitRateNumber);
}

BOOL CVDlgSaveAviWithCodec::SetBitRateText(const CString& text)
{
    return SetNumberText(saveavi::kBitRateNumber, text);
}

BOOL CVDlgSaveAviWithCodec::IsBitRateEnabled() const
{
    return IsNumberEnabled(saveavi::kBitRateNumber);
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
    return SetChoice(saveavi::kCodecChoice, index);
}

void CVDlgSaveAviWithCodec::OnChoiceChange(int choice)
{
    if (choice != saveavi::kCodecChoice)
        return;
    EnableNumber(saveavi::kBitRateNumber, IsCodecQualityAvailable());
    StoreCodec();
}
