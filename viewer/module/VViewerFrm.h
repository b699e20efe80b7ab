// The viewer frame of one physical monitor, as far as the layout manager uses it: the studies
// it shows, its thumbnail bar and toolbox containers, its toolbar mode and panels.
#pragma once

#include "base/CString.h"
#include "ui/Wnd.h"
#include "viewer/module/HalvexExport.h"

#include <vector>

class CVThumbnailContainer;
class CVToolboxContainer;

class HALVEX_EXPORT CVViewerFrm : public CWnd {
public:
    CVViewerFrm() = default;
    ~CVViewerFrm() override = default;

    // The key under which the monitor's study is known, and the key of the study last put on it.
    CString GetMonitorStudyKey() const { return m_strMonitorStudyKey; }
    void SetMonitorStudyKey(CString key) { m_strMonitorStudyKey = key; }
    CString GetCurrentStudyKey() const { return m_strCurrentStudyKey; }
    void SetCurrentStudyKey(CString key) { m_strCurrentStudyKey = key; }
    CString GetModality() const { return m_strModality; }
    void SetModality(CString modality) { m_strModality = modality; }

    // Null while the frame has none.
    virtual CVThumbnailContainer* GetThumbnailContainer() { return nullptr; }
    virtual int GetToolboxCount() { return 0; }
    virtual CVToolboxContainer* GetToolboxContainer(int /*index*/) { return nullptr; }
    virtual void SetToolboxCount(int /*count*/) {}

    // The rectangle of the monitor area the frame keeps for its virtual monitors.
    virtual CRect GetMonitorAreaRect() { return CRect(0, 0, 0, 0); }
    virtual void GetEnhancedToolbarState() {}
    virtual void UncheckToolbarButton() {}
    virtual void SetToolbarToggleCheck(int /*checked*/) {}
    virtual void SetToolbarMode(int mode) { m_nToolbarMode = mode; }
    int GetToolbarMode() const { return m_nToolbarMode; }
    virtual void CheckAutoHide() {}
    // 0 the tool panel, 1 the thumbnail panel.
    virtual void TogglePanel(int /*which*/) {}
    virtual void ToggleFullScreen() {}
    virtual void ShowThumbnailWindow(int /*show*/) {}
    virtual void RecalcLayout(int /*flags*/, int /*first*/, int /*second*/) {}
    virtual void NotifyViewerClosing() {}
    virtual int IsCinePlaying() { return 0; }
    virtual void StopMonitorCine() {}
    virtual void SetCineDirection(int /*direction*/) {}
    // The study key its patient tabs answer for the pair; empty without patient tabs.
    virtual CString GetOriginalStudyKey(CString /*studyKey*/, CString /*patientID*/) { return CString(); }

private:
    CString m_strMonitorStudyKey;
    CString m_strCurrentStudyKey;
    CString m_strModality;
    int m_nToolbarMode = 0;
};
