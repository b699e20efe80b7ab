/*
 * Fills a registry with colours, fonts and pictures from the demo's bitmap library and draws them
 * into the caller's DC. Init registers each item under an id; Paint looks the items up by the same
 * ids on every call and skips those it does not find, so a failed Init leaves elements out rather
 * than stopping the paint.
 */
#include "ThemedPanel.h"

#include "DemoThemeBitmaps.h"
#include "Wendril/RFont.h"
#include "Wendril/RFontSet.h"
#include "Wendril/RGrip.h"
#include "Wendril/RImage.h"
#include "Wendril/RImageMap.h"
#include "base/Library.h"
#include "ui/DC.h"

namespace {

// Ids within the registry, separate from the kDemo ids of the bitmaps in the library; registering
// a picture takes one of each.
enum : UINT {
    kWhite = 1001,
    kShadow = 1002,
    kYellow = 1003,
    kCaptionFont = 2001,
    kHoverFont = 2002,
    kTurnedFont = 2003,
    kFaceFonts = 3001,
    kFaces = 5001,
    kIcon = 5002,
    kTile = 5003,
    kGrip = 5004,
};

} // namespace

bool CThemedPanel::Init()
{
    const CString library = CString(base::ProgramFolder().c_str()) + L"/DemoThemeBitmaps.dll";
    if (!m_mngr.SetResModuleNm(library))
        return false;
    // Colours come first, as the fonts name them by id; the font set below names the fonts in the
    // same way.
    m_mngr.RegColor(kWhite, RGB(255, 255, 255));
    m_mngr.RegColor(kShadow, RGB(0, 0, 0));
    m_mngr.RegColor(kYellow, RGB(250, 230, 120));
    m_mngr.RegRFontAfterCreate(kCaptionFont, L"DejaVu Sans", 10, kWhite, kShadow,
                               RFONT_SHADOW | RFONT_BOLD, 0x22, CSize(0, 0));
    m_mngr.RegRFontAfterCreate(kHoverFont, L"DejaVu Sans", 10, kYellow, kShadow,
                               RFONT_SHADOW | RFONT_BOLD, 0x22, CSize(0, 0));
    m_mngr.RegRFontAfterCreate(kTurnedFont, L"DejaVu Sans", 10, kYellow, kShadow, 0, 0x11,
                               CSize(0, 0));
    // One font for each of the four button states; only the second slot is yellow.
    m_mngr.RegRFontSetAfterCreate(kFaceFonts, kCaptionFont, kHoverFont, kCaptionFont, kCaptionFont);
    // Four columns by one row cut the 96 x 24 strip into faces of 24 x 24.
    m_mngr.RegRImageMapAfterCreate(CString(), kFaces, kDemoFaces, 4, 1, 0, 0);
    m_mngr.RegRImageAfterCreate(CString(), kIcon, kDemoIcon, 1, 1, 0, 0);
    if (CRImage* tile = m_mngr.RegRImageAfterCreate(CString(), kTile, kDemoTile, 1, 1, 0, 0))
        tile->SetDrawTileStyle(1);
    if (CRGrip* grip = m_mngr.RegRGripAfterCreate(CString(), kGrip, kDemoGrip, 1, 1, 0, 0))
        grip->SetPosition(kGripAt);
    return true;
}

void CThemedPanel::Paint(CDC& dc)
{
    const CRFontSet* fonts = m_mngr.GetFontSet(kFaceFonts);
    struct Face {
        RECT rect;
        int state;
        const wchar_t* caption;
    };
    // The states are fixed in this table and do not follow the mouse; state 1 selects the second
    // face of the strip.
    for (const Face& face : {Face{kNormalFace, 0, L"Themed"}, Face{kHoverFace, 1, L"&Hover"}}) {
        if (IImage* image = m_mngr.GetImage(kFaces))
            image->Draw(&dc, face.rect, face.state, 0);
        if (fonts && fonts->GetFont(face.state))
            fonts->GetFont(face.state)->Draw(&dc, face.rect, face.caption, 0, 1, 1, 1, 1);
    }
    if (IImage* icon = m_mngr.GetImage(kIcon))
        icon->Draw(&dc, kIconArea, 0, 0);
    if (IImage* tile = m_mngr.GetImage(kTile))
        tile->Draw(&dc, kTileStrip, 0, 0);
    // The grip got its place from SetPosition in Init; the rectangle passed here is just 1 x 1.
    if (IImage* grip = m_mngr.GetImage(kGrip))
        grip->Draw(&dc, CRect(0, 0, 1, 1), 0, 0);
    if (CRFont* turned = m_mngr.GetFont(kTurnedFont))
        turned->Draw(&dc, kTurnedText, L"Series", 900, 1, 0, 1, 1);
}
