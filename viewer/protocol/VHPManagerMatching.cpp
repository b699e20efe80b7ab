// Which protocol fits an exam: the candidates of the exam's modality and station in list order,
// then their conditions on body part, study description and request name (or an alias).
#include "viewer/protocol/VHPManager.h"

#include "Ylvane/IXMonitorManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "viewer/protocol/VHP.h"
#include "viewer/protocol/HPValueIds.h"

#include <cwchar>

// Bundles the three texts of an exam by reference. It owns nothing, so it must not outlive the
// strings it was built from.
struct CVHPManager::Exam {
    const CString& bodyPart;
    const CString& studyDescription;
    const CString& requestName;
    bool IsEmpty() const { return bodyPart.IsEmpty() && studyDescription.IsEmpty() && requestName.IsEmpty(); }
};

namespace vhpmanagermatching {

// The codes of the exam conditions: body part of item 0, study description, request name and
// alias, of the protocol itself or of its related exam.
struct ConditionCodes {
    int bodyPart, studyDescription, requestName, alias;
};
constexpr ConditionCodes kPlainCodes{1003, 1004, 1013, 1034};
constexpr ConditionCodes kRelatedCodes{1030, 1032, 1031, 1035};

const ConditionCodes& CodesOf(int related)
{
    return related != 0 ? kRelatedCodes : kPlainCodes;
}

// If GetValue sets nothing the text stays empty, which the matching takes as no condition.
CString ProtocolText(const CVHP* protocol, int code)
{
    CString text;
    protocol->GetValue(code, &text, nullptr);
    return text;
}

// The item index is a by-value parameter, so GetValue gets the address of a local copy and the
// caller's number stays as it is.
CString ProtocolItemText(const CVHP* protocol, int code, int item)
{
    CString text;
    protocol->GetValue(code, &item, &text);
    return text;
}

// The fallback is put in first and survives when GetValue sets nothing.
int ProtocolNumber(const CVHP* protocol, int code, int fallback)
{
    int value = fallback;
    protocol->GetValue(code, &value, nullptr);
    return value;
}

// The exam's modality comes as a list with "|" after each entry, the record's as the server
// or the protocol gives it: both compared without that ending.
CString WithoutListEnd(CString modality)
{
    // Takes off every "|" at the end but keeps those between entries: "CT|" becomes "CT", "CT|MR|"
    // becomes "CT|MR".
    modality.TrimRight(L'|');
    return modality;
}

// The whole text has to be the number 1, not just its start: "1" and " 01 " pass, "11", "1x" and
// an empty text do not.
bool ReadsAsOne(const CString& layout)
{
    CString text = layout;
    text.Trim();
    wchar_t* end = nullptr;
    const long value = text.IsEmpty() ? 0 : std::wcstol(text.GetString(), &end, 10);
    return value == 1 && end != nullptr && *end == L'\0';
}

} // namespace vhpmanagermatching

// Splits the condition at the separator and looks for each piece as a substring of the value,
// ignoring case. With "+" every piece must occur, otherwise one is enough: "CHEST, ABD" fits
// "ABDOMEN" through its second piece, while "CHEST+ABD" does not.
int CVHPManager::FindBestMatchingHPStep4(const CString& condition, const CString& value, const CString& separator)
{
    CString upperValue = value;
    upperValue.MakeUpper();
    const bool all = separator == L"+";
    bool anyPiece = false;
    int start = 0;
    while (start <= condition.GetLength()) {
        int end = separator.IsEmpty() ? -1 : condition.Find(separator, start);
        if (end < 0)
            end = condition.GetLength();
        CString piece = condition.Mid(start, end - start);
        piece.Trim();
        piece.MakeUpper();
        // Moved on before the piece is judged, so that the continue for an empty piece still
        // advances.
        start = end + separator.GetLength();
        // An empty piece ("A,,B") stands for nothing and decides nothing.
        if (piece.IsEmpty()) {
            // With an empty separator the start never gets beyond the end of the condition, so the
            // loop has to be left here and after the first piece; otherwise it would not finish.
            if (separator.IsEmpty())
                break;
            continue;
        }
        anyPiece = true;
        const bool found = upperValue.Find(piece) >= 0;
        // The first hit settles an any-of condition, and the first miss settles an all-of
        // condition.
        if (found && !all)
            return 1;
        if (!found && all)
            return 0;
        if (separator.IsEmpty())
            break;
    }
    // Reaching the end means no miss for "+" and no hit for the others. A condition made of
    // separators alone, such as "+", had no piece to check and does not match.
    return all && anyPiece ? 1 : 0;
}

// Tests one condition against one exam text. The signs are tried in the order "=", "+", ",", and
// the first one present decides the reading: "A+B,C" is split at the plus only, into "A" and
// "B,C". An empty condition or value never matches, so a protocol without conditions is left to
// CatchAll.
int CVHPManager::FindBestMatchingHPStep3(const CString& condition, const CString& value)
{
    if (condition.IsEmpty() || value.IsEmpty())
        return 0;
    if (condition.Find(L'=') >= 0) {
        CString exact = condition;
        exact.TrimLeft(L'=');
        if (exact.IsEmpty())
            return 0;
        // Compares whole entries of the list in the value: "=CHEST" fits "HEAD|CHEST" but not
        // "CHEST WALL", which the plain condition "CHEST" would accept.
        for (int start = 0; start <= value.GetLength();) {
            int end = value.Find(L'|', start);
            if (end < 0)
                end = value.GetLength();
            CString piece = value.Mid(start, end - start);
            piece.Trim();
            if (piece.CompareNoCase(exact) == 0)
                return 1;
            start = end + 1;
        }
        return 0;
    }
    if (condition.Find(L'+') >= 0)
        return FindBestMatchingHPStep4(condition, value, L"+");
    if (condition.Find(L',') >= 0)
        return FindBestMatchingHPStep4(condition, value, L",");
    CString upperCondition = condition;
    CString upperValue = value;
    upperCondition.MakeUpper();
    upperValue.MakeUpper();
    // The condition has to lie within the value, not the other way round: "ABD" fits "ABDOMEN",
    // but "ABDOMEN" does not fit "ABD".
    return upperValue.Find(upperCondition) >= 0 ? 1 : 0;
}

// Joins two body part texts with a comma and skips the second if the first already contains it:
// "CHEST" and "ABDOMEN" give "CHEST,ABDOMEN", and adding "CHEST" to that changes nothing.
CString CVHPManager::ParsingBodyPart(const CString& first, const CString& second)
{
    if (second.IsEmpty() || first.Find(second) >= 0)
        return first;
    if (first.IsEmpty())
        return second;
    return first + L"," + second;
}

// Decides whether one protocol fits the exam. An alias that is found and has descriptions replaces
// the protocol's own conditions entirely, even when none of its descriptions match. An unknown
// alias, or one without descriptions, leaves the decision to the protocol's own conditions.
bool CVHPManager::Fits(const CVHP* protocol, const Exam& exam, int related) const
{
    using namespace vhpmanagermatching;
    const ConditionCodes& codes = CodesOf(related);
    const CString aliasName = ProtocolText(protocol, codes.alias);
    const _HPALIASINFO* alias = aliasName.IsEmpty() ? nullptr : GetHPAliasInfo(aliasName);
    if (alias != nullptr && alias->Descriptions.GetSize() > 0) {
        // Has to be a named object, because the reference below may bind to it. An unknown alias
        // type ends up here, and its empty value matches nothing.
        const CString none;
        const CString& value = alias->Type == L"S_DESC"   ? exam.studyDescription
                               : alias->Type == L"S_REQ"  ? exam.requestName
                               : alias->Type == L"S_BODY" ? exam.bodyPart
                                                          : none;
        for (INT_PTR i = 0; i < alias->Descriptions.GetSize(); ++i)
            if (FindBestMatchingHPStep3(alias->Descriptions.GetAt(i), value) != 0)
                return true;
        return false;
    }
    // One fitting condition out of three is enough; a contradicting body part does not rule out a
    // protocol whose study description fits.
    return FindBestMatchingHPStep3(ProtocolItemText(protocol, codes.bodyPart, 0), exam.bodyPart) != 0 ||
           FindBestMatchingHPStep3(ProtocolText(protocol, codes.studyDescription), exam.studyDescription) != 0 ||
           FindBestMatchingHPStep3(ProtocolText(protocol, codes.requestName), exam.requestName) != 0;
}

// Returns the key of the first fitting candidate, so the list order decides between several; -1
// stands for none.
int CVHPManager::FindBestMatchingHPStep2(const ProtocolList& candidates, const CString& bodyPart,
                                         const CString& studyDescription, const CString& requestName) const
{
    const Exam exam{bodyPart, studyDescription, requestName};
    for (const CVHP* protocol : candidates)
        if (Fits(protocol, exam, 0))
            return protocol->GetHPKey();
    return -1;
}

// Appends every fitting candidate in order and leaves earlier entries in the output. The result is
// 1 even if nothing was added, so callers look at the output instead.
int CVHPManager::AddBestMatchingHPStep2(const ProtocolList& candidates, ProtocolList& output, const CString& bodyPart,
                                        const CString& studyDescription, const CString& requestName, int related) const
{
    const Exam exam{bodyPart, studyDescription, requestName};
    for (CVHP* protocol : candidates)
        if (Fits(protocol, exam, related))
            output.push_back(protocol);
    return 1;
}

// Collects the protocols that set no condition at all. Naming an alias is enough to be left out,
// even if GetHPAliasInfo does not find it.
CVHPManager::ProtocolList CVHPManager::CatchAll(const ProtocolList& candidates, int related) const
{
    using namespace vhpmanagermatching;
    const ConditionCodes& codes = CodesOf(related);
    ProtocolList found;
    for (CVHP* protocol : candidates)
        if (ProtocolItemText(protocol, codes.bodyPart, 0).IsEmpty() &&
            ProtocolText(protocol, codes.studyDescription).IsEmpty() &&
            ProtocolText(protocol, codes.requestName).IsEmpty() && ProtocolText(protocol, codes.alias).IsEmpty())
            found.push_back(protocol);
    return found;
}

// With one monitor the layout must read as 1; with more, the monitor manager has to offer it for
// that count. A count of zero or less is never accepted.
bool CVHPManager::IsScreenLayoutAccepted(const _HPRESPONSEINFO& record, int monitorCount) const
{
    if (monitorCount == 1)
        return vhpmanagermatching::ReadsAsOne(record.ScreenLayout);
    auto* monitors = GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
    return monitors != nullptr && monitorCount > 1 &&
           monitors->IsMergePatternAvailable(monitorCount, record.ScreenLayout) != 0;
}

// Walks the response list, so the candidates keep its order, on which the later choice of the
// first fitting one depends. Records whose protocol FindHP does not find are left out. The
// pointers are not owned here.
CVHPManager::ProtocolList CVHPManager::MatchingCandidates(int monitorCount, const CString& modality, int related) const
{
    using namespace vhpmanagermatching;
    const CString wanted = WithoutListEnd(modality);
    ProtocolList candidates;
    for (const auto& record : m_responses) {
        if (record == nullptr || !IsScreenLayoutAccepted(*record, monitorCount) ||
            WithoutListEnd(record->Modality).CompareNoCase(wanted) != 0)
            continue;
        CVHP* protocol = FindHP(record->HPKey);
        // Both sides are reduced to yes or no first, so any nonzero value counts as use of a
        // related exam.
        if (protocol != nullptr && (ProtocolNumber(protocol, corbant::kHPRelatedUse, 0) != 0) == (related != 0))
            candidates.push_back(protocol);
    }
    return candidates;
}

// Protocols of the exam's own station displace those for any station; the two groups are never
// mixed. The ones for any station (key -1) are returned only if the station has none.
CVHPManager::ProtocolList CVHPManager::StationCandidates(const ProtocolList& candidates, const CString& aeTitle) const
{
    ProtocolList own;
    ProtocolList anyStation;
    for (CVHP* protocol : candidates) {
        const int station = vhpmanagermatching::ProtocolNumber(protocol, corbant::kHPStationKey, -1);
        if (m_aeTitles.Lookup(station).CompareNoCase(aeTitle) == 0)
            own.push_back(protocol);
        else if (station == -1)
            anyStation.push_back(protocol);
    }
    return own.empty() ? anyStation : own;
}

namespace vhpmanagermatching {

// Picks the protocols for any station even where the station has its own, which StationCandidates
// would hold back. The callers use it for their last two attempts.
CVHPManager::ProtocolList AnyStationOnly(const CVHPManager::ProtocolList& candidates)
{
    CVHPManager::ProtocolList found;
    for (CVHP* protocol : candidates)
        if (ProtocolNumber(protocol, corbant::kHPStationKey, -1) == -1)
            found.push_back(protocol);
    return found;
}

} // namespace vhpmanagermatching

// Chooses one protocol for a monitor in four attempts: fitting and then unconditional ones from
// the station's pool, then the same two among those for any station. A station protocol without
// conditions thus comes before a fitting one for any station. Returns 0 and leaves the monitor
// alone if all fail.
int CVHPManager::FindBestMatchingHP(int monitorCount, int monitor, const CString& modality, const CString& aeTitle,
                                    const CString& bodyPart, const CString& studyDescription,
                                    const CString& requestName)
{
    // Held until return, so that the list and the protocol pointers taken from it are used under
    // one lock, including the call that sets the monitor.
    CSingleLock held(&m_lock, TRUE);
    const ProtocolList candidates = MatchingCandidates(monitorCount, modality, 0);
    const ProtocolList station = StationCandidates(candidates, aeTitle);
    // An empty result also means that there are no candidates for any station, since
    // StationCandidates would have returned them.
    if (station.empty())
        return 0;
    const Exam exam{bodyPart, studyDescription, requestName};
    const auto firstCatchAll = [this](const ProtocolList& pool) {
        const ProtocolList all = CatchAll(pool, 0);
        return all.empty() ? -1 : all.front()->GetHPKey();
    };
    int key = -1;
    // With all three texts empty no condition can match, so only protocols without conditions
    // remain. They are sought in the station's pool alone, without the later fallback.
    if (exam.IsEmpty()) {
        key = firstCatchAll(station);
    } else {
        const ProtocolList anyStation = vhpmanagermatching::AnyStationOnly(candidates);
        key = FindBestMatchingHPStep2(station, bodyPart, studyDescription, requestName);
        if (key == -1)
            key = firstCatchAll(station);
        if (key == -1)
            key = FindBestMatchingHPStep2(anyStation, bodyPart, studyDescription, requestName);
        if (key == -1)
            key = firstCatchAll(anyStation);
    }
    if (key == -1)
        return 0;
    SetCurrentHPinMonitor(monitor, key, 1);
    return 1;
}

// Gathers all protocols of the first successful attempt instead of choosing one. The candidates
// are those that use a related exam, yet they are tested here with the plain condition codes
// (related 0); FindBestMatchingHPWithRelatedExam tests the related ones.
int CVHPManager::AddBestMatchingHPStep(int monitorCount, const CString& modality, const CString& aeTitle,
                                       const CString& bodyPart, const CString& studyDescription,
                                       const CString& requestName, ProtocolList& output)
{
    CSingleLock held(&m_lock, TRUE);
    const ProtocolList candidates = MatchingCandidates(monitorCount, modality, 1);
    const ProtocolList station = StationCandidates(candidates, aeTitle);
    const auto appendAll = [&output](const ProtocolList& found) {
        output.insert(output.end(), found.begin(), found.end());
    };
    if (Exam{bodyPart, studyDescription, requestName}.IsEmpty()) {
        appendAll(CatchAll(station, 0));
        return output.empty() ? 0 : 1;
    }
    AddBestMatchingHPStep2(station, output, bodyPart, studyDescription, requestName, 0);
    // Each further attempt depends on the output being empty, so the caller has to pass in an
    // empty list; entries already there would suppress the fallbacks.
    if (output.empty())
        appendAll(CatchAll(station, 0));
    const ProtocolList anyStation = vhpmanagermatching::AnyStationOnly(candidates);
    if (output.empty())
        AddBestMatchingHPStep2(anyStation, output, bodyPart, studyDescription, requestName, 0);
    if (output.empty())
        appendAll(CatchAll(anyStation, 0));
    return output.empty() ? 0 : 1;
}

// Narrows the given candidates by the related exam: first by its modality, then by the related
// condition codes, and finally to those without related conditions if the output is still empty.
int CVHPManager::FindBestMatchingHPWithRelatedExam(int /*monitorCount*/, const CString& modality,
                                                   const CString& bodyParts, const CString& studyDescription,
                                                   const CString& requestName, const ProtocolList& candidates,
                                                   ProtocolList& output)
{
    using namespace vhpmanagermatching;
    CSingleLock held(&m_lock, TRUE);
    const CString wanted = WithoutListEnd(modality);
    ProtocolList kept;
    for (CVHP* protocol : candidates) {
        const CString own = ProtocolItemText(protocol, corbant::kHPRelatedItemModality, 0);
        // A protocol that names no related modality accepts every one.
        if (own.IsEmpty() || WithoutListEnd(own).CompareNoCase(wanted) == 0)
            kept.push_back(protocol);
    }
    // An exam without any of the three texts adds nothing to the output and still gives 1.
    if (Exam{bodyParts, studyDescription, requestName}.IsEmpty())
        return 1;
    AddBestMatchingHPStep2(kept, output, bodyParts, studyDescription, requestName, 1);
    if (output.empty()) {
        const ProtocolList all = CatchAll(kept, 1);
        output.insert(output.end(), all.begin(), all.end());
    }
    return output.empty() ? 0 : 1;
}

int CVHPManager::DoBestMatchingHPWithRelatedExam(int monitor, const ProtocolList& candidates)
{
    CSingleLock held(&m_lock, TRUE);
    const CVHP* best = nullptr;
    int bestPriority = 0;
    for (const CVHP* protocol : candidates) {
        const int priority = vhpmanagermatching::ProtocolNumber(protocol, corbant::kHPPriority, 0);
        // The lowest number wins, and the strict comparison keeps the earlier candidate on a tie:
        // of 3, 1, 1 the second is taken. The null test lets the first candidate in whatever its
        // priority.
        if (best == nullptr || priority < bestPriority) {
            best = protocol;
            bestPriority = priority;
        }
    }
    return best != nullptr ? SetCurrentHPinMonitor(monitor, best->GetHPKey(), 1) : 0;
}
