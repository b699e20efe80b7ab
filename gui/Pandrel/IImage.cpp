/*
 * Records which cell of which bitmap an image shows, turning the cell's column and row into a
 * pixel origin.
 */
#include "Pandrel/IImage.h"

#include "Pandrel/ResourceManager.h"

namespace pandrel {

void IImage::SetResource(const CString& moduleName, UINT id, CSize cell, int column, int row, COLORREF mask)
{
    SetModuleName(moduleName);
    m_id = id;
    m_width = cell.cx;
    m_height = cell.cy;
    // Cells lie edge to edge: column 2 of cells 16 wide starts at 32.
    m_originX = column * cell.cx;
    m_originY = row * cell.cy;
    m_mask = mask;
}

void IImage::SetModuleName(const CString& name)
{
    m_moduleName = name == CResourceManager::GetCommonModuleName() ? CString() : name;
}

CString IImage::GetModuleName() const
{
    return m_moduleName.IsEmpty() ? CResourceManager::GetCommonModuleName() : m_moduleName;
}

} // namespace pandrel
