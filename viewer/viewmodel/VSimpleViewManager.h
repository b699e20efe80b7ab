// The simple-view manager (viewer object 5020): the simple-view and image-fusion dialogs, each
// recreated at the cursor when shown; the preview containers are a stand-in until the
// view-model work lands.
#pragma once

#include "viewer/module/HalvexExport.h"
#include "api/framework/ObjectIds.h"
#include "api/framework/StandInJournal.h"
#include "api/host/IVSimpleViewManager.h"
#include "ui/WinDef.h"
#include "xml/XMLDOMNode.h"

#include <memory>

class CVDataStudyInfo;
class CVDlgImageFusionSimpleView;
class CVDlgSimpleView;
class CWnd;

class HALVEX_EXPORT CVSimpleViewManager : public IVSimpleViewManager {
public:
    CVSimpleViewManager();
    ~CVSimpleViewManager() override;
    CVSimpleViewManager(const CVSimpleViewManager&) = delete;
    CVSimpleViewManager& operator=(const CVSimpleViewManager&) = delete;

    int ShowSimpleView(CVDataStudyInfo* study, int seriesIndex, int imageIndex) override;
    CVDlgSimpleView* GetSimpleViewDlg() override { return m_simpleView.get(); }
    int IsSimpleViewVisible() override;
    int ShowFusionView(CVDataStudyInfo* study, int seriesIndex, CString key) override;
    int IsFusionViewShown() override;
    int SetFusionStudy(CVDataStudyInfo* study, int seriesIndex, CString key, int unused) override;
    int IsPointInFusionView(int x, int y) override;
    CVDlgImageFusionSimpleView* GetFusionViewDlg() const { return m_fusionView.get(); }

    int CreatePreviewContainer(HWND window)
    {
        NoteStandInCall("CVSimpleViewManager::CreatePreviewContainer");
        return 0;
    }
    void MovePreview(int preview, RECT rect) { NoteStandInCall("CVSimpleViewManager::MovePreview"); }
    void OnPreviewRequest(IXMLDOMNodePtr request) { NoteStandInCall("CVSimpleViewManager::OnPreviewRequest"); }
    // Closes both dialogs (the viewer module's close).
    void ClosePreviews();
    // The study the simple view shows; none closes it.
    void SetCurrentStudy(CVDataStudyInfo* study, int, int)
    {
        NoteStandInCall(study != nullptr ? "CVSimpleViewManager::SetCurrentStudy" : "CVSimpleViewManager::SetCurrentStudy -");
    }
    // Whether the simple-view dialog exists and is visible, and its window.
    int IsShown() { return IsSimpleViewVisible(); }
    CWnd* GetPreviewWnd() const;

private:
    // The running numbers of the dialogs, kept for the life of the process.
    int m_nextId = 0;
    int m_nextFusionId = 0;
    std::unique_ptr<CVDlgSimpleView> m_simpleView;
    std::unique_ptr<CVDlgImageFusionSimpleView> m_fusionView;
};
