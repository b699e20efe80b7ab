#include "Shell/XToothList.h"

#include <cwchar>
#include <list>
#include <vector>

namespace tooth_list {

namespace {

constexpr const wchar_t* kUpperFdi[16] = {L"18", L"17", L"16", L"15", L"14", L"13", L"12", L"11",
                                          L"21", L"22", L"23", L"24", L"25", L"26", L"27", L"28"};
constexpr const wchar_t* kUpperUniversal[16] = {L"1", L"2",  L"3",  L"4",  L"5",  L"6",  L"7",  L"8",
                                                L"9", L"10", L"11", L"12", L"13", L"14", L"15", L"16"};
constexpr const wchar_t* kLowerFdi[16] = {L"48", L"47", L"46", L"45", L"44", L"43", L"42", L"41",
                                          L"31", L"32", L"33", L"34", L"35", L"36", L"37", L"38"};
constexpr const wchar_t* kLowerUniversal[16] = {L"32", L"31", L"30", L"29", L"28", L"27", L"26", L"25",
                                                L"24", L"23", L"22", L"21", L"20", L"19", L"18", L"17"};
constexpr const wchar_t* kPrimaryUpperFdi[10] = {L"55", L"54", L"53", L"52", L"51", L"61", L"62", L"63", L"64", L"65"};
constexpr const wchar_t* kPrimaryUpperUniversal[10] = {L"A", L"B", L"C", L"D", L"E", L"F", L"G", L"H", L"I", L"J"};
constexpr const wchar_t* kPrimaryLowerFdi[10] = {L"85", L"84", L"83", L"82", L"81", L"71", L"72", L"73", L"74", L"75"};
constexpr const wchar_t* kPrimaryLowerUniversal[10] = {L"T", L"S", L"R", L"Q", L"P", L"O", L"N", L"M", L"L", L"K"};

using Entries = std::list<CString>;

// As the C runtime reads a number: leading digits, 0 for a letter.
int Number(const CString& code) { return static_cast<int>(std::wcstol(code.GetString(), nullptr, 10)); }

std::vector<CString> Codes(const CString& list)
{
    std::vector<CString> codes;
    int start = 0;
    while (start < list.GetLength()) {
        const int colon = list.Find(L':', start);
        if (colon < 0) {
            codes.push_back(list.Mid(start));
            break;
        }
        codes.push_back(list.Mid(start, colon - start));
        start = colon + 1;
    }
    return codes;
}

// Before the first non-empty entry whose number is at least the new one's; else at the end.
void InsertFromHead(Entries& entries, const CString& entry)
{
    for (auto it = entries.begin(); it != entries.end(); ++it)
        if (!it->IsEmpty() && Number(*it) >= Number(entry)) {
            entries.insert(it, entry);
            return;
        }
    entries.push_back(entry);
}

// After the first non-empty entry, counted from the tail, whose number is at least the new
// one's; else at the head.
void InsertFromTail(Entries& entries, const CString& entry)
{
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (!it->IsEmpty() && Number(*it) >= Number(entry)) {
            entries.insert(it.base(), entry);
            return;
        }
    entries.push_front(entry);
}

void InsertBeforeFirstFilled(Entries& entries, const CString& entry)
{
    for (auto it = entries.begin(); it != entries.end(); ++it)
        if (!it->IsEmpty()) {
            entries.insert(it, entry);
            return;
        }
    entries.push_back(entry);
}

void InsertAfterLastFilled(Entries& entries, const CString& entry)
{
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (!it->IsEmpty()) {
            entries.insert(it.base(), entry);
            return;
        }
    entries.push_front(entry);
}

void AddPermanent(Entries& entries, const CString& code, bool fromFdi)
{
    for (int k = 0; k < 16; ++k)
        if (code == (fromFdi ? kUpperFdi[k] : kUpperUniversal[k]))
            InsertFromHead(entries, fromFdi ? kUpperUniversal[k] : kUpperFdi[k]);
    for (int k = 0; k < 16; ++k)
        if (code == (fromFdi ? kLowerFdi[k] : kLowerUniversal[k]))
            InsertFromTail(entries, fromFdi ? kLowerUniversal[k] : kLowerFdi[k]);
}

void AddPrimary(Entries& entries, const CString& code, bool fromFdi)
{
    CString upper = code;
    upper.MakeUpper();
    for (int k = 0; k < 10; ++k) {
        if (fromFdi && code == kPrimaryUpperFdi[k])
            InsertBeforeFirstFilled(entries, kPrimaryUpperUniversal[k]);
        else if (!fromFdi && upper == kPrimaryUpperUniversal[k])
            InsertFromHead(entries, kPrimaryUpperFdi[k]);
    }
    for (int k = 0; k < 10; ++k) {
        if (fromFdi && code == kPrimaryLowerFdi[k])
            InsertAfterLastFilled(entries, kPrimaryLowerUniversal[k]);
        else if (!fromFdi && upper == kPrimaryLowerUniversal[k])
            InsertFromTail(entries, kPrimaryLowerFdi[k]);
    }
}

} // namespace

CString ConvertToothList(const CString& country, const CString& toothList, const CString& templateName)
{
    const std::vector<CString> codes = Codes(toothList);
    const int first = Number(codes.empty() ? CString() : codes.front());
    if (first >= 91 && first <= 97)
        return L"BiteWing";
    if (country != L"US")
        return toothList;
    const bool fromFdi = !templateName.IsEmpty();
    const bool permanent = templateName == L"FMX18" || templateName == L"FMX22" || templateName.IsEmpty();
    const bool primary = templateName == L"FMX12" || templateName.IsEmpty();
    Entries entries;
    for (const CString& code : codes) {
        if (permanent)
            AddPermanent(entries, code, fromFdi);
        if (primary)
            AddPrimary(entries, code, fromFdi);
    }
    CString result;
    for (const CString& entry : entries)
        result += entry + L":";
    return result;
}

} // namespace tooth_list
