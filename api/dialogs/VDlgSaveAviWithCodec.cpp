#include "api/dialogs/VDlgSaveAviWithCodec.h"

#include <iterator>
#include <vector>

namespace saveavi {

constexpr const wchar_t* kCodecs[CVDlgSaveAviWithCodec::kCodecCount] = {
    L"No Compression", L"H.264", L"Xvid MPEG-4", L"Windows Media Video 8", L"MPEG-2", L"Flash Video",
};
constexpr int kBitRates[] = {500, 1000, 2000, 4000, 8000};
constexpr int kDefaultRateEntry = 2;
static_assert(kBitRates[kDefaultRateEntry] == CVDlgSaveAviWithCodec::kDefaultBitRate);

} // namespace saveavi

CVDlgSaveAviWithCodec::CVDlgSaveAviWithCodec(LPCWSTR defaultExt, LPCWSTR fileName, DWORD flags, LPCWSTR filter,
                                             CWnd* parent)
    : CFileDialog(FALSE, defaultExt, fileName, flags, filter, parent)
{
    AddChoice(L"Codec", std::vector<CString>(std::begin(saveavi::kCodecs), std::end(saveavi::kCodecs)), 0);
    std::vector<CString> rates;
    for (int rate : saveavi::kBitRates) {
        CString text;
        text.Format(L"%d kbit/s", rate);
        rates.push_back(text);
    }
    AddChoice(L"Bit rate", rates, saveavi::kDefaultRateEntry);
}

int CVDlgSaveAviWithCodec::GetCodecFactor() const
{
    const int codec = GetChoice(0);
    return codec >= 0 && codec < kCodecCount ? codec : 0;
}

int CVDlgSaveAviWithCodec::GetCodecQuality() const
{
    if (!IsCodecQualityAvailable())
        return 0;
    const int entry = GetChoice(1);
    return entry >= 0 && entry < static_cast<int>(std::size(saveavi::kBitRates)) ? saveavi::kBitRates[entry]
                                                                                 : kDefaultBitRate;
}
