/*
 * Fills one resource manager, found by id through the host's lookup, from the tables in restables.
 * InitResMngr first gives the manager its module path and zoom, then registers colours, fonts,
 * images, image maps and grips, and themes last, because themes are built from elements looked up
 * in the same manager. The font and grip steps read the zoom back from the manager rather than
 * taking it as an argument, so it must be set before they run. Progress and failures are traced to
 * the debug output.
 */
#include "Res/XResRegistration.h"

#include "Res/ResTables.h"

#include "Wendril/EXResMngr.h"
#include "Wendril/RFont.h"
#include "Wendril/RFontSet.h"
#include "base/DebugOutput.h"
#include "ui/User.h"

#include <memory>

namespace xresregistration {

constexpr const wchar_t* kFace = L"Tahoma";

// The size of a font at the manager's zoom: truncated towards zero.
int Zoomed(int points, float zoom)
{
    // At zoom 1.25, 7 points give 8.75 and become 8, while 8 points become 10. Grip hit spots are
    // scaled by the same rule.
    return static_cast<int>(static_cast<float>(points) * zoom);
}

// Registers one font per state and size. Group 2000001 at state 3 and digit 2 gives id 200000132
// with 8 points, text colour 100002130 and a shift of (1, 1). Text and shadow colours are passed
// on as the table's numbers, without the FromRgb conversion that the named fonts need.
void RegisterGroup(CEXResMngr& resMngr, const restables::FontGroupEntry& group, float zoom)
{
    for (int state = 1; state <= group.lastState; ++state) {
        const UINT text = group.perState ? group.textColor + static_cast<UINT>(state) * 10 : group.textColor;
        // State 3 is the slot that WL_FONT_TBAR fills with its press font, which is shifted
        // likewise. The shift is not scaled by the zoom.
        const CSize shift = state == 3 ? CSize(1, 1) : CSize(0, 0);
        for (int i = 0; i < group.sizeCount; ++i) {
            const restables::FontSize& size = group.sizes[i];
            const UINT id = group.prefix * 100 + static_cast<UINT>(state * 10 + size.digit);
            const UINT style = size.style >= 0 ? static_cast<UINT>(size.style) : group.style;
            resMngr.RegRFontAfterCreate(id, kFace, Zoomed(size.points, zoom) + group.extraPoints, text,
                                        group.shadowColor, style, group.align, shift);
        }
    }
}

// The fonts of a numbered set: 2, the set's second to seventh digits, the state, the size digit.
void FontsOfSet(UINT setId, UINT fonts[4])
{
    // For set 302000202 the division gives 3020002 and the remainder drops the leading 3, leaving
    // 20002. With size digit 2 the fonts are 202000212, 202000222, 202000232 and 202000242.
    const UINT middle = (setId / 100) % 1000000;
    const UINT sizeDigit = setId % 10;
    // A set has four slots, so the fifth state that some font groups register never enters one.
    for (UINT state = 1; state <= 4; ++state)
        fonts[state - 1] = 200000000 + middle * 100 + state * 10 + sizeDigit;
}

void Trace(const wchar_t* text)
{
    OutputDebugStringW(text);
}

} // namespace xresregistration

CXResRegistration::CXResRegistration(GlobalObjectFunction lookup, const CString& programFolder)
    : m_lookup(lookup), m_strProgramFolder(programFolder)
{
}

// Both failure returns come before the first change to the manager. The results of the steps are
// not looked at: they return 0 only for a null manager, which is ruled out by then.
int CXResRegistration::InitResMngr(UINT managerId, const CString& moduleFile, float zoom)
{
    xresregistration::Trace(L"STARTING - CVelornaApp::InitResMngr\n");
    // A cast from void* checks nothing, so the lookup must return the address of a CEXResMngr
    // itself for this id.
    auto* resMngr = static_cast<CEXResMngr*>(m_lookup != nullptr ? m_lookup(managerId) : nullptr);
    if (resMngr == nullptr) {
        MessageBoxW(nullptr, L"can not get pointer of ResMngr!!", nullptr, MB_OK);
        xresregistration::Trace(L"RETURN FAIL to get Resource Manager - CVelornaApp::InitResMngr\n");
        return 0;
    }
    // The module lies in the program folder; a folder text without a separator names none.
    CString path;
    // The folder "/opt/app/" gets the file name appended directly and "/opt/app" gets a separator
    // first. "app" or an empty text leaves the path empty, which ends the call below.
    const int slash = m_strProgramFolder.ReverseFind(L'/');
    if (slash >= 0)
        path = slash == m_strProgramFolder.GetLength() - 1 ? m_strProgramFolder + moduleFile
                                                            : m_strProgramFolder + L"/" + moduleFile;
    if (path.IsEmpty()) {
        xresregistration::Trace(L"RETURN FAIL to get ProgramPath - CVelornaApp::InitResMngr\n");
        return 0;
    }
    resMngr->SetResModuleNm(path);
    resMngr->SetZoom(zoom);
    RegColorToResMngr(resMngr);
    RegFontToResMngr(resMngr);
    RegImageToResMngr(resMngr);
    RegImageMapToResMngr(resMngr);
    RegGripToResMngr(resMngr);
    RegThemeToResMngr(resMngr);
    xresregistration::Trace(L"RETURN   - CVelornaApp::InitResMngr\n");
    return 1;
}

int CXResRegistration::RegColorToResMngr(CEXResMngr* resMngr)
{
    if (resMngr == nullptr)
        return 0;
    // FromRgb swaps the byte order, since a COLORREF keeps red in its low byte: 0x3E3E4B becomes
    // 0x4B3E3E.
    for (int i = 0; i < restables::kColorCount; ++i)
        resMngr->RegColor(restables::kColors[i].id, restables::FromRgb(restables::kColors[i].rgb));
    return 1;
}

// The fonts come before the sets because the named sets fetch their four fonts from the manager by
// name while they are being filled.
int CXResRegistration::RegFontToResMngr(CEXResMngr* resMngr)
{
    if (resMngr == nullptr)
        return 0;
    const float zoom = resMngr->GetZoom();
    CString line;
    line.Format(L"Default Font : %s\n", xresregistration::kFace);
    xresregistration::Trace(line);
    for (int i = 0; i < restables::kNamedFontCount; ++i) {
        const restables::NamedFontEntry& font = restables::kNamedFonts[i];
        resMngr->RegRFontAfterCreate(font.name, xresregistration::kFace, xresregistration::Zoomed(font.points, zoom),
                                     restables::FromRgb(font.textRgb), restables::FromRgb(font.shadowRgb), font.style,
                                     font.align, font.shifted ? CSize(1, 1) : CSize(0, 0));
    }
    for (int i = 0; i < restables::kFontGroupCount; ++i)
        xresregistration::RegisterGroup(*resMngr, restables::kFontGroups[i], zoom);
    for (int i = 0; i < restables::kNamedFontSetCount; ++i) {
        const restables::NamedFontSetEntry& entry = restables::kNamedFontSets[i];
        // If the registration returns -1, the unique_ptr still owns the set and deletes it at the
        // end of the round.
        auto fontSet = std::make_unique<CRFontSet>();
        for (int state = 0; state < 4; ++state)
            fontSet->SetFont(state, resMngr->GetFont(CString(entry.fonts[state])));
        // The registry owns the set once it took it.
        if (resMngr->RegFontSet(CString(entry.name), fontSet.get()) != -1)
            fontSet.release();
    }
    for (int i = 0; i < restables::kFontSetCount; ++i) {
        const restables::FontSetEntry& entry = restables::kFontSets[i];
        UINT fonts[4] = {entry.fonts[0], entry.fonts[1], entry.fonts[2], entry.fonts[3]};
        // Only the first id is tested, so a row that lists its fonts must have a non-zero first
        // one.
        if (fonts[0] == 0)
            xresregistration::FontsOfSet(entry.id, fonts);
        resMngr->RegRFontSetAfterCreate(entry.id, fonts[0], fonts[1], fonts[2], fonts[3]);
    }
    return 1;
}

int CXResRegistration::RegImageToResMngr(CEXResMngr* resMngr)
{
    if (resMngr == nullptr)
        return 0;
    for (int i = 0; i < restables::kImageCount; ++i) {
        const restables::ImageEntry& entry = restables::kImages[i];
        const restables::BitmapCell cell = restables::CellOfElement(entry.id, i);
        if (entry.name != nullptr) {
            // The call for named images takes the size of a cell instead of the grid's columns and
            // rows, so the cell size is worked out from the whole bitmap. A 64 by 16 bitmap with
            // four columns and one row gives cells of 16 by 16.
            const CSize size = resMngr->GetResourceSize(CString(), cell.bitmap);
            resMngr->RegRImageAfterCreate(CString(), CString(entry.name), cell.bitmap,
                                          CSize(size.cx / cell.cols, size.cy / cell.rows), cell.col, cell.row);
        } else {
            resMngr->RegRImageAfterCreate(CString(), entry.id, cell.bitmap, cell.cols, cell.rows, cell.col, cell.row);
        }
    }
    return 1;
}

int CXResRegistration::RegImageMapToResMngr(CEXResMngr* resMngr)
{
    if (resMngr == nullptr)
        return 0;
    for (int i = 0; i < restables::kImageMapCount; ++i) {
        const restables::ImageMapEntry& entry = restables::kImageMaps[i];
        // Image maps continue the index after the last image, which keeps the sequential bitmap
        // numbers running on. Inserting an element with a sequential bitmap moves the bitmap
        // numbers of the sequential elements after it.
        const restables::BitmapCell cell = restables::CellOfElement(entry.id, restables::kImageCount + i);
        if (entry.plainImage)
            resMngr->RegRImageAfterCreate(CString(), entry.id, cell.bitmap, cell.cols, cell.rows, cell.col, cell.row);
        else
            resMngr->RegRImageMapAfterCreate(CString(), entry.id, cell.bitmap, cell.cols, cell.rows, cell.col,
                                             cell.row);
    }
    return 1;
}

int CXResRegistration::RegGripToResMngr(CEXResMngr* resMngr)
{
    if (resMngr == nullptr)
        return 0;
    const float zoom = resMngr->GetZoom();
    for (int i = 0; i < restables::kGripCount; ++i) {
        const restables::GripEntry& grip = restables::kGrips[i];
        // The hit spot is truncated like a font size: (5, 6) becomes (7, 9) at zoom 1.5.
        const CPoint hitSpot(xresregistration::Zoomed(grip.hitX, zoom), xresregistration::Zoomed(grip.hitY, zoom));
        resMngr->RegRGripAfterCreate(CString(), grip.id, grip.bitmap, hitSpot, restables::kGripBitmapCols, 1, 0, 0);
    }
    return 1;
}
