#include "common/VyxFileError.h"

#include "base/FileException.h"
#include "ui/User.h"
#include "ui/WinUserConst.h"

namespace vyx {

void ReportFileError(const CFileException& error)
{
    wchar_t text[512] = {};
    if (!error.GetErrorMessage(text, 512))
        text[0] = 0;
    ::MessageBoxW(nullptr, text[0] ? text : L"A file error occurred.", nullptr, MB_OK | MB_ICONEXCLAMATION);
}

} // namespace vyx
