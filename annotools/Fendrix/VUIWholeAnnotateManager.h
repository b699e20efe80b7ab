// The annotation layer of a view: the 2D-tools manager and, for views of volume data, the
// 3D-tools manager as its two children, and the moving of multi-selected annotations together.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "api/render2d/VUIComponent.h"

class CVUIAnnotateManager;
class CVView;

class FENDRIX_EXPORT CVUIWholeAnnotateManager : public CVUIComponent {
public:
    CVUIWholeAnnotateManager(CVView* view, int with3D);
    ~CVUIWholeAnnotateManager() override;
    CVUIWholeAnnotateManager(const CVUIWholeAnnotateManager&) = delete;
    CVUIWholeAnnotateManager& operator=(const CVUIWholeAnnotateManager&) = delete;

    int PasteClipBoardAnnotate();
    // Only a left press without the right button creates.
    int CreateAnnotate(unsigned int flags, POINT* point);

    int HitTest(POINT* point) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int KeyDown(unsigned int key, unsigned int repeat, unsigned int flags) override;
    int Select(POINT* point) override;
    int IsSelected() override;
    int SetPosition(RECT* rect) override;

    CVUIAnnotateManager* Get2DManager() const { return m_manager2D; }
    CVUIAnnotateManager* Get3DManager() const { return m_manager3D; }

private:
    int DoOperate(POINT* point);
    // Parameter 1 of the view's state group (-1 when it answers nothing); 0 without the group.
    int GetToolAttribute();

    CVView* m_view = nullptr;
    CVUIAnnotateManager* m_manager2D = nullptr;
    CVUIAnnotateManager* m_manager3D = nullptr;
    int m_groupMode = 0;
    int m_lastGroupHit = 0;
    int m_lastX = 0;
    int m_lastY = 0;
};
