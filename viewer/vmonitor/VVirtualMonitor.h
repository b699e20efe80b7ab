// A virtual monitor (one image set) as far as the layout manager drives it: its position
// number, the monitors it lies on, its panes, function units, keys and command handler. The
// bodies answer "nothing there" until the virtual monitors are built.
#pragma once

#include "base/CString.h"
#include "base/Module.h"
#include "base/Types.h"
#include "viewer/module/HalvexExport.h"
#include "viewer/vmonitor/VVirtualMonitorInfo.h"

#include <vector>

class CStringList;
class CVDataUnit;
class CVFunctionUnit;
class CVISCommonParam;
class CVViewerFrm;
class CVWindowPane;

class HALVEX_EXPORT CVVirtualMonitor {
public:
    explicit CVVirtualMonitor(int position) : m_nPosition(position) {}
    virtual ~CVVirtualMonitor() = default;
    CVVirtualMonitor(const CVVirtualMonitor&) = delete;
    CVVirtualMonitor& operator=(const CVVirtualMonitor&) = delete;

    int GetMonitorWnd() const { return m_nPosition; }
    virtual void SetMonitorWnd(int position) { m_nPosition = position; }
    CVVirtualMonitorInfo& GetInfo() { return m_info; }
    const CVVirtualMonitorInfo& GetInfo() const { return m_info; }
    // The monitor index of its first entry.
    int GetFirstMonitor() const { return m_info.GetPaneID(0); }

    virtual int Create(CVViewerFrm* /*frame*/) { return 1; }
    virtual void Destroy() {}
    // The command handler of the layout commands passed on to it.
    virtual int SetValue(UINT /*id*/, void* /*first*/, void* /*second*/) { return 0; }
    // Its value query: 2 when it answered.
    virtual int GetValue(UINT /*id*/, void* /*first*/, void* /*second*/) { return 0; }

    virtual void GetImageSetKeys(CString& study, CString& series, CString& first, CString& second)
    {
        study = m_keys[0];
        series = m_keys[1];
        first = m_keys[2];
        second = m_keys[3];
    }
    virtual void SetImageSetKeys(CString study, CString series, CString first, CString second)
    {
        m_keys[0] = study;
        m_keys[1] = series;
        m_keys[2] = first;
        m_keys[3] = second;
    }
    virtual void SetLoadingStatus(int status) { m_nLoadingStatus = status; }
    int GetLoadingStatus() const { return m_nLoadingStatus; }
    virtual int IsLoadingFinished() { return 1; }
    virtual int SetDataByStudyKey(CString /*study*/, CString /*series*/, CString /*first*/, CString /*second*/, int,
                                  int)
    {
        return 0;
    }
    // Shows the data reusing its layout presentation state; a series key equal to the study
    // UID shows the study's combined series.
    virtual int SetDataFromLayoutPS(CString study, CString series, CString first, CString sequence, int)
    {
        SetImageSetKeys(study, series, first, sequence);
        return 1;
    }
    virtual void SetImageDataToFU(int /*imageIndex*/) {}
    virtual int SetCombinedData(CString /*fuName*/, CString /*modality*/, int, int /*span*/) { return 0; }
    virtual void ReleaseData() {}
    virtual void DeleteData() {}
    // 2 when its kept data changed and must be reopened.
    virtual int ChangeData() { return 0; }
    virtual CStringList* GetKeptKeys() { return nullptr; }
    virtual CVDataUnit* GetDataUnit() { return nullptr; }
    // 0 rebuilt, 1 same series, 2 kept for the listed keys.
    virtual int IsDataKept() { return 0; }
    virtual int IsDimensionMode() { return 0; }
    virtual int HasLayoutEntry() { return 1; }
    // The image index at which the next load starts, as its two values.
    virtual void GetFirstImageIndex(int& first, int& second)
    {
        first = 0;
        second = 0;
    }
    virtual void SaveFUPS(CString /*keyPrefix*/) {}
    // Its stored synchronisation setting of that type; 0 when it has none.
    virtual int GetSyncInfo(int /*type*/, double* /*value*/, int* /*values*/) { return 0; }
    virtual void SetSyncInfo(int /*type*/, int /*mode*/, double /*first*/, double /*second*/) {}
    // Its image-set common parameter as a display source for that module.
    virtual CVISCommonParam* GetDSParam(HINSTANCE /*module*/) { return nullptr; }
    virtual int LoadPS(CString /*studyKey*/, CStringList* /*keys*/, int /*flag*/) { return 0; }

    virtual void RebuildPanes() {}
    virtual void SetPanesBusy(int /*busy*/) {}
    virtual void RecalcLayout(int /*flag*/) {}
    virtual void MovePanes(const RECT* /*rect*/) {}
    virtual void RedrawPanes() {}
    virtual int GetPaneCount() { return 0; }
    virtual CVWindowPane* GetPane(int /*index*/) { return nullptr; }
    virtual CVWindowPane* FindPaneOf(int /*paneID*/) { return nullptr; }
    virtual int HitTest(int /*x*/, int /*y*/, int /*monitor*/) { return 0; }

    virtual void SetCurrentTool(int, int, int) {}
    virtual void SetActiveLook(int /*active*/) {}
    virtual void RedrawToolbars() {}
    // The text of its toolbar at that index.
    virtual CString GetToolbarName(int /*index*/) { return CString(); }
    virtual void UpdateToolbars() {}

    virtual CVFunctionUnit* FindFUByName(CString /*name*/) { return nullptr; }
    virtual CVFunctionUnit* FindFUByEntity(void* /*entity*/) { return nullptr; }
    virtual void StartAllFU(int /*which*/) {}
    virtual void StopAllFU(int /*which*/) {}
    virtual void StartShownFU() {}
    // Every unit resets its parameters for a change of protocol or layout.
    virtual void ResetParamForChangingHP() {}
    virtual void StopShownFU() {}

private:
    int m_nPosition;
    CVVirtualMonitorInfo m_info;
    CString m_keys[4];
    int m_nLoadingStatus = 0;

public:
    // Data from the study list: with the cell layout of its 2D unit, or keeping the layout
    // presentation of the shown data; 1 when it took the keys.
    virtual int SetDataWithCellLayoutEx(CString study, CString series, CString first, CString second)
    {
        SetImageSetKeys(study, series, first, second);
        return 1;
    }
    virtual int SetDataWithLayoutPS(CString study, CString series, CString first, CString second)
    {
        SetImageSetKeys(study, series, first, second);
        return 1;
    }
    // What the layout manager's split, maximise, mammography and default-layout steps ask.
    virtual void DeleteLayoutPS() {}
    // One image of the study's frames sorted by the dimension (its enhanced cell).
    virtual int SetDataByDimension(CString study, CString dimension, CString firstKey, CString secondKey,
                                   int image)
    {
        (void)dimension; (void)firstKey; (void)secondKey; (void)image;
        SetImageSetKeys(study, CString(), CString(), CString());
        return 1;
    }
    virtual void ShowToolbars(int /*show*/) {}
    virtual void EnableToolbars(int /*enable*/) {}
    virtual CVWindowPane* FindPaneByFUName(CString /*name*/) { return nullptr; }
};
