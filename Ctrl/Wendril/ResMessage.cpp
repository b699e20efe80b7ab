#include "Wendril/ResMessage.h"

#include "ui/User.h"

namespace {
std::vector<CString>* g_collector = nullptr;
} // namespace

void CResMessage::Show(const CString& text)
{
    if (g_collector) {
        g_collector->push_back(text);
        return;
    }
    ::MessageBoxW(nullptr, text, nullptr, MB_OK);
}

void CResMessage::SetCollector(std::vector<CString>* collector) { g_collector = collector; }
