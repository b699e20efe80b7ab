#include "api/video/VClipBoard.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/IVLayoutManager.h"
#include "api/render2d/VDib.h"
#include "base/CString.h"
#include "ui/Bitmap.h"
#include "ui/Clipboard.h"
#include "ui/Gdi.h"

namespace vclipboard {

// A device bitmap of the picture; null when the layer cannot make one.
HBITMAP DeviceCopyOfDib(CVDib& dib)
{
    BITMAPINFOHEADER* header = dib.GetBMPHeader();
    // Without a device context the bitmap is compatible with the screen.
    return ::CreateDIBitmap(nullptr, header, CBM_INIT, dib.GetBMPImage(), reinterpret_cast<const BITMAPINFO*>(header),
                            DIB_RGB_COLORS);
}

} // namespace vclipboard

CVClipBoard::~CVClipBoard() = default;

int CVClipBoard::CanClipBoardCopy()
{
    return 1;
}

int CVClipBoard::AddDIB(CVDib* dib)
{
    if (dib == nullptr || dib->GetBMPHeader() == nullptr || dib->IsCompressed() != 0)
        return 0;
    const CSize size = dib->GetDimensions();
    if (size.cx == 0 || size.cy == 0)
        return 0;
    HBITMAP bitmap = vclipboard::DeviceCopyOfDib(*dib);
    if (bitmap == nullptr)
        return 0;
    if (!::OpenClipboard(nullptr)) {
        ::DeleteObject(bitmap);
        return 0;
    }
    ::EmptyClipboard();
    // The clipboard owns the bitmap once it takes it.
    const bool taken = ::SetClipboardData(CF_BITMAP, bitmap) != nullptr;
    ::CloseClipboard();
    if (!taken)
        ::DeleteObject(bitmap);
    return taken ? 1 : 0;
}

int CVClipBoard::AddDDB(CBitmap* bitmap)
{
    if (bitmap == nullptr || bitmap->GetSafeHandle() == nullptr)
        return 0;
    BITMAP info{};
    if (bitmap->GetBitmap(&info) == 0 || info.bmWidth <= 0 || info.bmHeight <= 0 || !::OpenClipboard(nullptr))
        return 0;
    ::EmptyClipboard();
    HGDIOBJ handle = bitmap->GetSafeHandle();
    const bool taken = ::SetClipboardData(CF_BITMAP, handle) != nullptr;
    ::CloseClipboard();
    // The clipboard deletes what it takes; the CBitmap must not delete it again.
    if (taken)
        bitmap->Detach();
    return taken ? 1 : 0;
}

int CVClipBoard::Capture(int type, CVDisplay* display)
{
    const int tool = type == 2 ? 10141 : type == 4 ? 10142 : type == 5 ? 10143 : 0;
    auto* layout = GetViewerObject<IVLayoutManager>(corbant::kViewerLayoutManager);
    if (tool == 0 || display == nullptr || layout == nullptr)
        return 0;
    int kind = tool;
    CString name;
    CBitmap picture;
    layout->DoCommand(corbant::kLayoutCapture, &kind, &name, &picture);
    AddDDB(&picture);
    return 1;
}
