// The enhanced toolbar of a viewer frame (control id 8000), shown above the monitor area for
// studies of a special type; it follows the toolbox data manager's change codes.
#pragma once

#include "api/framework/IVObserver.h"
#include "viewer/module/VStripWnd.h"

class HALVEX_EXPORT CVWndEnhancedToolbar : public CVStripWnd, public IVObserver {
public:
    static constexpr int kDesignHeight = 30;

    CVWndEnhancedToolbar() : CVStripWnd(kDesignHeight, 1, RGB(60, 60, 112)) {}
    int Update(CVSubject* subject, std::uint64_t code) override;
    std::uint64_t GetLastCode() const { return m_lastCode; }

private:
    std::uint64_t m_lastCode = 0;
};
