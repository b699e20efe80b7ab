// A capture set of the shell's capture manager as far as the viewer's image captures use it:
// each image a secondary-capture file of the program's own in the capture folder.
#pragma once

#include "api/host/IXCaptureManager.h"
#include "base/CString.h"

#include <vector>

class CXCaptureSet : public IXCaptureSet {
public:
    CXCaptureSet(CString name, CString folder, int seriesNumber)
        : m_name(std::move(name)), m_folder(std::move(folder)), m_seriesNumber(seriesNumber)
    {
    }
    ~CXCaptureSet() override;
    CXCaptureSet(const CXCaptureSet&) = delete;
    CXCaptureSet& operator=(const CXCaptureSet&) = delete;

    CString GetName() override { return m_name; }
    int AddImage(CString, CDcmObject*, const _CAPTURE_IMAGE_HEADER&, const unsigned char*) override { return 0; }
    int AddCapturedImage(CString label, CDcmObject* header, void* settings, _FRAME_INFO* record, unsigned char* pixels,
                         int shown, int unused, int totalFrames, int frameIndex, int cineRate, int applyLut) override;
    int AddCapturedDicom(CString label, CDcmObject* object, void* settings, _FRAME_INFO* record, int unused, int shown,
                         int unused2, int totalFrames, int frameIndex, int cineRate) override;
    CString GetImageFilePath(int index) override;
    int GetImageCount() override { return static_cast<int>(m_images.size()); }
    int RemoveImage(int index) override;
    int SetImageValues(int index, void* first, int second) override;

private:
    struct Image {
        CString label;
        CString path;
        void* first = nullptr;
        int second = 0;
    };
    // Writes the object as the set's next file; 1 when written.
    int Keep(const CString& label, CDcmObject& object);

    CString m_name;
    CString m_folder;
    int m_seriesNumber;
    std::vector<Image> m_images;
};
