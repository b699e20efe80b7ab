/*
 * Splits a fixed number of slots between main and sub tabs, then moves the start so that the
 * position falls among the main tabs.
 */
#include "viewer/vmonitor/PatientTabSlots.h"

#include <algorithm>

void PatientTabSlots::Compute()
{
    const int n = opened;
    const int m = MaxTabsOf(maxTabs);
    const int p = position;
    // A start stored for more studies than are open now would leave no main tab.
    int s = n > 0 ? std::clamp(storedStart, 0, n - 1) : 0;
    int d = std::max(maxSubTabs, 0);
    if (n < m && m - n > d)
        d = m - n + 1;
    d = std::min(d, bookmarked + 1);
    int t = m;
    if (d > 0) {
        t = m - d;
        if (t == 0) {
            t = 1;
            d -= 1;
        }
    }
    if (t > n)
        t = n - s;
    // With 12 studies, 10 slots, position 8 and 3 sub tabs, t is 7, so the start becomes 8 - 7 + 1
    // = 2.
    if (p < t)
        s = n < s + previousMainTabs ? 0 : s;
    else
        s = std::max(s, p - t + 1);
    t = std::clamp(t, 1, std::max(n, 1));
    mainTabs = t;
    subTabs = d;
    if (t + s > n)
        s = n - t;
    if (p < s || p > s + t) {
        s = p;
        if (d == 0) {
            subTabs = 1;
            mainTabs = std::max(t - 1, 1);
        }
    }
    start = n > 0 ? std::clamp(s, 0, n - 1) : 0;
}
