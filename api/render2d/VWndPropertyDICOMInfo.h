// The overlay-definition window of the option sheet: the three corner lists of the DEFAULT
// modality and layout, read from and written to the property set named by the sheet's group.
#pragma once

#include "api/config/Layout4Demographic.h"
#include "api/framework/CorbantExport.h"
#include "ui/Wnd.h"

class CVProperties;

class CORBANT_EXPORT CVWndPropertyDICOMInfo : public CWnd {
public:
    CVWndPropertyDICOMInfo();
    ~CVWndPropertyDICOMInfo() override;

    BOOL Create(const RECT& rect, CWnd* parent, UINT id);
    // 1 when the set was found.
    int InitProperties();
    int UpdateProperties();
    CDcmFieldInfoArray& GetCorner(int corner) { return m_corners[corner < 0 || corner > 2 ? 0 : corner]; }
    // The set named by the group of the nearest option sheet above the window.
    CVProperties* FindProperties() const;

private:
    CDcmFieldInfoArray m_corners[3];
};
