#include "Wendril/ResMessage.h"

#include "base/DebugOutput.h"

namespace {
std::vector<CString>* g_collector = nullptr;
} // namespace

void CResMessage::Show(const CString& text)
{
    if (g_collector) {
        g_collector->push_back(text);
        return;
    }
    OutputDebugString(text + L"\n");
}

void CResMessage::SetCollector(std::vector<CString>* collector) { g_collector = collector; }
