// The environment module of a hanging protocol: the screens it was made for, with their
// pixels, their place in the display environment and their virtual-monitor layouts.
#pragma once

#include "base/CString.h"
#include "base/Types.h"
#include "viewer/module/HalvexExport.h"
#include "viewer/protocol/HPScreenDefinition.h"
#include "xml/XMLDOMNode.h"

#include <map>
#include <vector>

class HALVEX_EXPORT CVHPEnvironmentModule {
public:
    CVHPEnvironmentModule() = default;
    virtual ~CVHPEnvironmentModule() = default;
    CVHPEnvironmentModule(const CVHPEnvironmentModule&) = delete;
    CVHPEnvironmentModule& operator=(const CVHPEnvironmentModule&) = delete;

    // Appends "Environment_Module_Attributes"; an empty screen layout becomes "1" once per
    // screen first. 0 for a null parent or an element that could not be made.
    int WriteXML(IXMLDOMNodePtr parent);
    // 1 and nothing read without that child; 0 when a value had to be mended on the way.
    int ReadXML(IXMLDOMNodePtr parent);

    int GetNumberOfScreens() const { return m_nScreens; }
    void SetNumberOfScreens(int count) { m_nScreens = count; }
    CString GetScreenLayout() const { return m_strScreenLayout; }
    void SetScreenLayout(const CString& layout) { m_strScreenLayout = layout; }
    const std::map<int, _HPSCREENDEFINITION>& GetScreens() const { return m_screens; }
    const _HPSCREENDEFINITION* GetScreen(int index) const;

    // A copy under the index, replacing what was there; the index, or -1 for a negative one.
    int SetScreenDefinition(int index, const _HPSCREENDEFINITION& screen);
    // The setters change nothing for a missing screen; the getters give zeros or nothing.
    void SetScreenPixels(int index, int horizontal, int vertical);
    void GetScreenPixels(int index, int& horizontal, int& vertical) const;
    void SetScreenPosition(int index, const RECT& position);
    RECT GetScreenPosition(int index) const;
    void SetVirtualMonitorLayout(int index, const CString& layout);
    CString GetVirtualMonitorLayout(int index) const;
    void SetVirtualMonitorRects(int index, const std::vector<RECT>& rects);
    // False, the array untouched, for a missing screen.
    bool GetVirtualMonitorRects(int index, std::vector<RECT>& rects) const;
    void SetGridFlag(int index, int flag);
    void SetUseMammo(int index, int value);
    // 1 only when the stored value is exactly 1.
    int IsMammo(int index) const;
    // 1 when the screen exists and its spatial position holds the rectangle, edges included.
    int IsImageBoxInScreen(int index, const RECT& box) const;
    // The rectangle in per cent of the first screen that holds it (keys from 0 below the
    // number of screens held); false, the result unset, when none does.
    bool GetImageBoxPositionInScreen(const RECT& box, RECT& result) const;

private:
    _HPSCREENDEFINITION* Screen(int index);
    // "1" once per screen for an empty layout, within a count a display environment can have.
    void FillEmptyScreenLayout();

    int m_nScreens = 0;
    std::map<int, _HPSCREENDEFINITION> m_screens;
    CString m_strScreenLayout;
};
