// The thumbnail bar's export of a study's images: each image fetched from where the study came
// from (copied from the medium or downloaded from the server) under the first free name of the
// folder and written as DICOM, or turned into a JPEG, BMP or TIFF picture. Nothing of an image
// that failed stays behind, and no file that exists is written over.
#pragma once

#include "base/CString.h"
#include "base/Types.h"
#include "viewer/module/HalvexExport.h"

#include <vector>

class CVDataInstanceInfo;
class IVParameter;

class HALVEX_EXPORT CVThumbnailImageExport {
public:
    enum Format { kDicom = 0, kJpeg = 1, kBmp = 2, kAvi = 3, kTiff = 4 };
    enum Kind { kKindJpeg = 1, kKindBmp = 2, kKindAvi = 3, kKindTiff = 4 };
    static constexpr int kPictureFailed = 39;

    // One image to export and the thumbnail whose window it takes when it has none of its own
    // (-1: none).
    struct Image {
        CVDataInstanceInfo* instance = nullptr;
        int thumbnail = -1;
    };

    // windows: the bar's parameter set (null: no thumbnail windows).
    explicit CVThumbnailImageExport(IVParameter* windows = nullptr) : m_windows(windows) {}
    // The movies of multi-frame images: codec 0 (uncompressed) to 5, the encoder's bit rate and
    // the encoder (empty: the one beside the viewer library).
    void SetMovie(int codec, int bitRate, const CString& encoder = CString())
    {
        m_codec = codec;
        m_bitRate = bitRate;
        m_encoder = encoder;
    }

    // Source "SERVER" or "DICOMDIR"; 1 when the file was written.
    int ProcessConvertImage(const CString& source, const CString& folder, const CString& base, int format,
                            int quality, const Image& image);
    // Each image as "%s%d" of the prefix and its number; how many were written.
    int ExportImages(const std::vector<Image>& images, const CString& source, CString folder, const CString& prefix,
                     int format, int quality);
    // 0 on success, the parser's code when the file cannot be read, kPictureFailed when no
    // picture was made.
    static int ConvertImage(const CString& dicom, const CString& output, int kind, int quality);
    // Dots per inch in a JFIF header; 1 when changed or not JFIF-framed, 0 when the APP0 segment
    // is no JFIF one (or too short to be one).
    static int SetJfifDensity(std::vector<BYTE>& jpeg, int horizontal, int vertical);
    // The first free name of folder + base for that extension: base, base_0, base_1 and so on;
    // returned without the extension, empty when all are taken.
    static CString FreeName(const CString& path, const CString& extension);

private:
    static bool Fetch(const CString& source, CVDataInstanceInfo* instance, const CString& target);
    void StoreWindow(const CString& target, const Image& image);
    bool EditCopy(const CString& target, const Image& image, bool dicom) const;
    void ShownWindow(const Image& image, double& centre, double& width) const;

    bool WriteMovie(const CString& dicom, const CString& movie) const;
    static int FrameCountOf(const CString& dicom);

    IVParameter* m_windows;
    int m_codec = 0;
    int m_bitRate = 2000;
    CString m_encoder;
};
