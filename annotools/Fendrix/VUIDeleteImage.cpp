/*
 * Blackens the cell with a text when the deleted parameter of its image is set. Draw looks the
 * image up and reads that parameter anew on each call, so no state has to be kept in step.
 */
#include "Fendrix/VUIDeleteImage.h"

#include "Fendrix/ImageMarkPaint.h"
#include "Fendrix/ShutterTools.h"
#include "api/framework/IVParameter.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VParamIDGen.h"

CVUIDeleteImage::CVUIDeleteImage() : CVUIComponent(0) {}

CVUIDeleteImage::~CVUIDeleteImage() = default;

int CVUIDeleteImage::Draw(CDC* dc)
{
    IVParameter* param = fendrixshutter::RootParam(this);
    if (dc == nullptr || m_visible == 0 || param == nullptr || imagemark::RelatedUnit(this) == nullptr)
        return 0;
    const int cell = imagemark::CellImage(this, param, CString(L"2D"));
    int deleted = 0;
    // A failed read counts as not deleted, so the picture stays uncovered.
    if (param->GetParam(CVParamIDGen::GenID(CString(L"2D"), 0, corbant::kImage2DDeleted, cell), &deleted, nullptr) <= 0)
        deleted = 0;
    if (deleted == 0)
        return 2;
    imagemark::PaintBlackCell(dc, fendrixshutter::ParentRect(this), CString(L"Deleted Image"));
    return 0;
}
