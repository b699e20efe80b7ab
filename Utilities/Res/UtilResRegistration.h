// The utility programs' start-up fill of their resource managers: the bitmap library beside
// the program, the zoom, and every colour, font, font set, image, image map and grip the
// control themes are built from. Kestrin and Torvel register the full set; Corveth a
// selection of it, with the same values.
#pragma once

#include "base/CString.h"
#include "base/Types.h"

class CEXResMngr;

class CUtilResRegistration {
public:
    enum class Selection { Full, Corveth };

    explicit CUtilResRegistration(Selection selection = Selection::Full) : m_selection(selection) {}

    // Kestrin and Torvel: binds the manager to "Relvane.dll" in the folder of programPath and
    // fills it; 0 (after a message box) when there is no manager.
    int InitResMngr(CEXResMngr* resMngr, const CString& programPath);
    // Corveth: the first manager takes the library and the registrations, the second only the
    // program's own path; always 1.
    int InitResMngr(CEXResMngr* resMngr1, CEXResMngr* resMngr2, const CString& programPath);

    // The library path: up to the last separator of the program path, then "Relvane.dll";
    // a path without a separator is used unchanged.
    static CString ModulePath(const CString& programPath);
    // The given program path, or the running program's when it is empty.
    static CString ProgramPath(const CString& given);

    // Each registration step does nothing for a null manager.
    void RegColorToResMngr(CEXResMngr* resMngr) const;
    void RegFontToResMngr(CEXResMngr* resMngr) const;
    void RegImageToResMngr(CEXResMngr* resMngr) const;
    void RegImageMapToResMngr(CEXResMngr* resMngr) const;
    void RegGripToResMngr(CEXResMngr* resMngr) const;

private:
    bool Selected(const UINT* ids, int count, UINT id) const;

    Selection m_selection;
};
