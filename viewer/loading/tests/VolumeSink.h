// The main frame's side of a volume request, for the volume tests and benchmarks: a window
// that keeps the volume and progress documents the loader posts to it, and waits for the
// volume's own.
#pragma once

#include "api/host/XmlHelpers.h"
#include "api/instance/LVolume.h"
#include "ui/User.h"
#include "ui/Wnd.h"
#include "viewer/loading/VLoaderNotifier.h"

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace volumesink {

inline std::string TextAt(const IXMLDOMDocumentPtr& document, const wchar_t* xpath)
{
    CString text;
    GetNodeTextByXPath(document, xpath, text);
    return std::string(CStringA(text));
}

class VolumeSink : public CWnd {
public:
    std::vector<IXMLDOMDocumentPtr> documents;

    // Pumps the posted documents until the volume's own arrives (or the bound passes).
    IXMLDOMDocumentPtr WaitForVolume(std::chrono::seconds bound = std::chrono::seconds(60))
    {
        const auto until = std::chrono::steady_clock::now() + bound;
        // Each document is looked at once: a volume posts a progress document per percent.
        size_t seen = 0;
        while (std::chrono::steady_clock::now() < until) {
            AfxPumpPendingMessages();
            for (; seen < documents.size(); ++seen) {
                const std::string type = TextAt(documents[seen], L"//notification_message_type");
                if (type == "NMT_ORD_VOLUME_LOAD_INFO" || type == "NMT_ORD_VOLUME_ERROR_INFO")
                    return documents[seen];
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return nullptr;
    }
    // The volume the document announces; null for an error.
    static CLVolume* VolumeOf(const IXMLDOMDocumentPtr& document)
    {
        UINT_PTR address = 0;
        CString text;
        GetNodeTextByXPath(document, L"//volume_addr", text);
        return CVLoaderNotifier::ParseAddress(text, &address) ? reinterpret_cast<CLVolume*>(address) : nullptr;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != CVLoaderNotifier::kMsgLoaderNotify)
            return CWnd::WindowProc(message, wParam, lParam);
        std::unique_ptr<IXMLDOMDocumentPtr> posted(reinterpret_cast<IXMLDOMDocumentPtr*>(lParam));
        documents.push_back(*posted);
        return 0;
    }
};

} // namespace volumesink
