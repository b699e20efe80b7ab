// One toolbox: a captioned group of tool buttons laid out in columns.
#pragma once

#include "api/config/ToolboxItem.h"
#include "api/host/CorbantExport.h"
#include "base/CString.h"

#include <memory>
#include <mutex>
#include <vector>

class CORBANT_EXPORT CVToolboxData {
public:
    CVToolboxData();
    CVToolboxData(const CVToolboxData& other);
    virtual ~CVToolboxData();

    // Appends copies of the other's items to this toolbox's; callers empty the target first.
    CVToolboxData& operator=(const CVToolboxData& other);
    // Same caption, column count and items (module and id), and at least one item.
    int operator==(const CVToolboxData& other) const;

    void SetCaption(const CString& caption) { m_caption = caption; }
    CString GetCaption() const { return m_caption; }
    int SetColCount(int count);
    int GetColCount() const { return m_colCount; }
    int GetToolboxItemCount() const;

    // 1 when added; 0 when the tool, or one the GUI controller manager counts as the same,
    // is present. A position past the end appends with the count as index.
    virtual int AddToolboxItem(const _TOOLBOXITEM& item, int position);
    _TOOLBOXITEM* GetToolboxItem(int position) const;
    int DeleteToolboxItem(int position);
    int UnInitialize();

private:
    bool HoldsSameTool(const _TOOLBOXITEM& item) const;

    std::vector<std::unique_ptr<_TOOLBOXITEM>> m_items;
    mutable std::mutex m_lock;
    CString m_caption;
    int m_colCount = 4;
};
