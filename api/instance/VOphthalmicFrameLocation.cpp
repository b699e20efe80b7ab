/*
 * Checks the orientation on its way in and prints the whole location as seven labelled lines.
 * PrintValue turns each value into a text of its own, then fills them all into one format. The
 * orientation serves there as an index into a table of names, which works because
 * SetImageOrientation lets only 1 to 3 replace the initial 0.
 */
#include "api/instance/VOphthalmicFrameLocation.h"

int CVOphthalmicFrameLocation::SetImageOrientation(int orientation)
{
    if (orientation < IMAGE_ORIENTATION_LINEAR || orientation > IMAGE_ORIENTATION_TRANSVERSE)
        return 0;
    m_orientation = static_cast<IMAGE_ORIENTATION>(orientation);
    return 1;
}

CString CVOphthalmicFrameLocation::PrintValue() const
{
    CString frames;
    for (int number : m_image.GetReferencedFrameNumbers())
        frames.AppendFormat(L"%d\\", number);
    CString segment;
    segment.Format(L"%d", m_image.GetReferencedSegmentNumber());
    CString coordinates;
    for (const POINT& point : m_coordinates)
        coordinates.AppendFormat(L"%f\\%f\\", static_cast<double>(point.y), static_cast<double>(point.x));
    CString depth;
    depth.Format(L"%f", static_cast<double>(m_fDepth));
    const wchar_t* orientations[] = {L"", L"LINEAR", L"NONLINEAR", L"TRANSVERSE"};
    // Kept in locals so that the pointers given to Format stay valid until it returns.
    const CString classUID = m_image.GetSOPInstanceReference().GetReferencedSOPClassUID();
    const CString instanceUID = m_image.GetSOPInstanceReference().GetReferenceSOPInstanceUID();
    CString text;
    text.Format(L"Ophthalmic Frame Location - Referenced SOP Class UID: %s\n"
                L"Ophthalmic Frame Location - Referenced SOP Instance UID: %s\n"
                L"Ophthalmic Frame Location - Referenced Frame number: %s\n"
                L"Ophthalmic Frame Location - Referenced  Segment Number: %s\n"
                L"Ophthalmic Frame Location - Referenced Coordinates: %s\n"
                L"Ophthalmic Frame Location - Depth of Transverse Image: %s\n"
                L"Ophthalmic Frame Location - Image Orientation: %s\n",
                classUID.GetString(), instanceUID.GetString(), frames.GetString(), segment.GetString(),
                coordinates.GetString(), depth.GetString(), orientations[m_orientation]);
    return text;
}
