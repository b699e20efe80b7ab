// One hanging protocol: its definition, environment and display modules (and two modules
// that hold nothing), its archive keys, its update date and the presentation group that the
// display codes address. Everything else in the viewer reads and sets it by type code:
// definition 1001-1042, environment 1101-1108, display 1201-1218.
#pragma once

#include "base/CString.h"
#include "viewer/module/HalvexExport.h"
#include "xml/XMLDOMNode.h"

#include <memory>

class IXMonitor;
struct _HPSCREENDEFINITION;
class CVHPDefinitionModule;
class CVHPDisplayModule;
class CVHPEnvironmentModule;
class CVHPSpecifiedFunctionModule;
class CVHPViewingPresetModule;

class HALVEX_EXPORT CVHP {
public:
    CVHP();
    virtual ~CVHP();
    CVHP(const CVHP&) = delete;
    CVHP& operator=(const CVHP&) = delete;

    // Sets "UID" and "UpdateDate" on the element and appends the three modules' elements;
    // 0 when the element is null or a module could not be written.
    int WriteXML(IXMLDOMNodePtr element);
    // Reads the same from a "Hanging_Protocol" element; 0 for a null element, a missing
    // module or one that answers 0, with what was read kept.
    int ReadXML(IXMLDOMNodePtr element);
    // The default protocol of that many monitors (one screen, display set, image box and
    // image set each) into a freshly constructed protocol.
    int MakeDefaultHP(int monitorCount);
    // A monitor as a nominal screen: its pixels, its place in per cent of the desktop, its
    // depth and repaint time, one "1 X 1" image set.
    static _HPSCREENDEFINITION MakeScreenDefinition(IXMonitor& monitor, const RECT& desktop);

    // What the two pointers carry depends on the code: `a` points to the index (an int) of
    // the per-item codes and holds the value of the protocol-wide ones, `b` holds the value
    // of the per-item ones. Texts are CString, numbers int, positions RECT (1103, 1209),
    // pixel counts two ints (1102) and virtual-monitor rectangles a std::vector<RECT> (1105).
    // Each routes the code by its range; 1 when a module took it, 0 for any other code.
    int GetValue(int code, void* a, void* b) const;
    int SetValue(int code, void* a, void* b);
    int GetDefinitionValue(int code, void* a, void* b) const;
    int SetDefinitionValue(int code, void* a, void* b);
    int GetEnvironmentValue(int code, void* a, void* b) const;
    int SetEnvironmentValue(int code, void* a, void* b);
    int GetDisplayValue(int code, void* a, void* b) const;
    int SetDisplayValue(int code, void* a, void* b);

    int GetHPKey() const { return m_nHPKey; }
    void SetHPKey(int key) { m_nHPKey = key; }
    int GetGroupKey() const { return m_nGroupKey; }
    void SetGroupKey(int key) { m_nGroupKey = key; }
    int GetUserKey() const { return m_nUserKey; }
    void SetUserKey(int key) { m_nUserKey = key; }
    CString GetUpdateDate() const { return m_strUpdateDate; }
    void SetUpdateDate(const CString& date) { m_strUpdateDate = date; }
    int GetPresentationGroup() const { return m_nPresentationGroup; }
    void SetPresentationGroup(int group) { m_nPresentationGroup = group; }
    int IsDefault() const { return m_nDefault; }

    CVHPDefinitionModule* GetDefinitionModule() const { return m_pDefinition.get(); }
    CVHPEnvironmentModule* GetEnvironmentModule() const { return m_pEnvironment.get(); }
    CVHPDisplayModule* GetDisplayModule() const { return m_pDisplay.get(); }
    CVHPSpecifiedFunctionModule* GetSpecifiedFunctionModule() const { return m_pSpecifiedFunction.get(); }
    CVHPViewingPresetModule* GetViewingPresetModule() const { return m_pViewingPreset.get(); }

private:
    int GetDefinitionText(int code, void* a, void* b) const;
    int GetItemValue(int code, void* a, void* b) const;
    int SetImageSetValue(int code, void* a, void* b);
    int SetDefinitionItemValue(int code, void* a, void* b);
    void MakeDefaultDefinition(int monitorCount);
    void MakeDefaultScreens(int monitorCount);

    std::unique_ptr<CVHPDefinitionModule> m_pDefinition;
    std::unique_ptr<CVHPEnvironmentModule> m_pEnvironment;
    std::unique_ptr<CVHPDisplayModule> m_pDisplay;
    std::unique_ptr<CVHPSpecifiedFunctionModule> m_pSpecifiedFunction;
    std::unique_ptr<CVHPViewingPresetModule> m_pViewingPreset;
    int m_nPresentationGroup = 0;
    int m_nHPKey = -1;
    int m_nGroupKey = -1;
    int m_nUserKey = -1;
    CString m_strUpdateDate;
    int m_nDefault = 0;
};
