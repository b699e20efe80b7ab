// The container of one simple-view window: an image the caller holds, or one named by a
// worklist request, which the container then holds with its series and study.
#pragma once

#include "viewer/module/HalvexExport.h"
#include "viewer/viewmodel/VSimpleViewContainerCore.h"
#include "xml/XMLDOMNode.h"

class CVDataSeriesInfo;
class CVDataStudyInfo;
class CVSimpleView;

class HALVEX_EXPORT CVSimpleViewContainer : public CVSimpleViewContainerCore {
public:
    CVSimpleViewContainer(CWnd* parent, int index);
    ~CVSimpleViewContainer() override;

    int ProcessCommand(UINT command, void* data, void* extra);
    int MoveWindow(int left, int top, int right, int bottom);
    // The caller keeps the instance.
    int OpenImage(CVDataInstanceInfo* instance, int fit);
    // 2 after the request was taken (an image, a blank view or the error state), 0 when the
    // request names an object the view cannot show or the instance already shown.
    int OpenFromRequest(IXMLDOMNodePtr request);

    CVSimpleView* GetView() const;
    CVDataInstanceInfo* GetInstance() const { return m_instance.get(); }
    // Where the container may open files from: the medium and the site's storage volumes.
    static bool IsAllowedLocation(CVDataInstanceInfo& instance);

protected:
    void Fit(int percent) override;
    CVDataInstanceInfo* OrderInstance() override { return m_instance.get(); }

private:
    void DropHeld();
    int BlankView();
    int ReadConfidential(IXMLDOMNodePtr request);
    int BuildInstance(IXMLDOMNodePtr request, int kind);

    std::unique_ptr<CVDataSeriesInfo> m_series;
    std::unique_ptr<CVDataInstanceInfo> m_instance;
    std::unique_ptr<CVDataStudyInfo> m_study;
};
