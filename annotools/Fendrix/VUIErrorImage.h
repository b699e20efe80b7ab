// The mark over an image that could not be opened or loaded: the cell black with the loader's
// message, and the cell's mouse drags and keys swallowed while it is failed.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "api/render2d/VUIComponent.h"

struct _DISPLAY_INFO;

class FENDRIX_EXPORT CVUIErrorImage : public CVUIComponent {
public:
    // mode 1: the data unit's message over the component's own width; mode 0: the message of
    // the cell's frame over the cell's width.
    explicit CVUIErrorImage(int mode = 1);
    ~CVUIErrorImage() override;

    int Draw(CDC* dc) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int KeyDown(unsigned int key, unsigned int repeat, unsigned int flags) override;
    int Reset() override;

    int SetDibInfo(const _DISPLAY_INFO& info);
    int GetErrorFlag() const { return m_error; }
    int HasImage() const { return m_error == 0 ? 1 : 0; }

private:
    int Swallowed() const { return m_visible != 0 && m_error != 0 ? 3 : 0; }

    int m_error = 0;
    int m_mode = 1;
};
