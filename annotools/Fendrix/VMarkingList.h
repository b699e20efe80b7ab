// The predefined marks kept in the viewer configuration: `Marking2@List` joined by "#%$!@", or
// the older `Marking@List` joined by "/", which is read first and dropped at the next save.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "base/CString.h"

#include <vector>

class IXSettingManager;

class FENDRIX_EXPORT CVMarkingList {
public:
    static constexpr int kMaxMarks = 18;
    static constexpr const wchar_t* kSeparator = L"#%$!@";
    // Add's answers.
    static constexpr int kAdded = 1, kEmpty = 0, kFull = -1, kHoldsSeparator = -2;

    // The marks of the configuration; none without a setting manager or `viewer_config`.
    int Load(IXSettingManager* settings);
    // Writes the list as `Marking2` and removes `Marking`; 0 without `viewer_config`.
    int Save(IXSettingManager* settings) const;
    int Add(const CString& mark);
    void RemoveAt(int index);
    const std::vector<CString>& Marks() const { return m_marks; }
    CString Joined() const;
    // The pieces of a list, empty pieces skipped.
    static std::vector<CString> Split(const CString& list, const CString& separator);

private:
    std::vector<CString> m_marks;
};
