// The annotation layer of a view.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "api/render2d/VUIComponent.h"

class CVView;

class FENDRIX_EXPORT CVUIWholeAnnotateManager : public CVUIComponent {
public:
    explicit CVUIWholeAnnotateManager(CVView* view, int mode);
    ~CVUIWholeAnnotateManager() override;
    int PasteClipBoardAnnotate();
    int CreateAnnotate(unsigned int flags, POINT* point);

private:
    CVView* m_view = nullptr;
    int m_mode = 0;
};
