// The segmentation layer of a 2D or MPR view. It registers with the segmentation operation
// manager for its lifetime, so that the manager can route undo and the volume commands to the
// view that shows the current data unit.
#pragma once

#include "api/framework/CorbantExport.h"
#include "api/render2d/VUIComponent.h"

class CVView;

class CORBANT_EXPORT CVUIBasicSegmentManager : public CVUIComponent {
public:
    explicit CVUIBasicSegmentManager(CVView* view);
    ~CVUIBasicSegmentManager() override;
    CVUIBasicSegmentManager(const CVUIBasicSegmentManager&) = delete;
    CVUIBasicSegmentManager& operator=(const CVUIBasicSegmentManager&) = delete;

    CVView* GetView() const { return m_view; }
    // Exchanges the view's last step with its state before; 2 done, 0 nothing recorded.
    virtual int Undo() { return 0; }
    // A segmentation command (101-105, 7, 8) with its attribute; 0 when nothing ran.
    virtual int CallSegmentModule(int command, int attribute)
    {
        (void)command;
        (void)attribute;
        return 0;
    }

private:
    CVView* m_view;
};
