#include "view2d/V2DHandoverKit.h"

#include "Ylvane/XMsgBox.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/IXSystemInfo.h"
#include "api/host/ObjectIds.h"
#include "api/render3d/VDataUnit.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "ui/User.h"
#include "view2d/PlimsorEntry.h"
#include "view2d/V2DParamSet.h"

#include <filesystem>
#include <system_error>

namespace v2dhandover {

bool IsSelected(CV2DParamSet& set, int index)
{
    int value = 1;
    set.GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kImage2DSelected, index), &value, nullptr);
    return value != 0;
}

std::vector<int> SelectedIndexes(CV2DParamSet& set)
{
    std::vector<int> indexes;
    for (int i = 0; i < set.GetImageCount(); ++i)
        if (IsSelected(set, i))
            indexes.push_back(i);
    return indexes;
}

CString SystemText(UINT key)
{
    CString text;
    if (auto* info = static_cast<IXSystemInfo*>(GetHostObject(corbant::kGlobalSystemInfo)))
        info->GetInfo(key, &text, nullptr);
    return text;
}

CString WithSlash(const CString& folder)
{
    if (folder.IsEmpty() || folder.Right(1) == L"/" || folder.Right(1) == L"\\")
        return folder;
    return folder + L"/";
}

CVDataSeriesInfo* UnitSeries(CVDataUnit& unit)
{
    if (CVDataSeriesInfo* series = unit.GetVolumeSeriesInfo())
        return series;
    CVDataStudyInfo* study = unit.GetBaseStudy();
    return study != nullptr ? study->GetSeriesInfo(0) : nullptr;
}

void ShowBox(const CString& text)
{
    CXMsgBox box(text, 2, nullptr);
    box.DoModal();
}

bool IsFileSafeName(const CString& name)
{
    if (name.IsEmpty() || name.GetLength() > 128 || name[0] == L'.')
        return false;
    for (int i = 0; i < name.GetLength(); ++i) {
        const wchar_t c = name[i];
        const bool plain = (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') ||
                           c == L'.' || c == L'-' || c == L'_';
        if (!plain)
            return false;
    }
    return true;
}

bool EnsureFolder(const CString& folder)
{
    const std::filesystem::path path(std::wstring(folder.GetString()));
    std::error_code error;
    if (!std::filesystem::is_directory(path, error))
        std::filesystem::create_directory(path, error);
    return std::filesystem::is_directory(path, error);
}

void RemoveFile(const CString& path)
{
    std::error_code error;
    std::filesystem::remove(std::filesystem::path(std::wstring(path.GetString())), error);
}

WaitCursor::WaitCursor()
{
    AfxPushOverrideCursor(::LoadCursorW(nullptr, IDC_WAIT));
}

WaitCursor::~WaitCursor()
{
    AfxPopOverrideCursor();
}

} // namespace v2dhandover
