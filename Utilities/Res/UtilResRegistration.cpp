/*
 * Fills a resource manager from the constant tables in UtilResTables.h, expanding each row into
 * ids and passing each one registered by id through the selection. The order matters: the library
 * path and zoom come first because fonts and grips read the zoom, fonts come before the font sets
 * made of them, and themes come last because they look up the other resources.
 */
#include "Res/UtilResRegistration.h"

#include "Res/UtilResTables.h"
#include "Res/UtilThemeRegistration.h"

#include "Wendril/EXResMngr.h"
#include "Wendril/RFontSet.h"
#include "base/Library.h"
#include "ui/User.h"

#include <algorithm>
#include <iterator>
#include <memory>

namespace utilresregistration {

// The bitmap resource of the exchange arrow.
constexpr UINT kExchangeArrowBitmap = 19037;

constexpr const wchar_t* kFace = L"Tahoma";

// A size or a coordinate at the zoom: the product in double precision, truncated.
int Zoomed(int value, float zoom)
{
    // Truncation shows at fractional zooms: 11 at 1.5 gives 16, and 10 at 0.7f gives 6, because
    // the float lies just below 0.7.
    return static_cast<int>(static_cast<double>(value) * static_cast<double>(zoom));
}

} // namespace utilresregistration

bool CUtilResRegistration::Selected(const UINT* ids, int count, UINT id) const
{
    // The full selection accepts an id without searching the list; otherwise the id has to be in
    // it.
    return m_selection == Selection::Full || std::find(ids, ids + count, id) != ids + count;
}

CString CUtilResRegistration::ModulePath(const CString& programPath)
{
    // "/opt/app/Kestrin" becomes "/opt/app/Relvane.dll"; only a forward slash counts as the
    // separator.
    const int slash = programPath.ReverseFind(L'/');
    if (slash < 0)
        return programPath;
    return programPath.Left(slash + 1) + L"Relvane.dll";
}

CString CUtilResRegistration::ProgramPath(const CString& given)
{
    if (!given.IsEmpty())
        return given;
    // A null module means the running program. The buffer starts zeroed, so a failed call yields
    // an empty path.
    wchar_t path[4096] = {};
    GetModuleFileNameW(nullptr, path, static_cast<DWORD>(std::size(path)));
    return CString(path);
}

int CUtilResRegistration::InitResMngr(CEXResMngr* resMngr, const CString& programPath)
{
    if (resMngr == nullptr) {
        MessageBoxW(nullptr, L"can not get pointer of ResMngr!!", nullptr, MB_OK);
        return 0;
    }
    resMngr->SetResModuleNm(ModulePath(programPath));
    resMngr->SetZoom(1.0f);
    // From here on each step may rely on what the earlier ones registered; the themes at the end
    // draw on all of them.
    RegColorToResMngr(resMngr);
    RegFontToResMngr(resMngr);
    RegImageToResMngr(resMngr);
    RegImageMapToResMngr(resMngr);
    RegGripToResMngr(resMngr);
    CUtilThemeRegistration::RegThemeToResMngr(resMngr);
    return 1;
}

int CUtilResRegistration::InitResMngr(CEXResMngr* resMngr1, CEXResMngr* resMngr2, const CString& programPath)
{
    if (resMngr1) {
        resMngr1->SetResModuleNm(ModulePath(programPath));
        resMngr1->SetZoom(1.0f);
    }
    if (resMngr2) {
        resMngr2->SetResModuleNm(programPath);
        resMngr2->SetZoom(1.0f);
    }
    // These steps check for null themselves, so a missing first manager is passed over and the
    // result is still 1. No grips are registered here, and only the tab, button, combo box and
    // frame themes are built.
    RegColorToResMngr(resMngr1);
    RegFontToResMngr(resMngr1);
    RegImageToResMngr(resMngr1);
    RegImageMapToResMngr(resMngr1);
    CUtilThemeRegistration::RegCorvethTabCtrlToResMngr(resMngr1);
    CUtilThemeRegistration::RegCorvethButtonToResMngr(resMngr1);
    CUtilThemeRegistration::RegCorvethComboBoxToResMngr(resMngr1);
    CUtilThemeRegistration::RegCorvethFrameWndToResMngr(resMngr1);
    return 1;
}

void CUtilResRegistration::RegColorToResMngr(CEXResMngr* resMngr) const
{
    if (resMngr == nullptr)
        return;
    for (int i = 0; i < utilres::kColorRowCount; ++i) {
        const utilres::ColorRow& row = utilres::kColors[i];
        // Each first id gets the whole colour run: 100 with a count of 3 registers 100, 110 and
        // 120 with rgb[0] to rgb[2]. A zero ends the list early, and a row that uses all 16 places
        // needs none.
        for (UINT first : row.firsts) {
            if (first == 0)
                break;
            for (int n = 0; n < row.count; ++n) {
                const UINT id = first + static_cast<UINT>(n) * 10;
                if (Selected(utilres::kCorvethColors, utilres::kCorvethColorCount, id))
                    resMngr->RegColor(id, row.rgb[n]);
            }
        }
    }
}

void CUtilResRegistration::RegFontToResMngr(CEXResMngr* resMngr) const
{
    using utilresregistration::Zoomed;
    if (resMngr == nullptr)
        return;
    // Read once for all fonts, so a zoom set after this step does not change the sizes passed
    // here.
    const float zoom = resMngr->GetZoom();
    const bool full = m_selection == Selection::Full;
    if (full) {
        for (int i = 0; i < utilres::kNamedFontCount; ++i) {
            const utilres::NamedFont& font = utilres::kNamedFonts[i];
            resMngr->RegRFontAfterCreate(CString(font.name), utilresregistration::kFace, Zoomed(font.points, zoom),
                                         font.text, font.shadow, font.style, font.align, CSize(font.shift, font.shift));
        }
    }
    for (int i = 0; i < utilres::kFontRowCount; ++i) {
        const utilres::FontRow& row = utilres::kFonts[i];
        for (int n = 0; n < row.count; ++n) {
            const UINT id = row.first + static_cast<UINT>(n) * 10;
            if (!Selected(utilres::kCorvethFonts, utilres::kCorvethFontCount, id))
                continue;
            // With textFirst 500, the third font (n = 2) takes colour 520, or 500 when the row
            // shares one colour.
            const UINT text = row.sameText ? row.textFirst : row.textFirst + static_cast<UINT>(n) * 10;
            // The pressed state's text moves by a pixel.
            const CSize shift = n == 2 ? CSize(1, 1) : CSize(0, 0);
            resMngr->RegRFontAfterCreate(id, utilresregistration::kFace, Zoomed(row.points, zoom), text, row.shadow,
                                         row.style, row.align, shift);
        }
    }
    if (full) {
        for (int i = 0; i < utilres::kNamedFontSetCount; ++i) {
            const utilres::NamedFontSet& named = utilres::kNamedFontSets[i];
            // The fonts are fetched by name, which works only because the named fonts were
            // registered above. The set belongs to this function until the manager accepts it with
            // a result of zero or more; a refused set is deleted at the end of the round.
            auto set = std::make_unique<CRFontSet>();
            for (int state = 0; state < 4; ++state)
                set->SetFont(state, resMngr->GetFont(CString(named.fonts[state])));
            if (resMngr->RegFontSet(CString(named.name), set.get()) >= 0)
                set.release();
        }
    }
    for (int i = 0; i < utilres::kFontSetCount; ++i) {
        const utilres::FontSetRow& row = utilres::kFontSets[i];
        // The four ids must match fonts from the loop above: firstFont 200 stands for 200, 210,
        // 220 and 230, one for each state.
        if (Selected(utilres::kCorvethFontSets, utilres::kCorvethFontSetCount, row.id))
            resMngr->RegRFontSetAfterCreate(row.id, row.firstFont, row.firstFont + 10, row.firstFont + 20,
                                            row.firstFont + 30);
    }
}

void CUtilResRegistration::RegImageToResMngr(CEXResMngr* resMngr) const
{
    if (resMngr == nullptr)
        return;
    for (int i = 0; i < utilres::kImageCount; ++i) {
        const utilres::ImageRow& row = utilres::kImages[i];
        // cols and rows describe the grid of the bitmap, col and row the cell taken from it, so
        // several ids can share one bitmap.
        if (Selected(utilres::kCorvethImages, utilres::kCorvethImageCount, row.id))
            resMngr->RegRImageAfterCreate(CString(), row.id, row.bitmap, row.cols, row.rows, row.col, row.row);
    }
    // This image is registered by name and has no id to look for in Corveth's list, so the
    // selection itself is tested.
    if (m_selection == Selection::Full)
        resMngr->RegRImageAfterCreate(CString(), CString(L"RES_BMP_BTN_EXCHANGE_ARROW"),
                                      utilresregistration::kExchangeArrowBitmap, CSize(18, 31), 0, 0);
}

void CUtilResRegistration::RegImageMapToResMngr(CEXResMngr* resMngr) const
{
    if (resMngr == nullptr)
        return;
    for (int i = 0; i < utilres::kImageMapCount; ++i) {
        const utilres::ImageRow& row = utilres::kImageMaps[i];
        if (Selected(utilres::kCorvethImageMaps, utilres::kCorvethImageMapCount, row.id))
            resMngr->RegRImageMapAfterCreate(CString(), row.id, row.bitmap, row.cols, row.rows, row.col, row.row);
    }
    // These rows are plain images, so they are checked against the image list and not the image
    // map list, although they are registered in this step.
    for (int i = 0; i < utilres::kMapImageCount; ++i) {
        const utilres::ImageRow& row = utilres::kMapImages[i];
        if (Selected(utilres::kCorvethImages, utilres::kCorvethImageCount, row.id))
            resMngr->RegRImageAfterCreate(CString(), row.id, row.bitmap, row.cols, row.rows, row.col, row.row);
    }
}

void CUtilResRegistration::RegGripToResMngr(CEXResMngr* resMngr) const
{
    using utilresregistration::Zoomed;
    // There is no Corveth list for grips, so any selection but the full one leaves them out.
    if (resMngr == nullptr || m_selection != Selection::Full)
        return;
    const float zoom = resMngr->GetZoom();
    for (int i = 0; i < utilres::kGripCount; ++i) {
        const utilres::GripRow& row = utilres::kGrips[i];
        // The hot spot is scaled by the zoom and truncated like a font size; the grid numbers are
        // cell counts and stay as they are.
        resMngr->RegRGripAfterCreate(CString(), row.id, row.bitmap,
                                     CPoint(Zoomed(row.hotX, zoom), Zoomed(row.hotY, zoom)), row.cols, row.rows,
                                     row.col, row.row);
    }
}
