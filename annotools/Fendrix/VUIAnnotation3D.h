// A text note of 3D views (record kind 2): the 2D note's box, leader line and arrowhead,
// anchored at a point of the volume's rendered surface and kept in the 3D list that every view
// of the volume shares. A view shows it only where the point is visible; storing it can move
// the three reslices through the point.
#pragma once

#include "Fendrix/VUIAnnotation2D.h"

class FENDRIX_EXPORT CVUIAnnotation3D : public CVUIAnnotation2D {
public:
    CVUIAnnotation3D(CVUIAnnotateManager* manager, int id);

    int SetAnnotateInfo(ANNOTATE_INFO* info, int fromOtherView) override;
    CVUIAnnotate* CopyThis(int id) override;
    int ChangeStatusWithValue(int status) override;
    int UpdateImgData(int force) override;
    int UpdateVolData() override;

    int Draw(CDC* dc) override;
    int HitTest(POINT* point) override;
    int Update(CVSubject* subject, std::uint64_t packedId) override;
    // Whether the view shows the anchor.
    int IsVisibleHere();

protected:
    int SetParamAnnotate(int flag) override;
    void AnchorMoved() override;
    CVPoint3D<double> StoredPointOf(const CVPoint3D<double>& drawn) override;
    void PlaceNewBox(POINT release, const CString& text) override;
    ANNOTATE_INFO* MakeInfo(int status) override;

private:
    // The reslices through the stored anchor, when the view's option 10108 asks for it.
    void ShowInPlanes(int index);
    int FollowPlanesOption();
    CSize OneLineExtent(const CString& text);
    void DrawNote(CDC* dc);
};
