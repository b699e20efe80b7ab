#include "api/dialogs/VDlgSaveJpegWithQuality.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/IXSettingManager.h"
#include "api/host/ObjectIds.h"
#include "api/host/XmlHelpers.h"

#include <cwchar>
#include <vector>

namespace savejpeg {

struct Entry {
    const wchar_t* text;
    int quality;
};

constexpr Entry kEntries[] = {
    {L"Lossy - Best", 25}, {L"Lossy - Good", 15}, {L"Lossy - Normal", 10}, {L"Lossy - Bad", 5}, {L"Lossy - Worst", 1},
};
constexpr int kEntryCount = static_cast<int>(sizeof kEntries / sizeof kEntries[0]);

// The kept quality; 25 when the configuration has none or no number.
int StoredQuality()
{
    auto* settings = GetGlobalObject<IXSettingManager>(corbant::kGlobalSettingManager);
    CString xpath;
    xpath.Format(L"//%s/%s/%s", L"viewer_config", L"General", L"Convert_Setting");
    IXMLDOMNodePtr node = settings != nullptr ? settings->GetSettingNode(xpath) : IXMLDOMNodePtr();
    CString text;
    if (!node || !GetNodeTextByXPath(node, L"cvt_jpg_quality", text) || text.IsEmpty())
        return 25;
    wchar_t* end = nullptr;
    const long value = std::wcstol(text.GetString(), &end, 10);
    return end != text.GetString() && value > 0 && value <= 100 ? static_cast<int>(value) : 25;
}

} // namespace savejpeg

CVDlgSaveJpegWithQuality::CVDlgSaveJpegWithQuality(LPCWSTR defaultExt, LPCWSTR fileName, DWORD flags, LPCWSTR filter,
                                                   CWnd* parent)
    : CFileDialog(FALSE, defaultExt, fileName, flags, filter, parent), m_storedQuality(savejpeg::StoredQuality())
{
    std::vector<CString> texts;
    for (const savejpeg::Entry& entry : savejpeg::kEntries)
        texts.emplace_back(entry.text);
    m_initialEntry = EntryOf(m_storedQuality);
    AddChoice(L"Quality", texts, m_initialEntry);
}

int CVDlgSaveJpegWithQuality::EntryOf(int quality)
{
    for (int i = 1; i < savejpeg::kEntryCount; ++i)
        if (savejpeg::kEntries[i].quality == quality)
            return i;
    return 0;
}

int CVDlgSaveJpegWithQuality::GetQualityFactor() const
{
    const int entry = GetChoice(0);
    return savejpeg::kEntries[entry >= 0 && entry < savejpeg::kEntryCount ? entry : 0].quality;
}

int CVDlgSaveJpegWithQuality::GetJpegQuality() const
{
    return GetChoice(0) == m_initialEntry ? m_storedQuality : GetQualityFactor();
}
