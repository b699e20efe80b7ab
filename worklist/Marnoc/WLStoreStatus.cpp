/*
 * Turns a status number into words by walking one table from the top and taking the first range
 * that holds it. Ranges overlap, so the order of the table decides the answer: exact codes and
 * narrow ranges must stand above the wide ones that include them. A new code placed below its wide
 * range would never be found.
 */
#include "Marnoc/WLStoreStatus.h"

namespace wl_store_status {

namespace {

// Both ends belong to the range; a single code has first equal to last.
struct StatusRange {
    int first;
    int last;
    const wchar_t* meaning;
};

// The storage service's own statuses, then the general ones it may answer with, then the kinds
// of what is left by range.
constexpr StatusRange kStatuses[] = {
    {0x0000, 0x0000, L"Success"},
    {0xA700, 0xA7FF, L"Refused: Out of Resources"},
    {0xA900, 0xA9FF, L"Error: Data Set does not match SOP Class"},
    {0xC000, 0xCFFF, L"Error: Cannot understand"},
    {0xB000, 0xB000, L"Warning: Coercion of Data Elements"},
    {0xB007, 0xB007, L"Warning: Data Set does not match SOP Class"},
    {0xB006, 0xB006, L"Warning: Elements Discarded"},
    {0x0122, 0x0122, L"Refused: SOP Class not supported"},
    {0x0124, 0x0124, L"Refused: Not Authorized"},
    {0x0117, 0x0117, L"Error: Invalid SOP Instance"},
    {0x0210, 0x0210, L"Error: Duplicate invocation"},
    {0x0211, 0x0211, L"Error: Unrecognized operation"},
    {0x0212, 0x0212, L"Error: Mistyped argument"},
    {0x0110, 0x0110, L"Failure: Processing failure"},
    {0x0111, 0x0111, L"Duplicate SOP Instance"},
    {0x0118, 0x0118, L"Failure: No such SOP Class"},
    {0x0119, 0x0119, L"Failure: Class-instance conflict"},
    {0x0120, 0x0120, L"Failure: Missing attribute"},
    {0x0121, 0x0121, L"Failure: Missing attribute value"},
    {0x0106, 0x0106, L"Failure: Invalid attribute value"},
    {0x0213, 0x0213, L"Failure: Resource limitation"},
    {0xFE00, 0xFE00, L"Cancel"},
    {0xFF00, 0xFF01, L"Pending"},
    {0xA000, 0xAFFF, L"Failure"},
    {0xB000, 0xBFFF, L"Warning"},
    {0x0001, 0x0001, L"Warning"},
    {0x0107, 0x0107, L"Warning: Attribute list error"},
    {0x0116, 0x0116, L"Warning: Attribute value out of range"},
    {0x0100, 0x01FF, L"Failure"},
    {0x0200, 0x02FF, L"Failure"},
};

} // namespace

CString Meaning(int status)
{
    // 0xB007 meets its own entry before 0xB000-0xBFFF and keeps its specific text. 0xA800 lies
    // between the two named 0xA ranges and falls through to "Failure", as 0x0115 does in
    // 0x0100-0x01FF.
    for (const StatusRange& range : kStatuses)
        if (status >= range.first && status <= range.last)
            return range.meaning;
    // Reached by numbers outside all ranges, such as 0x0300 or a negative one.
    return L"a status the storage service does not name";
}

} // namespace wl_store_status
