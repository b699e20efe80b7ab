// The simple-view manager (viewer object 5020): preview containers; a stand-in until the
// view-model work lands.
#pragma once

#include "api/framework/ObjectIds.h"
#include "ui/WinDef.h"
#include "api/framework/StandInJournal.h"
#include "xml/XMLDOMNode.h"

class CVDataStudyInfo;
class CWnd;

class CVSimpleViewManager {
public:
    int CreatePreviewContainer(HWND window)
    {
        NoteStandInCall("CVSimpleViewManager::CreatePreviewContainer");
        return 0;
    }
    void MovePreview(int preview, RECT rect) { NoteStandInCall("CVSimpleViewManager::MovePreview"); }
    void OnPreviewRequest(IXMLDOMNodePtr request) { NoteStandInCall("CVSimpleViewManager::OnPreviewRequest"); }
    void ClosePreviews() { NoteStandInCall("CVSimpleViewManager::ClosePreviews"); }
    // The study the simple view shows; none closes it.
    void SetCurrentStudy(CVDataStudyInfo* study, int, int)
    {
        NoteStandInCall(study != nullptr ? "CVSimpleViewManager::SetCurrentStudy" : "CVSimpleViewManager::SetCurrentStudy -");
    }
    // Whether the preview window exists and is visible, and that window; no preview yet.
    int IsShown() const { return m_pPreviewWnd != nullptr ? 1 : 0; }
    CWnd* GetPreviewWnd() const { return m_pPreviewWnd; }

private:
    CWnd* m_pPreviewWnd = nullptr;
};
