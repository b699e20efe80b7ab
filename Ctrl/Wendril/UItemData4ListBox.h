// Per-item data of the themed list box: the caller's value and the item's image indexes.
#pragma once

#include "Wendril/WendrilExport.h"
#include "base/Types.h"

#include <vector>

class WENDRIL_EXPORT CUItemData4ListBox {
public:
    CUItemData4ListBox() = default;
    virtual ~CUItemData4ListBox();

    void SetItemData(DWORD_PTR data) { m_itemData = data; }
    DWORD_PTR GetItemData() const { return m_itemData; }

    void AddImageIndex(int image);
    // Returns 0 and changes nothing for a position outside the list.
    int SetImageIndex(int position, int image);
    // Raises CInvalidArgException for a position outside the list.
    int GetImageIndex(int position) const;
    int GetImageCount() const { return static_cast<int>(m_images.size()); }
    // Raises CInvalidArgException for a position outside the list.
    void RemoveImageIndex(int position);

private:
    DWORD_PTR m_itemData = 0;
    std::vector<int> m_images;
};
