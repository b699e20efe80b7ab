// The filter and sort condition of one column of the virtual monitor's study list: its sort
// order, the values its cells hold (split by the column's kind) and the values whose rows stay.
#pragma once

#include "base/CString.h"
#include "viewer/module/HalvexExport.h"

#include <ctime>
#include <vector>

struct HALVEX_EXPORT _VMLISTCOND {
    enum Kind { kWhole = 0, kBackslash = 1, kDate = 2, kComma = 3 };

    int order = -1; // 1 ascending, 0 descending, -1 not sorted
    int filtered = 0; // 1 when not every known value is selected
    int kind = kWhole;
    std::vector<CString> known;
    std::vector<CString> selected;

    // The kind a column's title gives: the study date, the modalities, the description.
    static int KindOfTitle(const CString& title);
    // The value an empty cell counts as.
    static CString EmptyValue();
    // The cell's values learnt (selected too when `select`); a date cell gives its year after
    // the four age entries.
    void AddCell(const CString& cell, bool select);
    void AddDateValue(const CString& date, bool select);
    bool IsKnown(const CString& value) const;
    bool IsSelected(const CString& value) const;
    // Whether the row of that cell stays: one selected value matches it.
    bool Matches(const CString& cell, std::time_t now) const;
    // The age entry or year matches a date (YYYYMMDD, separators ignored) seen at `now`.
    static bool DateMatches(const CString& value, const CString& date, std::time_t now);
};
