// The provider of the values that drawing objects show by value id. Id 0 is no value and
// 900000 the page number, which the page fills itself.
#pragma once

#include "gdi/TolvaskExport.h"

#include "base/Bstr.h"
#include "base/Object.h"

constexpr unsigned TOLVASK_VALUE_PAGE_NUMBER = 900000;

class TOLVASK_EXPORT Tolvask_DataSource : public CObject {
    DECLARE_DYNCREATE(Tolvask_DataSource)

public:
    Tolvask_DataSource() = default;
    ~Tolvask_DataSource() override = default;

    virtual _bstr_t GetValue(unsigned valueId);
    virtual _bstr_t GetValueEx(unsigned valueId, int index);

    int IsModified() const { return m_bModified; }
    void SetModify(int modified) { m_bModified = modified; }

private:
    int m_bModified = 1;
};
