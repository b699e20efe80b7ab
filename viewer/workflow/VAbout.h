// The viewer's information box: the program's name and version, its release, its notices, its
// web address and a picture.
#pragma once

#include "Wendril/EXDialog.h"
#include "ui/Bitmap.h"
#include "ui/Brush.h"
#include "viewer/module/HalvexExport.h"

class HALVEX_EXPORT CVAbout : public CEXDialog {
public:
    static constexpr UINT kTemplateId = 6320;
    static constexpr UINT kVersionLine = 7109;
    static constexpr UINT kNoticeLine = 7110;
    static constexpr UINT kReleaseLine = 7111;
    static constexpr UINT kRightsLine = 7112;
    static constexpr UINT kIcon = 7113;
    static constexpr UINT kWebLine = 7114;
    static constexpr UINT kPicture = 7394;
    static constexpr UINT kIconBitmap = 6322;
    static constexpr UINT kPictureBitmap = 6499;

    explicit CVAbout(CWnd* parent = nullptr);

    // The version as the box shows it: from four dots on, the part after the fourth is the build
    // number ("2.1.3.4.57" reads "2.1.3.4 BN57"), then the word size of the running program.
    static CString ComposeVersion(const CString& version);

    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void ShowBitmap(UINT control, UINT id, CBitmap& bitmap);

    CBrush m_background;
    CBitmap m_icon;    // outlive the statics that draw them
    CBitmap m_picture;
};
