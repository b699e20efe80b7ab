// The time-intensity-curve manager (viewer object 5030): the viewer's one store of the regions
// whose curves the graph shows, grouped by study, series, instance and curve key, and the owner
// of the graph window it pops up and tells of changes.
#pragma once

#include "api/annotation/TimeIntensityCurve.h"
#include "api/host/CorbantExport.h"
#include "base/CString.h"
#include "base/Types.h"
#include "api/framework/StandInJournal.h"

#include <memory>

class CVDlgTICGraph;
#include <mutex>
#include <vector>

// The curve manager's operations, in the order of its table (the destructor first).
class CORBANT_EXPORT IVTICManager {
public:
    virtual ~IVTICManager() = default;
    // An entry of an instance and region already held gives that entry the new corners and
    // outline; otherwise the manager takes the entry.
    virtual int AddTICInfo(std::unique_ptr<_TIME_INTENSITY_CURVE> entry, int flag) = 0;
    virtual void SetTICInfo(_TIME_INTENSITY_CURVE* entry) = 0;
    virtual int GetNumofTICwSameStudy(const CString& studyKey) = 0;
    // The entry of that instance and region when its series key or curve key is key; else null.
    virtual _TIME_INTENSITY_CURVE* GetTICInfo(int regionNumber, const CString& key, const CString& instanceKey) = 0;
    // The entries stay the manager's; the lists are the caller's.
    virtual std::vector<_TIME_INTENSITY_CURVE*> GetTICArrayforSeriesKey(const CString& seriesKey) = 0;
    // The entries of the current key: by curve key when its flag is 1, else by series key.
    virtual std::vector<_TIME_INTENSITY_CURVE*> GetTICArray() = 0;
    // The entry's position among those of the curve key (or, for an empty one, the series
    // key); 0 when it is not there.
    virtual int GetCurIndexforTICInfo(int regionNumber, const CString& ticKey, const CString& seriesKey,
                                      const CString& instanceKey) = 0;
    virtual void PopupUIGraph(void* view, void* secondView) = 0;
    virtual std::vector<_TIME_INTENSITY_CURVE*> GetTICArrayforTICKey(const CString& ticKey) = 0;
    // Closes the graph while curve mode is on.
    virtual void CloseUIGraph() = 0;
    virtual int IsTICMode() = 0;
    virtual void SetTICMode(int mode) = 0;
    virtual int DeleteTICInfoforStudyKey(const CString& studyKey) = 0;
    virtual int DeleteTICInfoforSeriesKey(const CString& seriesKey) = 0;
    virtual int DeleteTICInfoforInstKey(const CString& instanceKey, int regionNumber) = 0;
    virtual int DeleteTICInfoforKeyinImage(const CString& instanceKey) = 0;
    virtual int DeleteAllTICInfo() = 0;
    virtual void SetCurKeyInfo(const CString& key, int flag) = 0;
    virtual int GetCurKeyInfo(CString& key) = 0;
    // Indices 24 to 47 wrap once; others outside the table answer black.
    virtual COLORREF GetColormap(int index) = 0;
    virtual void SetSelectedIndex(int index) = 0;
    virtual int GetSelectedIndex() = 0;
    // The graph takes the current key's entries again after one was removed.
    virtual void ReDrawafterDeletion() = 0;
    // While the graph window exists and is shown, its cursor follows the point; else nothing.
    virtual void CalculateTICCursor(POINT point, void* rootView, void* view) = 0;
};

class CORBANT_EXPORT CVTICManager : public IVTICManager {
public:
    CVTICManager();
    ~CVTICManager() override;
    CVTICManager(const CVTICManager&) = delete;
    CVTICManager& operator=(const CVTICManager&) = delete;
    // The graph window, null until one was popped up.
    CVDlgTICGraph* GetGraph() const { return m_graph.get(); }

    int AddTICInfo(std::unique_ptr<_TIME_INTENSITY_CURVE> entry, int flag) override;
    void SetTICInfo(_TIME_INTENSITY_CURVE* entry) override;
    int GetNumofTICwSameStudy(const CString& studyKey) override;
    _TIME_INTENSITY_CURVE* GetTICInfo(int regionNumber, const CString& key, const CString& instanceKey) override;
    std::vector<_TIME_INTENSITY_CURVE*> GetTICArrayforSeriesKey(const CString& seriesKey) override;
    std::vector<_TIME_INTENSITY_CURVE*> GetTICArray() override;
    int GetCurIndexforTICInfo(int regionNumber, const CString& ticKey, const CString& seriesKey,
                              const CString& instanceKey) override;
    // A fresh graph window for the views, topmost and centred over the view's window.
    void PopupUIGraph(void* view, void* secondView) override;
    std::vector<_TIME_INTENSITY_CURVE*> GetTICArrayforTICKey(const CString& ticKey) override;
    void CloseUIGraph() override;
    int IsTICMode() override { return m_ticMode; }
    void SetTICMode(int mode) override { m_ticMode = mode; }
    int DeleteTICInfoforStudyKey(const CString& studyKey) override;
    int DeleteTICInfoforSeriesKey(const CString& seriesKey) override;
    int DeleteTICInfoforInstKey(const CString& instanceKey, int regionNumber) override;
    int DeleteTICInfoforKeyinImage(const CString& instanceKey) override;
    int DeleteAllTICInfo() override;
    void SetCurKeyInfo(const CString& key, int flag) override;
    int GetCurKeyInfo(CString& key) override;
    COLORREF GetColormap(int index) override;
    void SetSelectedIndex(int index) override { m_selectedIndex = index; }
    int GetSelectedIndex() override { return m_selectedIndex; }
    void ReDrawafterDeletion() override;
    void CalculateTICCursor(POINT point, void* rootView, void* view) override;

    // The viewer module's notice that a study is closed: its entries go.
    int RemoveStudy(CString studyKey);

private:
    template <typename Match>
    std::vector<_TIME_INTENSITY_CURVE*> Collect(Match match);
    template <typename Match>
    int RemoveWhere(Match match, bool firstOnly);

    // Whether the graph window is up with curve mode on: it is then told of changes.
    bool GraphShown() const;
    void DestroyGraph();

    std::vector<std::unique_ptr<_TIME_INTENSITY_CURVE>> m_entries;
    std::unique_ptr<CVDlgTICGraph> m_graph;
    std::recursive_mutex m_lock;
    int m_ticMode = 0;
    CString m_curKey;
    int m_curKeyFlag = 0;
    int m_selectedIndex = 0;
};
