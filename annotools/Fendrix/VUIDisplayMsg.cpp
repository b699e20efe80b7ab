#include "Fendrix/VUIDisplayMsg.h"
#include "api/render2d/VView.h"

cvUIDisplayMsg::cvUIDisplayMsg(int kind) : CVUIComponent(0), m_kind(kind) {}

cvUIDisplayMsg::~cvUIDisplayMsg() = default;

int cvUIDisplayMsg::SetDibInfo(const _DISPLAY_INFO& info)
{
    m_hasImage = info.dib != nullptr ? 1 : 0;
    return 2;
}
