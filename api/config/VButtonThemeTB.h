// The theme of a toolbar tool button: draws the icon from the image strip that the button's
// module registered in the tool button registry, the large strip from a display scale of 120.
#pragma once

#include "Ylvane/XButtonTheme.h"
#include "api/host/CorbantExport.h"

class CORBANT_EXPORT CVButtonThemeTB : public CXButtonTheme {
public:
    explicit CVButtonThemeTB(int scale = 1);
    CVButtonThemeTB(const CVButtonThemeTB& other);
    CVButtonThemeTB& operator=(const CVButtonThemeTB& other);
    ~CVButtonThemeTB() override;

    // 0 without button or device context; 1 otherwise, also when nothing was drawn.
    int DrawButtonIcon(CDC* dc, UINT itemState, CRect& rect, CXButtonBmp* button) override;

    int GetScale() const { return m_scale; }

private:
    int m_scale;
};
