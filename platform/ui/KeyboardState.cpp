#include "ui/User.h"

BOOL GetKeyboardState(BYTE* keys)
{
    if (keys == nullptr)
        return FALSE;
    for (int vk = 0; vk < 256; ++vk)
        keys[vk] = (GetKeyState(vk) & 0x8000) != 0 ? 0x80 : 0;
    return TRUE;
}
