// One hanging protocol as the layout reads it: its definition, environment and display values
// by type code (1001-1042, 1101-1108, 1201-1218) and index, with its identifier.
#pragma once

#include "base/CString.h"
#include "base/Types.h"
#include "viewer/module/HalvexExport.h"

#include <map>
#include <utility>

class HALVEX_EXPORT CVHP {
public:
    explicit CVHP(CString id = CString()) : m_strID(std::move(id)) {}
    virtual ~CVHP() = default;

    CString GetID() const { return m_strID; }
    int GetPresentationGroup() const { return m_nPresentationGroup; }
    void SetPresentationGroup(int group) { m_nPresentationGroup = group; }

    // The code decides the type behind the pointer: an int for the numeric codes, a RECT of
    // four hundredths for 1209, a CString for every other code. 1 when the value is stored;
    // 0 leaves the target as it was (a number then reads as 0 to callers that preset it).
    int GetValue(int code, void* value, int index) const;
    void SetValue(int code, const CString& text, int index = 0) { m_values[{code, index}] = text; }
    void SetValue(int code, int number, int index = 0);
    static bool IsNumberCode(int code);
    // Four comma-separated integers (left, top, right, bottom); false when the text holds fewer.
    static bool ParseBox(const CString& text, RECT& box);

private:
    CString m_strID;
    int m_nPresentationGroup = 0;
    std::map<std::pair<int, int>, CString> m_values;
};
