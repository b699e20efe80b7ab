// The display shutters a frame's DICOM header declares, kept with the instance record so
// that every view of the image masks the same area.
#include "api/framework/VParam2D.h"

#include "Ambrel/DcmObject.h"
#include "api/instance/VDataInstanceInfo.h"

namespace vparam2dshutter {

constexpr unsigned long kShutterShape = 0x00181600;
constexpr unsigned long kLeftVerticalEdge = 0x00181602;
constexpr unsigned long kRightVerticalEdge = 0x00181604;
constexpr unsigned long kUpperHorizontalEdge = 0x00181606;
constexpr unsigned long kLowerHorizontalEdge = 0x00181608;
constexpr unsigned long kCenterOfCircularShutter = 0x00181610;
constexpr unsigned long kRadiusOfCircularShutter = 0x00181612;

bool ReadInt(CDcmObject* header, unsigned long tag, int& value)
{
    return header->GetValue(tag, &value) == DCM_SUCCESS;
}

} // namespace vparam2dshutter

// Adds one rectangular shutter and answers 1, or answers 0 and adds nothing when the edges do not
// enclose an area.
int CVParam2D::FillRectDCMShutterInfo(CDcmObject* header, CVDataInstanceInfo* instance)
{
    using namespace vparam2dshutter;
    if (header == nullptr || instance == nullptr)
        return 0;
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    ReadInt(header, kLeftVerticalEdge, left);
    ReadInt(header, kRightVerticalEdge, right);
    ReadInt(header, kUpperHorizontalEdge, top);
    // Width and height must both be positive: left 10 with right 500 passes, left 500 with right
    // 500 is refused.
    if (!ReadInt(header, kLowerHorizontalEdge, bottom) || right <= left || bottom <= top)
        return 0;
    auto shutter = std::make_unique<_DICOM_SHUTTER>();
    // Shape 1 marks a rectangle; the circular form below uses 0.
    shutter->shape = 1;
    shutter->left = left;
    shutter->top = top;
    shutter->right = right;
    shutter->bottom = bottom;
    instance->AddDICOMShutter(std::move(shutter));
    return 1;
}

int CVParam2D::FillCircDCMShutterInfo(CDcmObject* header, CVDataInstanceInfo* instance)
{
    using namespace vparam2dshutter;
    if (header == nullptr || instance == nullptr)
        return 0;
    int row = 0;
    int column = 0;
    int radius = 0;
    // The centre is stored as row, then column, so the first value is the row and GetNextValue
    // must follow GetValue to reach the column.
    if (header->GetValue(kCenterOfCircularShutter, &row) == DCM_SUCCESS)
        header->GetNextValue(kCenterOfCircularShutter, &column);
    // Without a positive radius there is no circle to mask, and the instance stays as it was.
    if (!ReadInt(header, kRadiusOfCircularShutter, radius) || radius <= 0)
        return 0;
    auto shutter = std::make_unique<_DICOM_SHUTTER>();
    shutter->shape = 0;
    shutter->left = column + radius;
    shutter->top = row + radius;
    shutter->right = column - radius;
    shutter->bottom = row - radius;
    instance->AddDICOMShutter(std::move(shutter));
    return 1;
}

// Works once per instance: a non-zero init flag returns at once, since a second pass would add the
// same shutters again.
void CVParam2D::ReadDCMShutters(CDcmObject* header, CVDataInstanceInfo* instance)
{
    if (header == nullptr || instance == nullptr || instance->GetShutterInit() != 0)
        return;
    // The first two values of Shutter Shape, whether the toolkit hands them one at a time or
    // as one text with its separators.
    CString first;
    CString second;
    if (header->GetValue(vparam2dshutter::kShutterShape, first) == DCM_SUCCESS)
        header->GetNextValue(vparam2dshutter::kShutterShape, second);
    // When the whole text arrives in one piece it is split here: "RECTANGULAR\CIRCULAR\POLYGONAL"
    // gives first "RECTANGULAR" and second "CIRCULAR", the third value being cut off.
    const int separator = first.Find(L'\\');
    if (separator >= 0) {
        second = first.Mid(separator + 1);
        first = first.Left(separator);
        if (second.Find(L'\\') >= 0)
            second = second.Left(second.Find(L'\\'));
    }
    // DICOM pads text to an even length, so the eleven letters of RECTANGULAR can arrive with a
    // trailing space that would defeat the exact comparison below.
    first.Trim();
    second.Trim();
    const CString shapes[2] = {first, second};
    // A header may declare both shapes, and then both are added; other shape names are passed
    // over.
    for (const CString& shape : shapes) {
        if (shape == L"RECTANGULAR")
            FillRectDCMShutterInfo(header, instance);
        else if (shape == L"CIRCULAR")
            FillCircDCMShutterInfo(header, instance);
    }
    // Set even when no shutter was found, so that a header without one is not parsed again for
    // every view.
    instance->SetShutterInit(1);
}
