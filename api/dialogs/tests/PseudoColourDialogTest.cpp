// The pseudo-colour dialog run modally offscreen over a view that records what it is told: the
// profile's palettes or the built-in set, the mask band applied and dragged, the count's
// texts, deletion down to the last palette, and the list stored on OK only when it changed.
#include "api/config/tests/ConfigTestHost.h"
#include "api/render2d/VDlgPseudoColor.h"
#include "api/framework/IWindowSystem.h"
#include "api/framework/VAPIMLSupport.h"
#include "api/framework/UiWindowSystem.h"
#include "api/framework/WindowHelpers.h"
#include "api/framework/XmlBinary.h"
#include "api/host/IXCommonModule.h"
#include "api/host/ModuleMessageRecord.h"
#include "api/host/XmlHelpers.h"
#include "api/render2d/VView.h"
#include "ui/UiThread.h"
#include "ui/User.h"
#include "ui/WinMessages.h"
#include "ui/WinUserConst.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace pseudocolourdialogtest {

class View : public CVView {
public:
    int ProcessCommand(UINT) override { return 0; }
    int ProcessCommandUI(CCmdUI*) override { return 0; }
    int BuildContextMenu() override { return 0; }
    int ChangePalette(const void* entries, CString name) override
    {
        const auto* e = static_cast<const RGBQUAD*>(entries);
        last.assign(e, e + 256);
        names.push_back(name);
        return 2;
    }
    int GetAreaCalculationFromPseudo(int* count, int* width, int* height, double* sx, double* sy, int lower,
                                     int upper, int mode) override
    {
        asked = {lower, upper, mode};
        *count = 1234;
        *width = 64;
        *height = 64;
        *sx = 0.5;
        *sy = 0.25;
        return 1;
    }
    int RemovePalette() override
    {
        ++removed;
        return 2;
    }
    std::vector<RGBQUAD> last;
    std::vector<CString> names;
    std::vector<int> asked;
    int removed = 0;
};

// The study list: answers the profile's read with the given bytes (none: no answer) and keeps
// what a store sends.
class StudyList : public IXCommonModule {
public:
    int Send(UINT id, IXCommonModule*, void* data) override
    {
        auto* record = static_cast<ModuleMessageRecord*>(data);
        requests[id] = record->first ? record->first->Getxml() : CString();
        if (id == 1514 && answer != nullptr)
            AppendChildElementBinary(record->second, L"component", answer->data(), static_cast<int>(answer->size()), 0);
        if (id == 1513) {
            unsigned char* bytes = nullptr;
            int length = 0;
            GetNodeBinaryValue(SelectSingleNode(record->first, L"//component"), &bytes, &length);
            stored.assign(bytes, bytes + length);
            delete[] bytes;
        }
        return 1;
    }
    int Request(UINT, IXCommonModule*, void*, void*) override { return 1; }
    int Init(PFN_GLOBAL_OBJECT) override { return 1; }
    std::vector<BYTE>* answer = nullptr;
    std::map<UINT, CString> requests;
    std::vector<BYTE> stored;
};

INT_PTR RunDialog(CVDlgPseudoColor& dialog, const std::function<void(CVDlgPseudoColor&)>& steps)
{
    corbant::IWindowSystem* previous = corbant::SetWindowSystem(&corbant::UiWindowSystem::Instance());
    MakeUiThread();
    RunOnUiThreadAfter(50, [&] { steps(dialog); });
    const INT_PTR result = DOMODAL(&dialog);
    corbant::SetWindowSystem(previous);
    return result;
}

void Command(CVDlgPseudoColor& d, int id, int code = BN_CLICKED)
{
    ::SendMessageW(d.m_hWnd, WM_COMMAND, MAKEWPARAM(id, code), 0);
}

std::wstring Text(CVDlgPseudoColor& d, int id)
{
    wchar_t text[64] = L"";
    ::GetWindowTextW(::GetDlgItem(d.m_hWnd, id), text, 64);
    return text;
}

void Mouse(CVDlgPseudoColor& d, UINT message, CPoint at, UINT flags)
{
    ::SendMessageW(d.m_hWnd, message, flags, MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y)));
}

std::vector<BYTE> Stream(const std::vector<std::pair<CString, BYTE>>& palettes)
{
    std::vector<CVPaletteObject> objects;
    for (const auto& p : palettes) {
        std::vector<RGBQUAD> e(256, RGBQUAD{p.second, p.second, p.second, 0});
        objects.emplace_back(p.first, e.data());
    }
    std::vector<const CVPaletteObject*> pointers;
    for (const auto& o : objects)
        pointers.push_back(&o);
    std::vector<BYTE> bytes;
    EXPECT_TRUE(CVPaletteList::WriteStream(pointers, bytes));
    return bytes;
}

struct Host {
    Host()
    {
        EXPECT_TRUE(settings.Load("<viewer_config/>"));
        lookups.Set(corbant::kGlobalSettingManager, static_cast<IXSettingManager*>(&settings));
        lookups.Set(corbant::kGlobalStudyListModule, static_cast<IXCommonModule*>(&studyList));
    }
    configtest::Lookups lookups;
    configtest::Settings settings;
    StudyList studyList;
    View view;
};

} // namespace pseudocolourdialogtest

TEST(PseudoColourDialog, MasksCountsDeletesAndStoresTheProfileList)
{
    using namespace pseudocolourdialogtest;
    Host host;
    std::vector<BYTE> profile = Stream({{L"DARK", 10}, {L"LIGHT", 200}});
    host.studyList.answer = &profile;
    CVDlgPseudoColor dialog(&host.view, L"LIGHT", nullptr);
    const INT_PTR result = RunDialog(dialog, [&](CVDlgPseudoColor& d) {
        EXPECT_EQ(d.List().GetCount(), 2);
        ASSERT_FALSE(host.view.names.empty());
        EXPECT_EQ(host.view.names.back(), CString(L"LIGHT")) << "the view's palette is selected";
        EXPECT_EQ(Text(d, CVDlgPseudoColor::kUpperField), L"255");
        EXPECT_EQ(Text(d, CVDlgPseudoColor::kLowerField), L"0");
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(d.m_hWnd, CVDlgPseudoColor::kCalculate)));

        d.CheckRadioButton(CVDlgPseudoColor::kNone, CVDlgPseudoColor::kOutside, CVDlgPseudoColor::kInside);
        Command(d, CVDlgPseudoColor::kInside);
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(d.m_hWnd, CVDlgPseudoColor::kCalculate)));
        EXPECT_EQ(Text(d, CVDlgPseudoColor::kUpperField), L"156");
        EXPECT_EQ(Text(d, CVDlgPseudoColor::kLowerField), L"100");
        int red = 0;
        for (int i = 0; i < 256; ++i) {
            const RGBQUAD& e = host.view.last[static_cast<size_t>(i)];
            const bool isRed = e.rgbRed == 255 && e.rgbGreen == 0 && e.rgbBlue == 0;
            red += isRed ? 1 : 0;
            EXPECT_EQ(isRed, i >= 100 && i <= 156) << i;
        }
        EXPECT_EQ(red, 57);

        // The lower limit taken at its line and dragged above the upper one pushes it along;
        // past the bar's end the limits stop at 255.
        const CRect bar = d.GetBarRect();
        Mouse(d, WM_MOUSEMOVE, CPoint(bar.left - 8, d.LimitY(100) + 1), 0);
        Mouse(d, WM_LBUTTONDOWN, CPoint(bar.left - 8, d.LimitY(100) + 1), MK_LBUTTON);
        Mouse(d, WM_MOUSEMOVE, CPoint(bar.left, d.LimitY(200)), MK_LBUTTON);
        EXPECT_EQ(d.GetLower(), 200);
        EXPECT_EQ(d.GetUpper(), 200);
        Mouse(d, WM_MOUSEMOVE, CPoint(bar.left, bar.top - 40), MK_LBUTTON);
        EXPECT_EQ(d.GetLower(), 255);
        EXPECT_EQ(d.GetUpper(), 255);
        Mouse(d, WM_MOUSEMOVE, CPoint(bar.left, bar.bottom + 40), 0);
        Mouse(d, WM_MOUSEMOVE, CPoint(bar.left, bar.bottom + 40), MK_LBUTTON);
        EXPECT_EQ(d.GetLower(), 255) << "a move without a button ended the drag";

        Command(d, CVDlgPseudoColor::kCalculate);
        EXPECT_EQ(host.view.asked, (std::vector<int>{255, 255, 1}));
        EXPECT_EQ(Text(d, CVDlgPseudoColor::kCountField), L"1234");
        EXPECT_EQ(Text(d, CVDlgPseudoColor::kShareField), L"30.13"); // 1234 * 100 / 4096
        EXPECT_EQ(Text(d, CVDlgPseudoColor::kAreaField), L"154.25"); // 1234 * 0.5 * 0.25

        Command(d, CVDlgPseudoColor::kRemove);
        EXPECT_EQ(host.view.removed, 1);

        // "Add" with a typed name that is listed already: the name is made unique.
        bool edited = false;
        RunOnUiThreadAfter(50, [&] {
            const HWND editor = ::FindWindowW(nullptr, CVAPIMLSupport::GetString(77));
            ASSERT_NE(editor, nullptr);
            const HWND name = ::GetDlgItem(editor, 32776);
            wchar_t proposed[64] = L"";
            ::GetWindowTextW(name, proposed, 64);
            EXPECT_EQ(std::wstring(proposed), L"LIGHT_0");
            ::SetWindowTextW(name, L"DARK");
            ::SendMessageW(editor, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            edited = true;
        });
        Command(d, CVDlgPseudoColor::kAdd);
        EXPECT_TRUE(edited);
        EXPECT_EQ(d.List().GetCount(), 3);
        EXPECT_EQ(d.CurrentName(), CString(L"DARK_0"));
        EXPECT_EQ(host.view.names.back(), CString(L"DARK_0"));

        Command(d, CVDlgPseudoColor::kDelete); // the last of several: the one before is selected
        EXPECT_EQ(d.CurrentName(), CString(L"LIGHT"));
        Command(d, CVDlgPseudoColor::kDelete);
        EXPECT_EQ(d.List().GetCount(), 1);
        EXPECT_EQ(d.CurrentName(), CString(L"DARK"));
        Command(d, CVDlgPseudoColor::kDelete); // the only one stays
        EXPECT_EQ(d.List().GetCount(), 1);
        EXPECT_TRUE(d.IsChanged());
        Command(d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    const CString request = host.studyList.requests[1514];
    EXPECT_NE(request.Find(L"<section>VIEWER</section>"), -1) << request.GetString();
    EXPECT_NE(request.Find(L"<entry>2D_PSEUDO_COLOR</entry>"), -1);
    EXPECT_NE(request.Find(L"action=\"USER_PROFILE\""), -1);
    const auto stored = CVPaletteList::ReadStream(host.studyList.stored.data(), host.studyList.stored.size());
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]->GetTitle(), CString(L"DARK"));
    EXPECT_EQ(stored[0]->GetPalette()[7].rgbRed, 10);
}

TEST(PseudoColourDialog, WithoutAUsableProfileTheBuiltInSetIsOfferedAndNothingIsStored)
{
    using namespace pseudocolourdialogtest;
    std::vector<BYTE> empty = Stream({});
    std::vector<BYTE> damaged = {0xFF, 0xFF, 0xFF, 0x7F, 3, 'A'};
    for (std::vector<BYTE>* answer : {static_cast<std::vector<BYTE>*>(nullptr), &empty, &damaged}) {
        SCOPED_TRACE(answer == nullptr ? 0 : answer->size());
        Host host;
        host.studyList.answer = answer;
        CVDlgPseudoColor dialog(&host.view, L"not listed", nullptr);
        const INT_PTR result = RunDialog(dialog, [&](CVDlgPseudoColor& d) {
            EXPECT_EQ(d.List().GetCount(), 26);
            EXPECT_EQ(d.CurrentName(), CString(L"BLUE-YELLOW")) << "the first when the name is not listed";
            Command(d, CVDlgPseudoColor::kDelete);
            Command(d, IDCANCEL);
        });
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_EQ(host.studyList.requests.count(1513), 0u);
    }
}
