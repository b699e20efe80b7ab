// The capture manager (global object 1006): the user's screen captures of this run as named
// capture sets in order, the current set, and the windows that show captures. Each capture is
// a secondary-capture file in a folder of this run's own inside the user's temporary folder.
#pragma once

#include "api/host/IXCaptureManager.h"
#include "base/CString.h"
#include "base/StringList.h"

#include <map>
#include <memory>
#include <vector>

class CXCaptureSet;

class CXCaptureManager : public IXCaptureManager {
public:
    CXCaptureManager();
    // The presentation captures with their files, then CleanUp.
    ~CXCaptureManager() override;
    CXCaptureManager(const CXCaptureManager&) = delete;
    CXCaptureManager& operator=(const CXCaptureManager&) = delete;

    // The capture folder, ending in a separator; empty (traced) when the temporary folder
    // cannot be had.
    CString& GetCaptureFolder(CString& folder);
    int FindWindowIndex(CWnd* window) const;
    void RedrawWindows() override;
    int UnregisterWindow(CWnd* window) override;
    int RegisterWindow(CWnd* window) override;
    void ClearWindows() { m_windows.clear(); }
    // The first set of that name; "Presentation" in any case is made (series 1000) when
    // missing; -1 otherwise.
    int FindSetIndex(const CString& name);
    // The set at the index made current; null for a bad index, which keeps the current one.
    IXCaptureSet* SelectSet(int index);
    IXCaptureSet* SelectSetByName(const CString& name) { return SelectSet(FindSetIndex(name)); }
    IXCaptureSet* GetSet(int index);
    // The first set of exactly that name; null when none.
    IXCaptureSet* FindSet(const CString& name);
    IXCaptureSet* GetCurrentSet() override { return GetSet(m_nCurrent); }
    // Every capture of the set with its file, then the set; 0 for a bad index.
    int RemoveSet(int index);
    int RemoveSetByName(const CString& name) { return RemoveSet(FindSetIndex(name)); }
    // A new set, appended; null for an empty name or one that exists.
    IXCaptureSet* CreateSet(const CString& name, int seriesNumber);
    // Every set but "Presentation" goes with its files; the count of presentation captures,
    // else 0 after the capture folder's DICOM files are deleted.
    int CleanUp();
    // Re-encodes the set's captures first to end (exclusive) as JPEG lossless in place; the
    // paths written go to the list. 0 without the set or the DICOM application.
    int ConvertCaptures(const CString& setName, int first, int end, CStringList& written);

    // What the viewer asks, answered by the operations above.
    bool IsAcceptableFunction(const CString&) override { return false; }
    // The start-up reset: captures of earlier runs go.
    virtual int ResetCaptureSets() { return CleanUp(); }
    // Every set with its captures and thumbnails, while the window system still runs: the
    // program's end, before the statics go.
    void ReleaseAll();
    // The study's set, made when missing, becomes current.
    int SelectCaptureSet(CString studyUID) override;
    // Notes the series number of the study's captures; the set is made now.
    void* AddCaptureSet(CString studyUID, int nextSeriesNumber) override;
    IXCaptureSet* GetCaptureSet(CString key) override;
    IXCaptureSet* GetCurrentCaptureSet() override { return GetCurrentSet(); }
    std::vector<CString> GetCaptureFiles(CString studyUID, int first, int last) override;
    IXCaptureSet* GetSet(CString name) override { return GetSet(FindSetIndex(name)); }
    int SetCurrentSet(CString name) override { return SelectSetByName(name) != nullptr ? 1 : 0; }
    int FindCaptureSet(CString name) override { return FindSetIndex(name); }
    int RemoveCaptureSet(CString name) override { return RemoveSetByName(name); }
    int RemoveAllCaptureSets() override { return CleanUp(); }

private:
    // The folder, made on first use.
    CString CaptureFolder();
    // The first set of exactly that name, or -1; makes nothing.
    int IndexOf(const CString& name) const;

    std::vector<std::unique_ptr<CXCaptureSet>> m_sets;
    int m_nCurrent = -1;
    std::vector<CWnd*> m_windows;
    std::map<CString, int> m_seriesNumbers;
    CString m_folder;
};
