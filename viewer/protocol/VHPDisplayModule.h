// The display module of a hanging protocol: its display sets (an image set placed on a
// virtual monitor within a presentation group, with image boxes, filter and sorting
// operations and display options), the partial-data handling, the synchronized-scrolling
// groups and the navigation indicators. The queries answer for one presentation group.
#pragma once

#include "base/CString.h"
#include "base/Types.h"
#include "viewer/module/HalvexExport.h"
#include "viewer/protocol/HPDisplayRecords.h"
#include "xml/XMLDOMNode.h"

#include <functional>
#include <map>

class CVHPXmlReader;
class CVHPXmlWriter;

class HALVEX_EXPORT CVHPDisplayModule {
public:
    CVHPDisplayModule() = default;
    virtual ~CVHPDisplayModule() = default;
    CVHPDisplayModule(const CVHPDisplayModule&) = delete;
    CVHPDisplayModule& operator=(const CVHPDisplayModule&) = delete;

    // Appends "Display_Module_Attributes"; 0 for a null node or an element that could not be
    // made (a text XML cannot carry, among others).
    int WriteXML(IXMLDOMNodePtr node) const;
    // 1 when read or without "Display_Module_Attributes"; 0 for a null node, a missing
    // sequence (what came before it stays read) or a value that had to be mended.
    int ReadXML(IXMLDOMNodePtr node);

    int RemoveAllDisplaySets();
    // Copies into the display set of the index, creating it; the index, -1 for a negative one.
    int SetDisplaySet(int index, const _HPDISPLAYSET& source);
    int SetSynchronizedScrolling(int index, const _HPSYNCHRONIZEDSCROLLING& source);
    int SetNavigationIndicator(int index, const _HPNAVIGATIONINDICATOR& source);
    const _HPDISPLAYSET* GetDisplaySet(int index) const;
    const std::map<int, _HPDISPLAYSET>& GetDisplaySets() const { return m_displaySets; }
    const std::map<int, _HPSYNCHRONIZEDSCROLLING>& GetSynchronizedScrolling() const { return m_scrolling; }
    const std::map<int, _HPNAVIGATIONINDICATOR>& GetNavigationIndicators() const { return m_indicators; }
    // 0 "MAINTAIN_LAYOUT", 1 "ADAPT_LAYOUT"; other values have no keyword.
    int GetPartialDataHandling() const { return m_nPartialData; }
    void SetPartialDataHandling(int value) { m_nPartialData = value; }

    // Queries by presentation group g. A run is the first stretch of consecutive display-set
    // indexes of the group; a position counts the image boxes of the group's display sets.
    int GetImageSetCount(int g) const;
    int GetImageSetOfVirtualMonitor(int v, int g) const;
    int SetImageSetOfVirtualMonitor(int v, int imageSet, int g);
    int GetDisplaySetCountOfVirtualMonitor(int v, int g) const;
    int GetImageBoxCount(int g) const;
    int GetImageBoxCountOfVirtualMonitor(int v, int g) const;
    int GetImageBoxCountOfDisplaySet(int d, int g) const;
    // Per cent of the display environment; zeros when there is no such box.
    RECT GetImageBoxPosition(int n, int g) const;
    int GetImageBoxIndexInVirtualMonitor(int n, int g) const;
    int GetVirtualMonitorCount(int g) const;
    int GetImageBoxVirtualMonitor(int n, int g) const;
    CString GetImageBoxFUName(int n, int g) const;
    int SetImageBoxFUName(int n, int g, const CString& name);
    CString GetPresetLayout(int d, int g) const;
    int SetPresetLayout(int d, int g, const CString& layout);
    int GetCombineCount(int v, int g) const;
    int GetImageBoxCombineIndex(int n, int g) const;
    CString GetFUProperty(int d, int g) const;
    int SetFUProperty(int d, int g, const CString& property);

private:
    // Each position of the group, in order: its display set, box key and number. The visitor
    // answers true to stop.
    void WalkPositions(int g, const std::function<bool(const _HPDISPLAYSET&, int, int)>& visit) const;
    // The box at position n, or null.
    const _HPIMAGEBOX* BoxAt(int n, int g) const;
    _HPDISPLAYSET* DisplaySetOfGroup(int d, int g);
    const _HPDISPLAYSET* DisplaySetOfGroup(int d, int g) const;

    int WriteDisplaySets(CVHPXmlWriter& writer, const IXMLDOMNodePtr& sequence) const;
    void WriteTail(CVHPXmlWriter& writer, const IXMLDOMNodePtr& module) const;
    int ReadDisplaySets(CVHPXmlReader& reader, const IXMLDOMNodePtr& sequence);
    bool ReadTail(CVHPXmlReader& reader, const IXMLDOMNodePtr& module);

    std::map<int, _HPDISPLAYSET> m_displaySets;
    int m_nPartialData = 0;
    std::map<int, _HPSYNCHRONIZEDSCROLLING> m_scrolling;
    std::map<int, _HPNAVIGATIONINDICATOR> m_indicators;
};
