/*
 * Setters that store the text and return 1, or on null return 0 and keep the earlier UID.
 */
#include "api/instance/VSOPInstanceReference.h"

int CVSOPInstanceReference::SetReferencedSOPClassUID(LPCWSTR uid)
{
    if (uid == nullptr)
        return 0;
    m_strSOPClassUID = uid;
    return 1;
}

int CVSOPInstanceReference::SetReferencedSOPInstanceUID(LPCWSTR uid)
{
    if (uid == nullptr)
        return 0;
    m_strSOPInstanceUID = uid;
    return 1;
}
