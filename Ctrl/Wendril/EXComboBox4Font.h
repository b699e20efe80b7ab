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
    // The item of a stored face: the first beginning with it, else the installed family the face
    // is drawn in (the settings' default Tahoma, say, is drawn in a family of this system);
    // CB_ERR when neither is listed or the face is empty.
    int FindFace(const CString& face);
    int IsFillDeferred() const { return m_bDeferFill; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void PreSubclassWindow() override;

private:
    // The family a face is drawn in here; empty when no font is made of it.
    CString DrawnFamily(const CString& face);
    int FindFamilyOf(const CString& drawn);
    static int AddFontFamilies(const LOGFONTW* font, const TEXTMETRICW* metrics, DWORD type, LPARAM box);
    int m_bDeferFill;
};
