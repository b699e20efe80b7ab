// One reading mode of the viewer shown in a display (2D, MPR, volume rendering, ...). Plug-ins
// derive their units; the base holds the unit's engines, views and parameters (the arrays,
// not the elements, which the derived unit deletes), starts and stops the engines and fans
// value reads and writes out to every parameter.
#pragma once

#include "api/host/CorbantExport.h"
#include "base/CString.h"

#include <cstdint>
#include <memory>
#include <vector>

class CVDisplay;
class CWnd;
class CVParameter;
class CVPresentationStateAgent;
class CVStateVariables;
class CVView;
class IVEngine;
class IVParameter;
class IVRelationEntity;

class CORBANT_EXPORT CVFunctionUnit {
public:
    // Counts itself in the display (a null display is allowed).
    explicit CVFunctionUnit(CVDisplay* display);
    CVFunctionUnit(const CVFunctionUnit&) = delete;
    CVFunctionUnit& operator=(const CVFunctionUnit&) = delete;
    virtual ~CVFunctionUnit();

    virtual CString GetFUName() { return m_name; }
    virtual void SetFUName(CString name) { m_name = name; }
    virtual int Start();
    virtual int Stop();
    // 1 when the entity is one of the unit's views, engines or parameters.
    virtual int IsExist(IVRelationEntity* entity);
    // Every parameter is asked, whatever each answers; always 2.
    virtual int GetValue(std::uint64_t id, void* value, void* extra);
    virtual int SetValue(std::uint64_t id, void* value, void* extra);
    virtual int CopyParam(CVParameter* source);
    virtual int ShowFU();
    virtual int HideFU();
    virtual int LoadLayoutInfo(CVPresentationStateAgent* agent) { return 0; }
    virtual int SaveLayoutInfo(CVPresentationStateAgent* agent) { return 0; }
    virtual int LoadFUToDemoFolder(void* node) { return 0; }
    virtual int SaveFUToDemoFolder(void* node) { return 0; }
    virtual int LoadLayoutInfoToDemoFolder() { return 0; }
    virtual int SaveLayoutInfoToDemoFolder() { return 0; }
    virtual int UpdateFUPSToData() { return 2; }
    virtual int UpdateFUFromDataToPS() { return 0; }
    virtual CVView* GetView(int index);
    virtual IVEngine* GetEngine(int index);
    virtual IVParameter* GetParameter(int index);
    // The group registered under the state name of view 0, null without view 0.
    virtual CVStateVariables* GetStateVariable();
    virtual int IsNeedBookmarkForVolumeData() { return 1; }
    virtual int ResetParamForChangingHP() { return 0; }
    // The slots the viewer shell calls on every unit; the base answers 0 and does nothing.
    virtual int SetRelation(int relationKey, int reserved) { return 0; }
    virtual int ResetFU() { return 0; }
    // Reads the unit's data anew, after its data became available or its state was restored.
    virtual int ReloadFU() { return 0; }
    virtual int RefreshFU() { return 0; }
    virtual int ResetFUParam() { return 0; }
    virtual int AttachAddOnParam(IVParameter* param) { return 0; }
    virtual int DetachAddOnParam(IVParameter* param) { return 0; }
    virtual CWnd* GetToolWindow(CWnd* parent) { return nullptr; }
    virtual int SaveFUPS(CVPresentationStateAgent* agent) { return 0; }
    virtual int LoadFUPS(CVPresentationStateAgent* agent) { return 0; }
    // The unit's property text (an XML fragment that layouts carry per pane).
    virtual int SetXMLProperty(CString text) { return 0; }
    virtual CString GetXMLProperty() { return CString(); }
    // A unit of the same display, told once for each unit (itself included).
    virtual int LinkFU(CVFunctionUnit* unit, int reserved) { (void)unit; (void)reserved; return 0; }
    // An object of kind 0 or 1 that the unit shares with the other units of its display; null
    // when none. The units take such an object back when its owner stops.
    virtual void* GetSharedObject(int kind) { (void)kind; return nullptr; }
    virtual int PutSharedObject(void* object, int kind) { (void)object; (void)kind; return 0; }
    virtual int UpdateFU(int flag) { (void)flag; return 0; }

    void AddEngine(IVEngine* engine);
    void AddView(CVView* view);
    CVDisplay* GetDS() const { return m_display; }
    int IsShowFU() const { return m_shown; }
    CWnd* GetWnd() const { return m_pWnd.get(); }

protected:
    void AddParameter(IVParameter* param);

    // The unit's window, created by the derived unit; destroyed with the unit.
    std::unique_ptr<CWnd> m_pWnd;

private:
    CString m_name;
    std::vector<IVEngine*> m_engines;
    std::vector<CVView*> m_views;
    std::vector<IVParameter*> m_params;
    CVDisplay* m_display;
    int m_shown = 0;
};
