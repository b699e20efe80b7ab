// One cell of a themed list-control row: its image indexes and indent.
#pragma once

#include "Wendril/WendrilExport.h"

#include <vector>

class WENDRIL_EXPORT CUCol4ListCtrl {
public:
    CUCol4ListCtrl() = default;
    virtual ~CUCol4ListCtrl() = default;

    void SetIndent(int indent) { m_indent = indent; }
    int GetIndent() const { return m_indent; }

    void AddImage(int image);
    // Returns 0 and changes nothing for a position outside the list.
    int SetImage(int position, int image);
    // -1 for a position outside the list.
    int GetImage(int position) const;
    int GetImageCount() const { return static_cast<int>(m_images.size()); }
    // Raises CInvalidArgException for a position outside the list.
    void RemoveImage(int position);

private:
    std::vector<int> m_images;
    int m_indent = 0;
};
