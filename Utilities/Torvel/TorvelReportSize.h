// The bound on the size of a report the manager converts: its whole tree goes through the
// XML export and two style sheets, whose time and memory grow with every element, and no
// report a site writes comes near it.
#pragma once

class CDcmObjectCommon;

class CTorvelReportSize {
public:
    static constexpr unsigned long kMaxElements = 200000;

    // The elements of the object and of every item it holds, counted up to limit + 1.
    static unsigned long CountElements(CDcmObjectCommon& object, unsigned long limit = kMaxElements);
};
