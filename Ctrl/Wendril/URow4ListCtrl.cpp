/*
 * Builds a list row from cells it owns and forwards image calls to the cell at the given column.
 * AddImage grows the row as needed, while the other image calls answer 0 or -1 when the column
 * does not exist. The position inside a cell is left for the cell to check.
 */
#include "Wendril/URow4ListCtrl.h"

#include "Wendril/UCol4ListCtrl.h"
#include "base/Exception.h"

CURow4ListCtrl::CURow4ListCtrl() { Init(); }

CURow4ListCtrl::~CURow4ListCtrl() { Init(); }

CUCol4ListCtrl* CURow4ListCtrl::GetColumn(int column) const
{
    if (column < 0 || column >= GetColCount())
        return nullptr;
    return m_columns[static_cast<size_t>(column)].get();
}

void CURow4ListCtrl::AddCol() { m_columns.push_back(std::make_unique<CUCol4ListCtrl>()); }

void CURow4ListCtrl::RemoveCol(int column)
{
    if (column < 0 || column >= GetColCount())
        throw CInvalidArgException();
    m_columns.erase(m_columns.begin() + column);
}

void CURow4ListCtrl::Init()
{
    while (!m_columns.empty())
        m_columns.pop_back();
}

int CURow4ListCtrl::AddImage(int column, int image)
{
    if (column < 0)
        return 0;
    // With one column present, column 3 adds three, so columns 1 and 2 exist too, without images.
    while (GetColCount() <= column)
        AddCol();
    m_columns[static_cast<size_t>(column)]->AddImage(image);
    return 1;
}

int CURow4ListCtrl::SetImage(int column, int position, int image)
{
    CUCol4ListCtrl* col = GetColumn(column);
    if (!col)
        return 0;
    col->SetImage(position, image);
    return 1;
}

int CURow4ListCtrl::GetImage(int column, int position) const
{
    const CUCol4ListCtrl* col = GetColumn(column);
    return col ? col->GetImage(position) : -1;
}

int CURow4ListCtrl::RemoveImageIndex(int column, int position)
{
    CUCol4ListCtrl* col = GetColumn(column);
    if (!col)
        return 0;
    // A bad position raises CInvalidArgException from the cell, unlike a bad column.
    col->RemoveImage(position);
    return 1;
}
