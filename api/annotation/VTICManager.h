// The time-intensity-curve manager (viewer object 5030): the viewer's one store of the regions
// whose curves the graph shows, grouped by study, series, instance and curve key. The graph
// window comes with the imaging dialogs; until one is attached the graph operations do nothing.
#pragma once

#include "api/annotation/TimeIntensityCurve.h"
#include "api/framework/CorbantExport.h"
#include "base/CString.h"
#include "base/Types.h"
#include "api/framework/StandInJournal.h"

#include <memory>
#include <mutex>
#include <vector>

class CORBANT_EXPORT CVTICManager {
public:
    CVTICManager();
    ~CVTICManager();
    CVTICManager(const CVTICManager&) = delete;
    CVTICManager& operator=(const CVTICManager&) = delete;

    // An entry of an instance and region already held gives that entry the new corners and
    // outline; otherwise the manager takes the entry.
    int AddTICInfo(std::unique_ptr<_TIME_INTENSITY_CURVE> entry, int flag);
    int GetNumofTICwSameStudy(const CString& studyKey);
    // The entry of that instance and region when its series key or curve key is key; else null.
    _TIME_INTENSITY_CURVE* GetTICInfo(int regionNumber, const CString& key, const CString& instanceKey);
    // The entries stay the manager's; the lists are the caller's.
    std::vector<_TIME_INTENSITY_CURVE*> GetTICArrayforSeriesKey(const CString& seriesKey);
    std::vector<_TIME_INTENSITY_CURVE*> GetTICArrayforTICKey(const CString& ticKey);
    // The entries of the current key: by curve key when its flag is 1, else by series key.
    std::vector<_TIME_INTENSITY_CURVE*> GetTICArray();
    // The entry's position among those of the curve key (or, for an empty one, the series
    // key); 0 when it is not there.
    int GetCurIndexforTICInfo(int regionNumber, const CString& ticKey, const CString& seriesKey,
                              const CString& instanceKey);

    int DeleteTICInfoforStudyKey(const CString& studyKey);
    int DeleteTICInfoforSeriesKey(const CString& seriesKey);
    int DeleteTICInfoforInstKey(const CString& instanceKey, int regionNumber);
    int DeleteTICInfoforKeyinImage(const CString& instanceKey);
    int DeleteAllTICInfo();

    // While the graph window exists and is shown, its cursor follows the point; else nothing.
    void CalculateTICCursor(POINT point, void* rootView, void* view);
    // Closes the graph while curve mode is on.
    void CloseUIGraph();
    int IsTICMode() const { return m_ticMode; }
    void SetTICMode(int mode) { m_ticMode = mode; }
    void SetCurKeyInfo(const CString& key, int flag);
    int GetCurKeyInfo(CString& key);
    // Indices 24 to 47 wrap once; others outside the table answer black.
    static COLORREF GetColormap(int index);
    void SetSelectedIndex(int index) { m_selectedIndex = index; }
    int GetSelectedIndex() const { return m_selectedIndex; }

    // The viewer module's notice that a study is closed.
    int RemoveStudy(CString studyKey)
    {
        NoteStandInCall("CVTICManager::RemoveStudy");
        DeleteTICInfoforStudyKey(studyKey);
        return 1;
    }

private:
    template <typename Match>
    std::vector<_TIME_INTENSITY_CURVE*> Collect(Match match);
    template <typename Match>
    int RemoveWhere(Match match, bool firstOnly);

    std::vector<std::unique_ptr<_TIME_INTENSITY_CURVE>> m_entries;
    std::recursive_mutex m_lock;
    int m_ticMode = 0;
    CString m_curKey;
    int m_curKeyFlag = 0;
    int m_selectedIndex = 0;
};
