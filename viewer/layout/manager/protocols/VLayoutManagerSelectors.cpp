// The text tests of a protocol's selectors: one pattern, a pattern or the alias that stands
// for a list of them, and the study-level patterns together.
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/layout/manager/monitors/VLayoutMonitors.h"
#include "viewer/layout/manager/studies/VLayoutStudies.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "base/StringArray.h"
#include "viewer/protocol/HPManagerRecords.h"
#include "viewer/protocol/VHPManager.h"

#include <vector>

namespace vlayoutmanagerselectors {

// Cuts the pattern at each separator and trims the parts. Empty parts are kept, so "A, ,B" gives
// "A", "" and "B", and callers decide what an empty one means.
std::vector<CString> SplitSelectorParts(const CString& pattern, wchar_t separator)
{
    std::vector<CString> parts;
    int start = 0;
    // The equality lets the loop run once more at the very end: "A," yields "A" and "", and an
    // empty pattern yields one empty part.
    while (start <= pattern.GetLength()) {
        int end = pattern.Find(separator, start);
        if (end < 0)
            end = pattern.GetLength();
        CString part = pattern.Mid(start, end - start);
        part.Trim();
        parts.push_back(part);
        start = end + 1;
    }
    return parts;
}

const _HPALIASINFO* FindAlias(const CString& name)
{
    const auto* protocols = GetViewerObject<CVHPManager>(corbant::kViewerHPManager);
    return protocols != nullptr ? protocols->GetHPAliasInfo(name) : nullptr;
}

// Each entry of the alias is a full pattern with its own "=", "+" or "," form; an alias without
// entries matches nothing.
bool AnyAliasPatternMatches(const _HPALIASINFO& alias, const CString& value)
{
    for (INT_PTR i = 0; i < alias.Descriptions.GetSize(); ++i)
        if (CVLayoutProtocols::MatchSelectorPattern(alias.Descriptions.GetAt(i), value) != 0)
            return true;
    return false;
}

} // namespace vlayoutmanagerselectors

// The forms are tried in the order "=", "+", ",", and the first sign found anywhere decides.
// "A+B,C" therefore needs both "A" and the literal text "B,C". The arguments are copies, so
// upper-casing leaves the caller's texts alone.
int CVLayoutProtocols::MatchSelectorPattern(CString pattern, CString value)
{
    using vlayoutmanagerselectors::SplitSelectorParts;
    if (pattern.IsEmpty())
        return 0;
    pattern.MakeUpper();
    value.MakeUpper();
    if (pattern.Find(L'=') >= 0) {
        // "=CT" matches "ct" but not "CT CHEST". Only leading signs go: "A=B" is compared as it
        // stands.
        pattern.TrimLeft(L'=');
        return value == pattern ? 1 : 0;
    }
    if (pattern.Find(L'+') >= 0) {
        for (const CString& part : SplitSelectorParts(pattern, L'+'))
            if (value.Find(part) < 0)
                return 0;
        return 1;
    }
    if (pattern.Find(L',') >= 0) {
        // Empty parts are passed over, so a trailing comma as in "CT," does not make the pattern
        // match every value.
        for (const CString& part : SplitSelectorParts(pattern, L','))
            if (!part.IsEmpty() && value.Find(part) >= 0)
                return 1;
        return 0;
    }
    return value.Find(pattern) >= 0 ? 1 : 0;
}

int CVLayoutProtocols::MatchDescriptionSelector(CString alias, CString pattern, CString value)
{
    // A given alias replaces the pattern completely; the pattern is read only without one.
    if (alias.IsEmpty())
        return pattern.IsEmpty() ? 1 : MatchSelectorPattern(pattern, value);
    const _HPALIASINFO* found = vlayoutmanagerselectors::FindAlias(alias);
    return found != nullptr && vlayoutmanagerselectors::AnyAliasPatternMatches(*found, value) ? 1 : 0;
}

int CVLayoutProtocols::MatchStudySelectors(CString bodyPartPattern, CString requestPattern, CString descriptionPattern,
                                         CString alias, CString bodyPart, CString requestName, CString description)
{
    using namespace vlayoutmanagerselectors;
    if (alias.IsEmpty()) {
        if (bodyPartPattern.IsEmpty() && requestPattern.IsEmpty() && descriptionPattern.IsEmpty())
            return 1;
        // An empty pattern answers 0 and so drops out: with only "CHEST" for the body part, the
        // request name and description have no say.
        return MatchSelectorPattern(bodyPartPattern, bodyPart) != 0 || MatchSelectorPattern(requestPattern, requestName) != 0 ||
                       MatchSelectorPattern(descriptionPattern, description) != 0
                   ? 1
                   : 0;
    }
    // From here on the three patterns are ignored and the alias alone decides.
    const _HPALIASINFO* found = FindAlias(alias);
    if (found == nullptr)
        return 0;
    // The alias's kind names the value its patterns are held against; another kind matches nothing.
    const CString& kind = found->Type;
    CString value;
    if (kind.CompareNoCase(L"S_DESC") == 0)
        value = description;
    else if (kind.CompareNoCase(L"S_REQ") == 0)
        value = requestName;
    else if (kind.CompareNoCase(L"S_BODY") == 0)
        value = bodyPart;
    else
        return 0;
    return AnyAliasPatternMatches(*found, value) ? 1 : 0;
}
