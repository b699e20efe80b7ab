/*
 * Holds an item's image indexes in the order they were added and tests positions before indexing,
 * as the vector's operator[] does not check.
 */
#include "Wendril/UItemData4ListBox.h"

#include "base/Exception.h"

CUItemData4ListBox::~CUItemData4ListBox() { m_images.clear(); }

void CUItemData4ListBox::AddImageIndex(int image) { m_images.push_back(image); }

int CUItemData4ListBox::SetImageIndex(int position, int image)
{
    if (position < 0 || position >= GetImageCount())
        return 0;
    m_images[static_cast<size_t>(position)] = image;
    return 1;
}

int CUItemData4ListBox::GetImageIndex(int position) const
{
    if (position < 0 || position >= GetImageCount())
        throw CInvalidArgException();
    return m_images[static_cast<size_t>(position)];
}

void CUItemData4ListBox::RemoveImageIndex(int position)
{
    if (position < 0 || position >= GetImageCount())
        throw CInvalidArgException();
    // Erasing closes the gap: with images 4, 7, 9, removing position 1 leaves 9 there.
    m_images.erase(m_images.begin() + position);
}
