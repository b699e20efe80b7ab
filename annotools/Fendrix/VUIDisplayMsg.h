// The message mark of a view: when the view's function unit asks for it (31126), the cell is
// black with the library's message; drags and keys are swallowed while the view has no image.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "api/render2d/VUIComponent.h"

struct _DISPLAY_INFO;

class FENDRIX_EXPORT cvUIDisplayMsg : public CVUIComponent {
public:
    explicit cvUIDisplayMsg(int kind = 1);
    ~cvUIDisplayMsg() override;

    int Draw(CDC* dc) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int KeyDown(unsigned int key, unsigned int repeat, unsigned int flags) override;
    int Reset() override;

    int SetDibInfo(const _DISPLAY_INFO& info);
    int GetKind() const { return m_kind; }
    int GetErrorFlag() const { return m_error; }

private:
    // A cell without a picture takes the mouse, unless it shows a document whose own component
    // answers the clicks.
    int Swallowed();
    bool ShowsDocument();

    int m_error = 0;
    int m_kind = 1;
};
