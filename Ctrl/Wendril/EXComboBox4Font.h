// A themed combo box that fills itself with the names of the installed font families.
#pragma once

#include "Wendril/EXComboBox.h"
#include "Wendril/WendrilExport.h"

class WENDRIL_EXPORT CEXComboBox4Font : public CEXComboBox {
public:
    // With deferFill non-zero the box does not fill itself when created or subclassed.
    explicit CEXComboBox4Font(int deferFill = 0) : m_bDeferFill(deferFill) {}
    ~CEXComboBox4Font() override;

    void RegFonts();
    int IsFillDeferred() const { return m_bDeferFill; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void PreSubclassWindow() override;

private:
    static int AddFontFamilies(const LOGFONTW* font, const TEXTMETRICW* metrics, DWORD type, LPARAM box);
    int m_bDeferFill;
};
