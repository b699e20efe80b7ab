// The library's start and end: the drawing layer started, the default face set and the
// drawing classes whose code is here registered with the object factory.
#include "gdi/TolvaskLibrary.h"

#include "gdi/TolvaskOBJ_Box.h"
#include "gdi/TolvaskOBJ_Cell.h"
#include "gdi/TolvaskOBJ_Custom.h"
#include "gdi/TolvaskOBJ_Ellipse.h"
#include "gdi/TolvaskOBJ_Face.h"
#include "gdi/TolvaskOBJ_Image.h"
#include "gdi/TolvaskOBJ_Line.h"
#include "gdi/TolvaskOBJ_Polygon.h"
#include "gdi/TolvaskOBJ_Polyline.h"
#include "gdi/TolvaskOBJ_Table.h"
#include "gdi/TolvaskOBJ_Text.h"
#include "gdi/TolvaskOBJ_TiedText.h"
#include "gdi/TolvaskOBJ_Value.h"
#include "gdi/Tolvask_Util.h"

#include "ui/GdiPlus.h"

namespace tolvask_library {

// Ties GDI+ to the lifetime of one object: the constructor starts it and registers the classes,
// the destructor ends it. After a failed start the object still exists, but no font is set and no
// class is registered.
class Library {
public:
    Library()
    {
        Gdiplus::GdiplusStartupInput input;
        // With its background thread suppressed, GDI+ hands back a hook and an unhook function,
        // which have to be called after startup and before shutdown.
        input.SuppressBackgroundThread = TRUE;
        Gdiplus::GdiplusStartupOutput output;
        if (Gdiplus::GdiplusStartup(&m_token, &input, &output) != Gdiplus::Ok)
            return;
        m_unhook = output.NotificationUnhook;
        if (!output.NotificationHook || output.NotificationHook(&m_hookToken) != Gdiplus::Ok) {
            // Startup itself had succeeded, so it is undone here; m_started stays 0 and keeps the
            // destructor from shutting down a second time.
            Gdiplus::GdiplusShutdown(m_token);
            return;
        }
        m_started = 1;
        Tolvask_Util::SetDefaultFontName(L"Arial");
        // For the box, cell, custom, ellipse, face and image classes the name equals the string
        // their GetClassNameW returns; keep the two in step.
        Tolvask_Util::RegisterObject(L"TolvaskOBJ_Text", RUNTIME_CLASS(TolvaskOBJ_Text));
        Tolvask_Util::RegisterObject(L"TolvaskOBJ_Value", RUNTIME_CLASS(TolvaskOBJ_Value));
        Tolvask_Util::RegisterObject(L"TolvaskOBJ_Line", RUNTIME_CLASS(TolvaskOBJ_Line));
        Tolvask_Util::RegisterObject(L"TolvaskOBJ_Face", RUNTIME_CLASS(TolvaskOBJ_Face));
        Tolvask_Util::RegisterObject(L"TolvaskOBJ_Box", RUNTIME_CLASS(TolvaskOBJ_Box));
        Tolvask_Util::RegisterObject(L"TolvaskOBJ_Ellipse", RUNTIME_CLASS(TolvaskOBJ_Ellipse));
        Tolvask_Util::RegisterObject(L"TolvaskOBJ_Table", RUNTIME_CLASS(TolvaskOBJ_Table));
        Tolvask_Util::RegisterObject(L"TolvaskOBJ_TiedText", RUNTIME_CLASS(TolvaskOBJ_TiedText));
        Tolvask_Util::RegisterObject(L"TolvaskOBJ_Cell", RUNTIME_CLASS(TolvaskOBJ_Cell));
        Tolvask_Util::RegisterObject(L"TolvaskOBJ_Custom", RUNTIME_CLASS(TolvaskOBJ_Custom));
        Tolvask_Util::RegisterObject(L"TolvaskOBJ_Polyline", RUNTIME_CLASS(TolvaskOBJ_Polyline));
        Tolvask_Util::RegisterObject(L"TolvaskOBJ_Polygon", RUNTIME_CLASS(TolvaskOBJ_Polygon));
        Tolvask_Util::RegisterObject(L"TolvaskOBJ_Image", RUNTIME_CLASS(TolvaskOBJ_Image));
    }
    ~Library()
    {
        if (!m_started)
            return;
        // m_hookToken is valid here because m_started is set only after the hook call succeeded.
        if (m_unhook)
            m_unhook(m_hookToken);
        Gdiplus::GdiplusShutdown(m_token);
    }
    // A copy would unhook and shut down with the same tokens again.
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    int IsStarted() const { return m_started; }

private:
    ULONG_PTR m_token = 0;
    ULONG_PTR m_hookToken = 0;
    Gdiplus::NotificationUnhookProc m_unhook = nullptr;
    int m_started = 0;
};

// Constructed during static initialisation and destroyed at the module's end, so no caller has to
// start or stop anything.
const Library library;

}  // namespace tolvask_library

int TolvaskLibrary::IsStarted() { return tolvask_library::library.IsStarted(); }
