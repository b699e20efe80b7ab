// The area that shows function units (the viewer shell's virtual monitors and window panes
// derive from it): counts the units that use it, remembers the names of the units it showed
// and owns one common view parameter per plug-in module.
#pragma once

#include "api/host/CorbantExport.h"
#include "base/CString.h"
#include "base/Module.h"
#include "base/Types.h"

#include <list>
#include <memory>
#include <unordered_map>

class CVISCommonParam;
class CWnd;

class CORBANT_EXPORT CVDisplay {
public:
    CVDisplay();
    CVDisplay(const CVDisplay&) = delete;
    CVDisplay& operator=(const CVDisplay&) = delete;
    // Frees the common parameters still held.
    virtual ~CVDisplay();

    // Deletes every common parameter; derived classes call it from their own Destroy.
    virtual int Destroy() = 0;
    // The slots a display offers its owner; the base answers "nothing done".
    virtual int Create(CWnd* parent) { (void)parent; return 1; }
    virtual void ShowPane(int show) { (void)show; }
    virtual void ShowToolbars(int show) { (void)show; }
    virtual int IsDataKept() { return 0; }
    virtual int SetValue(UINT id, void* first, void* second) { (void)id; (void)first; (void)second; return 0; }
    virtual int GetValue(UINT id, void* out, void* in) { (void)id; (void)out; (void)in; return 0; }

    // This display, counted once more.
    CVDisplay* GetDS();
    void ReleaseDS();
    int GetDSRefCount() const { return m_refCount; }

    // 0 when the name is registered already, else 1 (added at the front).
    int SetParamID(CString name);
    int IsParamID(CString name) const;
    void ResetParamID() { m_names.clear(); }

    // The display owns the parameter from the call on: when the module has one already, the
    // new one is deleted and 0 answered; 1 when stored.
    int AddDSParam(HINSTANCE module, CVISCommonParam* param);
    CVISCommonParam* GetDSParam(HINSTANCE module) const;
    // Every common parameter back to its defaults (for released data).
    void ResetDSParams();

    static void SetKeep3DJobSave(int flag);
    static int IsKeep3DJobSave();
    static void SetEnableDemoFolder3DFU(int flag);
    static int IsEnableDemoFolder3DFU();
    static void SetEnableBookMark3DFU(int flag);
    static int IsEnableBookMark3DFU();

private:
    int m_refCount = 0;
    std::list<CString> m_names;
    std::unordered_map<HINSTANCE, std::unique_ptr<CVISCommonParam>> m_params;
};
