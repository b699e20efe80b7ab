/*
 * Turns DICOM values into folder names and relative paths, and checks paths and UIDs, keeping no
 * state between calls. The two folder-name functions replace a value they cannot use, while the
 * other three report it with false. RelativePathFromFileID judges text alone, so an id that names
 * a link passes it; ResolvesInside asks the file system where the path really ends.
 */
#include "Morrin/FileSetPaths.h"

#include "base/CodePage.h"

#include <filesystem>
#include <system_error>

namespace morrin {

namespace {
bool IsAsciiDigit(wchar_t ch) { return ch >= L'0' && ch <= L'9'; }
bool IsAsciiAlnum(wchar_t ch)
{
    return IsAsciiDigit(ch) || (ch >= L'A' && ch <= L'Z') || (ch >= L'a' && ch <= L'z');
}

std::filesystem::path ToPath(const CString& text)
{
    return std::filesystem::path(base::ToNarrow(text.str(), CP_UTF8));
}
} // namespace

CString PatientFolderName(const CString& patientID)
{
    CString folder;
    // Other characters are skipped, not replaced: "PAT-01 A" gives PAT01A. Different IDs can
    // therefore share a folder.
    for (int i = 0; i < patientID.GetLength() && folder.GetLength() < 8; ++i)
        if (IsAsciiAlnum(patientID[i]))
            folder += patientID[i];
    return folder.IsEmpty() ? CString(L"NOPATID") : folder;
}

CString DateFolderName(const CString& studyDate, std::time_t now)
{
    bool usable = studyDate.GetLength() == 8;
    for (int i = 0; usable && i < studyDate.GetLength(); ++i)
        usable = IsAsciiDigit(studyDate[i]);
    if (usable)
        return studyDate;
    struct tm local {};
    char buffer[16] = "";
    if (localtime_r(&now, &local) != nullptr)
        std::strftime(buffer, sizeof buffer, "%Y%m%d", &local);
    return CString(buffer);
}

bool RelativePathFromFileID(const std::vector<CString>& components, CString& relative)
{
    // After a false return this may hold the components joined before the bad one.
    relative.Empty();
    if (components.empty())
        return false;
    for (const CString& component : components) {
        if (component.IsEmpty() || component == L"." || component == L".." ||
            component.FindOneOf(L"/\\") >= 0 || component.Find(L'\0') >= 0)
            return false;
        if (!relative.IsEmpty())
            relative += L'/';
        relative += component;
    }
    return true;
}

bool ResolvesInside(const CString& folder, const CString& path)
{
    std::error_code error;
    const std::filesystem::path base = std::filesystem::canonical(ToPath(folder), error);
    if (error)
        return false;
    const std::filesystem::path target = std::filesystem::canonical(ToPath(path), error);
    if (error)
        return false;
    // Compared component by component, since a text prefix would let /a/set2 pass as inside
    // /a/set.
    auto b = base.begin();
    auto t = target.begin();
    for (; b != base.end(); ++b, ++t)
        if (t == target.end() || *b != *t)
            return false;
    // The folder itself does not count as inside.
    return t != target.end();
}

bool IsValidUID(const CString& uid)
{
    if (uid.IsEmpty() || uid.GetLength() > 64)
        return false;
    int componentStart = 0;
    // Runs one step past the end to check the last component too: "1.0" passes, "1.02" and "1."
    // fail.
    for (int i = 0; i <= uid.GetLength(); ++i) {
        if (i == uid.GetLength() || uid[i] == L'.') {
            const int length = i - componentStart;
            if (length == 0 || (length > 1 && uid[componentStart] == L'0'))
                return false;
            componentStart = i + 1;
        } else if (!IsAsciiDigit(uid[i])) {
            return false;
        }
    }
    return true;
}

} // namespace morrin
