// The message overlay of a view: short texts over the image.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "api/render2d/VUIComponent.h"

struct _DISPLAY_INFO;

class FENDRIX_EXPORT cvUIDisplayMsg : public CVUIComponent {
public:
    explicit cvUIDisplayMsg(int kind);
    ~cvUIDisplayMsg() override;
    int SetDibInfo(const _DISPLAY_INFO& info);
    int GetKind() const { return m_kind; }

private:
    int m_kind = 0;
    int m_hasImage = 0;
};
