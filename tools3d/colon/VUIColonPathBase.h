// What every colon path component carries besides its drawing: the path's id and kind, its
// links to other paths' ends, its selection group and whether the user deleted it.
#pragma once

#include "colon/ColonPathInfo.h"

#include "Gorvane/GorvaneExport.h"
#include "ui/Point.h"

class GORVANE_EXPORT CVUIColonPathBase {
public:
    CVUIColonPathBase() = default;
    CVUIColonPathBase(const CVUIColonPathBase&) = default;
    CVUIColonPathBase& operator=(const CVUIColonPathBase&) = default;
    virtual ~CVUIColonPathBase() = default;

    // Takes id, kind and links from the record; the group and the deleted flag stay.
    virtual void SetPathInfo(_COLON_PATH_INFO* info);
    // The path's first and last point in view pixels.
    virtual CPoint GetStartPoint() { return CPoint(0, 0); }
    virtual CPoint GetEndPoint() { return CPoint(0, 0); }
    // Cuts the path at a point (side 0 drops the points before it); 2 when cut.
    virtual int CutPath(int side, int pointIndex);

    int GetID() const { return m_id; }
    int GetKind() const { return m_kind; }
    int GetPathGroupID() const { return m_groupId; }
    void SetPathGroupID(int group) { m_groupId = group; }
    COLON_PATH_LINK_INFO GetPathLinkInfo() const { return m_links; }
    void SetPathLinkInfo(const COLON_PATH_LINK_INFO& links) { m_links = links; }
    int IsDeleted() const { return m_deleted; }
    void SetDeleted(int deleted) { m_deleted = deleted; }

protected:
    int m_id = 0;
    int m_kind = 0;
    COLON_PATH_LINK_INFO m_links;
    int m_groupId = 0;
    int m_deleted = 0;
};
