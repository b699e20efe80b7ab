// The drawing functions of the layer, with Windows' names, arguments and results.
// Device contexts draw into memory bitmaps or into a window's surface; coordinates are
// logical units (MM_TEXT: pixels, shifted by the window and viewport origins).
#pragma once

#include "ui/GdiConst.h"
#include "ui/UiExport.h"
#include "ui/WinDef.h"

// Objects.
PLATFORM_UI_EXPORT HPEN CreatePen(int style, int width, COLORREF color);
PLATFORM_UI_EXPORT HPEN CreatePenIndirect(const LOGPEN* lp);
PLATFORM_UI_EXPORT HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* lb, DWORD styleCount, const DWORD* styles);
PLATFORM_UI_EXPORT HBRUSH CreateSolidBrush(COLORREF color);
PLATFORM_UI_EXPORT HBRUSH CreateHatchBrush(int hatch, COLORREF color);
PLATFORM_UI_EXPORT HBRUSH CreatePatternBrush(HBITMAP pattern);
PLATFORM_UI_EXPORT HBRUSH CreateBrushIndirect(const LOGBRUSH* lb);
PLATFORM_UI_EXPORT HBRUSH GetSysColorBrush(int index);
PLATFORM_UI_EXPORT HFONT CreateFontIndirectW(const LOGFONTW* lf);
PLATFORM_UI_EXPORT HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                  DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCWSTR face);
PLATFORM_UI_EXPORT HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
PLATFORM_UI_EXPORT HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
PLATFORM_UI_EXPORT HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* bmi, UINT usage, void** bits, HANDLE section,
                         DWORD offset);
PLATFORM_UI_EXPORT HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* bmi, UINT usage);
constexpr DWORD CBM_INIT = 4;
PLATFORM_UI_EXPORT HGDIOBJ GetStockObject(int index);
PLATFORM_UI_EXPORT BOOL DeleteObject(HGDIOBJ object);
PLATFORM_UI_EXPORT int GetObjectW(HGDIOBJ object, int size, void* out);
PLATFORM_UI_EXPORT DWORD GetObjectType(HGDIOBJ object);
PLATFORM_UI_EXPORT HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
PLATFORM_UI_EXPORT HGDIOBJ GetCurrentObject(HDC dc, UINT type);
PLATFORM_UI_EXPORT LONG GetBitmapBits(HBITMAP bitmap, LONG size, void* bits);
PLATFORM_UI_EXPORT LONG SetBitmapBits(HBITMAP bitmap, DWORD size, const void* bits);
PLATFORM_UI_EXPORT int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* bmi, UINT usage);
PLATFORM_UI_EXPORT int SetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* bmi,
              UINT usage);
PLATFORM_UI_EXPORT BOOL GdiFlush();

// Device contexts.
PLATFORM_UI_EXPORT HDC CreateCompatibleDC(HDC dc);
PLATFORM_UI_EXPORT BOOL DeleteDC(HDC dc);
PLATFORM_UI_EXPORT int SaveDC(HDC dc);
PLATFORM_UI_EXPORT BOOL RestoreDC(HDC dc, int saved);
PLATFORM_UI_EXPORT int GetDeviceCaps(HDC dc, int index);
PLATFORM_UI_EXPORT COLORREF SetTextColor(HDC dc, COLORREF color);
PLATFORM_UI_EXPORT COLORREF GetTextColor(HDC dc);
PLATFORM_UI_EXPORT COLORREF SetBkColor(HDC dc, COLORREF color);
PLATFORM_UI_EXPORT COLORREF GetBkColor(HDC dc);
PLATFORM_UI_EXPORT int SetBkMode(HDC dc, int mode);
PLATFORM_UI_EXPORT int GetBkMode(HDC dc);
PLATFORM_UI_EXPORT int SetROP2(HDC dc, int rop2);
PLATFORM_UI_EXPORT int GetROP2(HDC dc);
PLATFORM_UI_EXPORT int SetStretchBltMode(HDC dc, int mode);
PLATFORM_UI_EXPORT int GetStretchBltMode(HDC dc);
PLATFORM_UI_EXPORT UINT SetTextAlign(HDC dc, UINT align);
PLATFORM_UI_EXPORT UINT GetTextAlign(HDC dc);
PLATFORM_UI_EXPORT int SetMapMode(HDC dc, int mode);
PLATFORM_UI_EXPORT int GetMapMode(HDC dc);
PLATFORM_UI_EXPORT COLORREF SetDCBrushColor(HDC dc, COLORREF color);
PLATFORM_UI_EXPORT COLORREF SetDCPenColor(HDC dc, COLORREF color);
PLATFORM_UI_EXPORT BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* old);
PLATFORM_UI_EXPORT BOOL GetViewportOrgEx(HDC dc, POINT* out);
PLATFORM_UI_EXPORT BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, POINT* old);
PLATFORM_UI_EXPORT BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT* old);
PLATFORM_UI_EXPORT BOOL GetWindowOrgEx(HDC dc, POINT* out);
PLATFORM_UI_EXPORT BOOL OffsetWindowOrgEx(HDC dc, int dx, int dy, POINT* old);
PLATFORM_UI_EXPORT BOOL LPtoDP(HDC dc, POINT* points, int count);
PLATFORM_UI_EXPORT BOOL DPtoLP(HDC dc, POINT* points, int count);
PLATFORM_UI_EXPORT BOOL SetBrushOrgEx(HDC dc, int x, int y, POINT* old);
PLATFORM_UI_EXPORT HWND WindowFromDC(HDC dc);

// Clipping (regions in device units).
PLATFORM_UI_EXPORT int SelectClipRgn(HDC dc, HRGN region);
PLATFORM_UI_EXPORT int ExtSelectClipRgn(HDC dc, HRGN region, int mode);
PLATFORM_UI_EXPORT int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
PLATFORM_UI_EXPORT int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
PLATFORM_UI_EXPORT int OffsetClipRgn(HDC dc, int dx, int dy);
PLATFORM_UI_EXPORT int GetClipBox(HDC dc, RECT* out);
PLATFORM_UI_EXPORT int GetClipRgn(HDC dc, HRGN out);
PLATFORM_UI_EXPORT BOOL PtVisible(HDC dc, int x, int y);
PLATFORM_UI_EXPORT BOOL RectVisible(HDC dc, const RECT* rect);

// Regions.
PLATFORM_UI_EXPORT HRGN CreateRectRgn(int left, int top, int right, int bottom);
PLATFORM_UI_EXPORT HRGN CreateRectRgnIndirect(const RECT* rect);
PLATFORM_UI_EXPORT HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
PLATFORM_UI_EXPORT HRGN CreateEllipticRgnIndirect(const RECT* rect);
PLATFORM_UI_EXPORT HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int ew, int eh);
PLATFORM_UI_EXPORT HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode);
PLATFORM_UI_EXPORT HRGN CreatePolyPolygonRgn(const POINT* points, const INT* counts, int polygons, int fillMode);
PLATFORM_UI_EXPORT int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode);
PLATFORM_UI_EXPORT BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom);
PLATFORM_UI_EXPORT int OffsetRgn(HRGN region, int dx, int dy);
PLATFORM_UI_EXPORT int GetRgnBox(HRGN region, RECT* out);
PLATFORM_UI_EXPORT BOOL PtInRegion(HRGN region, int x, int y);
PLATFORM_UI_EXPORT BOOL RectInRegion(HRGN region, const RECT* rect);
PLATFORM_UI_EXPORT BOOL EqualRgn(HRGN a, HRGN b);
PLATFORM_UI_EXPORT BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush);
PLATFORM_UI_EXPORT BOOL FrameRgn(HDC dc, HRGN region, HBRUSH brush, int w, int h);
PLATFORM_UI_EXPORT BOOL InvertRgn(HDC dc, HRGN region);
PLATFORM_UI_EXPORT BOOL PaintRgn(HDC dc, HRGN region);

// Lines, shapes and pixels.
PLATFORM_UI_EXPORT BOOL MoveToEx(HDC dc, int x, int y, POINT* old);
PLATFORM_UI_EXPORT BOOL LineTo(HDC dc, int x, int y);
PLATFORM_UI_EXPORT BOOL GetCurrentPositionEx(HDC dc, POINT* out);
PLATFORM_UI_EXPORT BOOL Polyline(HDC dc, const POINT* points, int count);
PLATFORM_UI_EXPORT BOOL PolylineTo(HDC dc, const POINT* points, DWORD count);
PLATFORM_UI_EXPORT BOOL PolyPolyline(HDC dc, const POINT* points, const DWORD* counts, DWORD polylines);
PLATFORM_UI_EXPORT BOOL Polygon(HDC dc, const POINT* points, int count);
PLATFORM_UI_EXPORT BOOL PolyPolygon(HDC dc, const POINT* points, const INT* counts, int polygons);
PLATFORM_UI_EXPORT int SetPolyFillMode(HDC dc, int mode);
PLATFORM_UI_EXPORT BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
PLATFORM_UI_EXPORT BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int ew, int eh);
PLATFORM_UI_EXPORT BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
PLATFORM_UI_EXPORT BOOL Arc(HDC dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye);
PLATFORM_UI_EXPORT BOOL Pie(HDC dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye);
PLATFORM_UI_EXPORT BOOL Chord(HDC dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye);
PLATFORM_UI_EXPORT BOOL PolyBezier(HDC dc, const POINT* points, DWORD count);
PLATFORM_UI_EXPORT int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
PLATFORM_UI_EXPORT int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
PLATFORM_UI_EXPORT BOOL InvertRect(HDC dc, const RECT* rect);
PLATFORM_UI_EXPORT BOOL DrawFocusRect(HDC dc, const RECT* rect);
PLATFORM_UI_EXPORT BOOL DrawEdge(HDC dc, RECT* rect, UINT edge, UINT flags);
PLATFORM_UI_EXPORT COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
PLATFORM_UI_EXPORT BOOL SetPixelV(HDC dc, int x, int y, COLORREF color);
PLATFORM_UI_EXPORT COLORREF GetPixel(HDC dc, int x, int y);

// Block transfers.
PLATFORM_UI_EXPORT BOOL PatBlt(HDC dc, int x, int y, int w, int h, DWORD rop);
PLATFORM_UI_EXPORT BOOL BitBlt(HDC dest, int x, int y, int w, int h, HDC src, int xs, int ys, DWORD rop);
PLATFORM_UI_EXPORT BOOL StretchBlt(HDC dest, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs, DWORD rop);
PLATFORM_UI_EXPORT BOOL TransparentBlt(HDC dest, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs,
                    UINT transparent);
PLATFORM_UI_EXPORT BOOL AlphaBlend(HDC dest, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs,
                BLENDFUNCTION blend);
PLATFORM_UI_EXPORT BOOL MaskBlt(HDC dest, int x, int y, int w, int h, HDC src, int xs, int ys, HBITMAP mask, int xm,
             int ym, DWORD rop);
PLATFORM_UI_EXPORT int StretchDIBits(HDC dc, int x, int y, int w, int h, int xs, int ys, int ws, int hs, const void* bits,
                  const BITMAPINFO* bmi, UINT usage, DWORD rop);
PLATFORM_UI_EXPORT int SetDIBitsToDevice(HDC dc, int x, int y, DWORD w, DWORD h, int xs, int ys, UINT start, UINT lines,
                      const void* bits, const BITMAPINFO* bmi, UINT usage);

// Text.
PLATFORM_UI_EXPORT BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int count);
PLATFORM_UI_EXPORT BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                 const INT* dx);
PLATFORM_UI_EXPORT int DrawTextW(HDC dc, LPCWSTR text, int count, RECT* rect, UINT format);
PLATFORM_UI_EXPORT BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, SIZE* out);
PLATFORM_UI_EXPORT BOOL GetTextExtentExPointW(HDC dc, LPCWSTR text, int count, int maxExtent, INT* fit, INT* dx, SIZE* out);
PLATFORM_UI_EXPORT BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* out);
PLATFORM_UI_EXPORT int GetTextFaceW(HDC dc, int count, LPWSTR out);
PLATFORM_UI_EXPORT int SetTextCharacterExtra(HDC dc, int extra);
PLATFORM_UI_EXPORT DWORD GetTabbedTextExtentW(HDC dc, LPCWSTR text, int count, int tabs, const INT* tabStops);
PLATFORM_UI_EXPORT BOOL GetCharWidth32W(HDC dc, UINT first, UINT last, INT* out);

#define TextOut TextOutW
#define ExtTextOut ExtTextOutW
#define DrawText DrawTextW
#define GetTextExtentPoint32 GetTextExtentPoint32W
#define GetTextExtentExPoint GetTextExtentExPointW
#define GetTextMetrics GetTextMetricsW
#define GetTextFace GetTextFaceW
#define CreateFont CreateFontW
#define CreateFontIndirect CreateFontIndirectW
#define GetObject GetObjectW
#define GetCharWidth32 GetCharWidth32W

// System colours and metrics.
PLATFORM_UI_EXPORT DWORD GetSysColor(int index);
