/*
 * Copies id, kind and links from a record; cutting is refused here by default.
 */
#include "colon/VUIColonPathBase.h"

void CVUIColonPathBase::SetPathInfo(_COLON_PATH_INFO* info)
{
    if (info == nullptr)
        return;
    m_id = info->pathId;
    m_kind = info->kind;
    m_links = info->links;
}

int CVUIColonPathBase::CutPath(int /*side*/, int /*pointIndex*/)
{
    return 0;
}
