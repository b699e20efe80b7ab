// How a patient tab strip shares its slots between main tabs (one per opened study) and the
// sub tabs of the expanded one, and which opened study its first main tab shows.
#pragma once

#include "viewer/module/HalvexExport.h"

struct HALVEX_EXPORT PatientTabSlots {
    // Inputs: opened studies, position of the monitor's study among them, its bookmarked
    // related exams, the stored start, the slot count and the sub-slot count, and the main
    // tab count of the last layout.
    int opened = 0;
    int position = 0;
    int bookmarked = 0;
    int storedStart = 0;
    int maxTabs = 10;
    int maxSubTabs = 5;
    int previousMainTabs = 10;

    // Results.
    int start = 0;
    int mainTabs = 0;
    int subTabs = 0;

    // Fills the results; a stored start past the opened studies or a slot count below 1 is
    // brought into range, so the strip always shows at least one main tab from a valid start.
    void Compute();
    // The slot count of the configuration; below 1 reads as 10.
    static int MaxTabsOf(int configured) { return configured < 1 ? 10 : configured; }
};
