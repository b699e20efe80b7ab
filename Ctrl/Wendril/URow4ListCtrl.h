// One row of the themed list control: its cells, the caller's value and the colour sets
// chosen for the row.
#pragma once

#include "Wendril/WendrilExport.h"
#include "base/Types.h"

#include <memory>
#include <vector>

class CUCol4ListCtrl;

class WENDRIL_EXPORT CURow4ListCtrl {
public:
    CURow4ListCtrl();
    virtual ~CURow4ListCtrl();

    CURow4ListCtrl(const CURow4ListCtrl&) = delete;
    CURow4ListCtrl& operator=(const CURow4ListCtrl&) = delete;

    LPARAM GetParam() const { return m_param; }
    void SetParam(LPARAM param) { m_param = param; }
    int GetIndexOfBkCrSet() const { return m_bkColorSet; }
    void SetIndexOfBkCrSet(int index) { m_bkColorSet = index; }
    int GetIndexOfFontCrSet() const { return m_fontColorSet; }
    void SetIndexOfFontCrSet(int index) { m_fontColorSet = index; }

    int GetColCount() const { return static_cast<int>(m_columns.size()); }
    // Null for a column outside the row.
    CUCol4ListCtrl* GetColumn(int column) const;
    void AddCol();
    // Raises CInvalidArgException for a column outside the row.
    void RemoveCol(int column);
    // Deletes every column, the last first.
    void Init();

    // Appends empty columns until the column exists; 0 for a negative column.
    int AddImage(int column, int image);
    int SetImage(int column, int position, int image);
    int GetImage(int column, int position) const;
    int RemoveImageIndex(int column, int position);

private:
    std::vector<std::unique_ptr<CUCol4ListCtrl>> m_columns;
    LPARAM m_param = 0;
    int m_bkColorSet = -1;
    int m_fontColorSet = -1;
};
