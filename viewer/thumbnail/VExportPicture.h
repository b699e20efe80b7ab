// Pictures made of DICOM images for export, shared by the capture list and the thumbnail bar:
// one frame rendered by the parser, written as a JPEG's bytes, a bottom-up BMP file or a 24-bit
// TIFF, and the export's report to the study list.
#pragma once

#include "base/CString.h"
#include "base/Types.h"
#include "ui/Size.h"
#include "viewer/module/HalvexExport.h"

#include <cstddef>
#include <memory>
#include <vector>

class CVDataStudyInfo;
class CxDcmParser;

class HALVEX_EXPORT CVExportPicture {
public:
    // One frame as the parser renders it, freed with the picture.
    struct Picture {
        std::unique_ptr<BYTE[]> bits;
        DWORD length = 0;
        std::unique_ptr<BYTE[]> header;
        DWORD headerLength = 0;
    };
    enum class Kind { Jpeg, Pixels };

    // Frame `frame` (-1: the middle one) rendered at size; false when nothing came of it.
    static bool Make(CxDcmParser& parser, CSize size, Kind kind, int quality, int frame, Picture& picture);
    // The BMP file of rendered pixels: file header, info header, rows from the last, pixels in
    // blue, green, red order.
    static std::vector<BYTE> BmpFile(const Picture& picture, CSize size);
    // Saves rendered pixels as a 24-bit TIFF under the first free name of target.
    static bool SaveTiff(const Picture& picture, CSize size, const CString& target);
    // Writes bytes under the first free name of target; the name written, empty on failure
    // (nothing is left behind then).
    static CString WriteFresh(const CString& target, const void* data, std::size_t length);
    // Tells the study list how an export of a study that came from the server ended (module
    // message 1732); 0 for a study of the medium.
    static int ReportExport(CVDataStudyInfo* study, bool dicom, int success);
};
