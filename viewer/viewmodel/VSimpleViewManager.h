// The simple-view manager (viewer object 5020): the simple-view and image-fusion dialogs, each
// recreated at the cursor when shown, and the previews other programs embed in their windows.
#pragma once

#include "viewer/module/HalvexExport.h"
#include "api/host/ObjectIds.h"
#include "api/host/IVSimpleViewManager.h"
#include "ui/WinDef.h"
#include "xml/XMLDOMNode.h"

#include <memory>
#include <vector>

class CVDataStudyInfo;
class CVSimpleViewContainer;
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

    int UpdateSimpleView(CVDataStudyInfo* study, int seriesIndex, int imageIndex);
    void HideViews();
    // The names the scout navigator action uses: a new preview at the cursor for the study (2),
    // its window, and both previews hidden.
    int CreateSimpleView(CVDataStudyInfo* study, int seriesIndex, int imageIndex)
    {
        return ShowSimpleView(study, seriesIndex, imageIndex);
    }
    CWnd* GetSimpleViewWnd() const { return GetPreviewWnd(); }
    void HideSimpleViews() { HideViews(); }

    // A preview on a live window of this display (module message 1800): the preview id, the
    // window's earlier preview when it has one, -1 for a handle that names no window.
    int CreateContainer(HWND window);
    // Null when no live preview has that id.
    CVSimpleViewContainer* FindContainer(int index);
    int MoveContainer(int index, int left, int top, int right, int bottom);
    // Opens the image a worklist request names in the preview of its "//preview_id".
    int OpenPreview(IXMLDOMNodePtr request);
    void DeleteContainers();
    // The previews, then both dialogs (the viewer module's close).
    void CloseAll();
    int GetContainerCount() const { return static_cast<int>(m_containers.size()); }
    // Whether the simple-view dialog exists and is visible, and its window.
    int IsShown() { return IsSimpleViewVisible(); }
    CWnd* GetPreviewWnd() const;

private:
    // Frees the previews whose host window has gone.
    void DropOrphans();

    // The running numbers of previews and simple-view dialogs, and of fusion dialogs, kept for
    // the life of the process.
    int m_nextId = 0;
    std::vector<std::unique_ptr<CVSimpleViewContainer>> m_containers;
    int m_nextFusionId = 0;
    std::unique_ptr<CVDlgSimpleView> m_simpleView;
    std::unique_ptr<CVDlgImageFusionSimpleView> m_fusionView;
};
