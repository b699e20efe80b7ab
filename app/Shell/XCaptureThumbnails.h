// The thumbnail pictures of a capture set: one image list for each of the three thumbnail
// sizes (100, 120 and 160 pixels), picture i showing capture i fitted on black.
#pragma once

#include "base/CString.h"

#include <memory>
#include <vector>

class CImageList;

class CXCaptureThumbnails {
public:
    CXCaptureThumbnails();
    ~CXCaptureThumbnails();
    CXCaptureThumbnails(const CXCaptureThumbnails&) = delete;
    CXCaptureThumbnails& operator=(const CXCaptureThumbnails&) = delete;

    // The list of the size (120 or 160; 100 for any other), made from the files when first asked.
    CImageList* List(int size, const std::vector<CString>& files);
    // A new last capture, added to every list made so far.
    void Add(const CString& file);
    void Remove(int index);
    void Clear();

    static int SizeOf(int size) { return size == 120 || size == 160 ? size : 100; }

private:
    static void AddPicture(CImageList& list, int size, const CString& file);

    std::unique_ptr<CImageList> m_lists[3];
};
