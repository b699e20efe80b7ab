// Ids under which every program's registration gives its resource manager the colours, fonts,
// font sets, images and themes that its controls' themes are built from and that windows ask
// for by id. An id's digits say its kind (1 colour, 2 font, 3 font set, 5 and 6 images, 9
// theme), its control kind and, where one exists, its shade (1 light, 2 middle, 3 dark) and its
// size digit.
#pragma once

#include "base/Types.h"

namespace themeid {

// Themes.
constexpr UINT kButtonLight = 901000012;
constexpr UINT kButton = 901000022; // buttons, check boxes, radio buttons and group boxes
constexpr UINT kButtonDark = 901000032;
constexpr UINT kToolBoxButton = 901000102;
constexpr UINT kButtonDarkMark = 901000201;
constexpr UINT kToggleButton = 901000312; // check boxes and toggle buttons of the bars
constexpr UINT kToggleButtonMiddle = 901000322;
constexpr UINT kToggleButtonDark = 901000332;
constexpr UINT kImageButton = 901000400;
constexpr UINT kColourButton = 901000500;
constexpr UINT kSwitchButton = 901000600;
constexpr UINT kIconButton = 901000701;
constexpr UINT kActiveButton = 901000812;
constexpr UINT kInactiveButton = 901000822;
constexpr UINT kDialog = 903000022;
constexpr UINT kListHeader = 905000022;
constexpr UINT kListHeaderDark = 905000032;
constexpr UINT kList = 907000022;
constexpr UINT kListWhite = 907000122; // the page list of a list-navigated property sheet
constexpr UINT kListExam = 907000222;
constexpr UINT kListWhiteRows = 907000322;
constexpr UINT kProgress = 908000022;
constexpr UINT kProgressSlim = 908000122;
constexpr UINT kPropertyPage = 909000022;
constexpr UINT kPropertySheet = 910000022;
constexpr UINT kStatic = 912000022;
constexpr UINT kStatusBar = 913000022;
constexpr UINT kTab = 914000021;
constexpr UINT kTabLargeFont = 914000022;
constexpr UINT kTabWithBackground = 914000101;
constexpr UINT kSlider = 915000022;
constexpr UINT kToolBoxSlider = 915000131;
constexpr UINT kCineSlider = 915000231;
constexpr UINT kListedPropertySheet = 916000022;
constexpr UINT kFrameWnd = 917000022;
constexpr UINT kFrameWndAlternate = 917000122;
constexpr UINT kScrollBar = 918000022;

// Colours. A list's colour group is the base its grid line (+2000), text (+3000), selected
// text (+4000), background (+5000) and selected background (+6000) are counted from.
constexpr UINT kColourPageBackground = 100001200; // also the frame of edits and sliders
constexpr UINT kColourEditText = 104001210;
constexpr UINT kColourGroupList = 107000202;
constexpr UINT kColourGroupListWhite = 107010202;

// Fonts.
constexpr UINT kFontStatusBar = 200000212;
constexpr UINT kFontList = 207000212;
constexpr UINT kFontTabSelected = 214001211;
constexpr UINT kFontTabLargeSelected = 214001212;
constexpr UINT kFontTab = 214002211;
constexpr UINT kFontTabLarge = 214002212;
constexpr UINT kFontTabWithBackground = 214010111;
constexpr UINT kFontTabWithBackgroundSelected = 214010121;

// Font sets: plain texts and buttons' faces, by shade.
constexpr UINT kFontSetTextLight = 300000102;
constexpr UINT kFontSetText = 300000202;
constexpr UINT kFontSetTextDark = 300000302;
constexpr UINT kFontSetButtonLight = 301000102; // also the caption of dialogs and frames
constexpr UINT kFontSetButton = 301000202;
constexpr UINT kFontSetButtonDark = 301000302;

// Images.
constexpr UINT kImagePushLight = 501001110;
constexpr UINT kImagePushCheckedLight = 501001120;
constexpr UINT kImagePush = 501001210;
constexpr UINT kImagePushChecked = 501001220;
constexpr UINT kImagePushIndeterminate = 501001240;
constexpr UINT kImagePushDark = 501001310;
constexpr UINT kImagePushCheckedDark = 501001320;
constexpr UINT kImagePaneBarComboFace = 502041002;
constexpr UINT kImagePaneBarComboArrowFace = 502042002;
constexpr UINT kImagePaneBarComboArrow = 502043002;
constexpr UINT kImageHeaderColumn = 505001202;
constexpr UINT kImageHeaderSortMark = 505002200;
constexpr UINT kImageSlimProgressBarH = 508101010;
constexpr UINT kImageSlimProgressBarV = 508101020;
constexpr UINT kImageSlimProgressChannelH = 508102010;
constexpr UINT kImageSlimProgressChannelV = 508102020;
constexpr UINT kImageSliderChannel = 515001000;
constexpr UINT kImageSliderGrips = 515002010; // start; end, selection and indicator follow by 1000
constexpr UINT kImageCineSliderGrips = 515012010;
constexpr UINT kImageCaptionlessFrame = 518001000;
constexpr UINT kImageImageButtonMark = 5000100;
constexpr UINT kImageIconLight = 5006000;
constexpr UINT kImageActiveButtonMark = 5009000;
constexpr UINT kImageInactiveButtonMark = 5010000;
constexpr UINT kImageCheckMarksLight = 5030100;
constexpr UINT kImageColourButtonMark = 5060100;
constexpr UINT kImageToggleDarkMark = 5300100;
constexpr UINT kImageComboArrow = 5303000;
constexpr UINT kImageIcon = 5306000;
constexpr UINT kImageCaptionButtons = 5306001;
constexpr UINT kImageCheckMarks = 5330100;
constexpr UINT kImageToolBoxButtonMark = 5360100;
constexpr UINT kImageIconDark = 5606000;
constexpr UINT kImageCheckMarksDark = 5660100;
constexpr UINT kImageTabStrip = 6002001;
constexpr UINT kImageTabFrame = 6302001;
constexpr UINT kImageTab = 6302002;
constexpr UINT kImageFieldFace = 6303000; // combo boxes' face and edits' border
constexpr UINT kImageComboArrowFace = 6303001;
constexpr UINT kImageCaption = 6306000;
constexpr UINT kImageFrame = 6306001;
constexpr UINT kImageProgressBarH = 6307000;
constexpr UINT kImageProgressBarV = 6307001;
constexpr UINT kImageProgressChannelH = 6307002;
constexpr UINT kImageProgressChannelV = 6307003;
constexpr UINT kImageCaptionDark = 6606000;
constexpr UINT kImageProgressBarHDark = 6607000;

} // namespace themeid
