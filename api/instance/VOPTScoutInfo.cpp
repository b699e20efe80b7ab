/*
 * Stores the image UID; a null argument leaves the old one.
 */
#include "api/instance/VOPTScoutInfo.h"

int CVOPTScoutInfo::SetSOPInstanceUID(LPCWSTR uid)
{
    if (uid == nullptr)
        return 0;
    m_strSOPInstanceUID = uid;
    return 1;
}
