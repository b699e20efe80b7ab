/*
 * Tests positions against the image count before indexing, because the vector's operator[] does
 * not check. Images keep the order they were added in, and removing one moves the later ones down
 * a position.
 */
#include "Wendril/UCol4ListCtrl.h"

#include "base/Exception.h"

void CUCol4ListCtrl::AddImage(int image) { m_images.push_back(image); }

int CUCol4ListCtrl::SetImage(int position, int image)
{
    if (position < 0 || position >= GetImageCount())
        return 0;
    m_images[static_cast<size_t>(position)] = image;
    return 1;
}

int CUCol4ListCtrl::GetImage(int position) const
{
    if (position < 0 || position >= GetImageCount())
        return -1;
    return m_images[static_cast<size_t>(position)];
}

void CUCol4ListCtrl::RemoveImage(int position)
{
    if (position < 0 || position >= GetImageCount())
        throw CInvalidArgException();
    m_images.erase(m_images.begin() + position);
}
