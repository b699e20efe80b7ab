// What the toolbox windows share: the zoom band of a monitor and its resource manager, the
// viewer library's own bitmaps and dialog templates, and the making and running of one tool
// button (a function-unit module and a tool id).
#pragma once

#include "base/CString.h"
#include "base/Module.h"
#include "base/Types.h"
#include "ui/WinDef.h"
#include "viewer/module/HalvexExport.h"

#include <memory>

class CEXResMngr;
class CImageList;
class CWnd;
struct _BUTTON_INFO;
class CXButtonBase;
class CXButtonBmp;

namespace toolbox {

// Background of every toolbox window and the transparent colour of the tool bitmaps.
constexpr COLORREF kBackground = RGB(108, 111, 133);
constexpr COLORREF kToolMask = RGB(255, 0, 255);
constexpr UINT kRefreshTool = 32833;
constexpr UINT kToolboxCursor = 6053;

// The exam navigation buttons' and the more button's images, by zoom band (ordinary, high, very
// high).
constexpr UINT kPrevExamImage = 6056;
constexpr UINT kPrevExamImageHigh = 6303;
constexpr UINT kPrevExamImageVeryHigh = 6059;
constexpr UINT kNextExamImage = 6057;
constexpr UINT kNextExamImageHigh = 6302;
constexpr UINT kNextExamImageVeryHigh = 6060;
constexpr UINT kMoreImage = 6058;
constexpr UINT kMoreImageHigh = 6304;
constexpr UINT kMoreImageVeryHigh = 6061;

// 1 below 120 percent, 2 below 160, else 3.
HALVEX_EXPORT int ZoomBand(int percent);
// The image id of the band (band 1, 2, 3).
HALVEX_EXPORT UINT BandImage(int percent, UINT band1, UINT band2, UINT band3);
// The resource manager of the band (global objects 1008, 1012, 1011); null when missing.
HALVEX_EXPORT CEXResMngr* BandResManager(int percent);

// The viewer library's resource module with the toolbox bitmaps registered in it, and the
// library's file name (the part of its path after the last folder separator).
HALVEX_EXPORT HINSTANCE ViewerResources();
HALVEX_EXPORT CString ViewerLibraryFileName();
// Registers the dialog templates 1000, 1001, 1003 and 1010 once.
HALVEX_EXPORT void RegisterToolboxTemplates();

// A tool's button (the tool id as control id), themed for the zoom, or null when the GUI data
// manager has no button information for the tool.
HALVEX_EXPORT std::unique_ptr<CXButtonBmp> MakeToolButton(CWnd* parent, HINSTANCE module, UINT toolId, int percent,
                                                          bool mask);
// Whether the button is a radio (mode) tool.
HALVEX_EXPORT bool IsRadioToolButton(const CXButtonBase* button);
// Hands the tool to its module's GUI controller and, when the controller takes it as a mode
// and the tool is a radio tool, selects it in the toolbar-container data; the answer.
HALVEX_EXPORT int RunToolboxTool(CWnd* window, HINSTANCE module, UINT toolId, bool radio);
// Records the tool as the most recent one.
HALVEX_EXPORT void RecordRecentTool(HINSTANCE module, UINT toolId);
// The loaded module of a toolbox item's file name; null when none is loaded.
HALVEX_EXPORT HINSTANCE ModuleOfToolFile(const CString& fileName);

// The picture that follows the pointer while a tool is dragged: the tool's cell of its strip
// (the large one above 100 and below 160 percent) scaled to a square of side pixels, put into a
// new one-picture image list. The GUI data manager keeps the strips as bitmap handles. False
// when the tool has no strip.
HALVEX_EXPORT bool MakeToolDragImage(CImageList& images, const _BUTTON_INFO& info, int percent, int side);
// The drag image of a strip's first square picture (its top left, the strip's width high),
// scaled to side by side with the tools' mask colour.
HALVEX_EXPORT bool MakeStripDragImage(CImageList& images, HBITMAP strip, int side);

// int(value x percent / 100) with the ratio as a single-precision value.
inline int Scaled(float value, int percent)
{
    return static_cast<int>(value * (static_cast<float>(percent) / 100.0f));
}

} // namespace toolbox
