// The view-parameter trigger of the protocol editor: the panel's property text goes into the
// selected box when the selection moves, its layout into the box at the current display set
// when the panel comes up, and nothing happens for another extra value or without a panel.
#include "api/render2d/VWndViewParam.h"
#include "viewer/module/VWndViewParamTrigger.h"
#include "viewer/protocol/HPUIRecords.h"
#include "viewer/protocol/VHPUIParam.h"

#include "api/framework/IVObserver.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace viewparamtriggertest {

class Panel : public CVWndViewParam {
public:
    Panel() : CVWndViewParam(CSize(100, 100)) {}
    int SetViewParam(void*) override { return 0; }
    int SetPropertyNode(IXMLDOMNodePtr) override { return 0; }
    int ApplyViewParam(void* value) override
    {
        *static_cast<CString*>(value) = property;
        return 1;
    }
    int ResetViewParam(int) override { return 0; }
    CString property;
};

// Records the codes the model tells its observers.
class Listener : public IVObserver {
public:
    int Update(CVSubject*, std::uint64_t packedId) override
    {
        codes.push_back(packedId);
        return 1;
    }
    std::vector<std::uint64_t> codes;
};

// One image set of two boxes on monitor 0, the second selected; a third box on monitor 1.
void Fill(CVHPUIParam& model)
{
    _HPUIVMINFO first;
    first.Selected = 1;
    first.SelectedBox = 1;
    for (const wchar_t* type : {L"2D", L"2D"}) {
        auto box = std::make_unique<_HPUIIBINFO>();
        box->ViewType = type;
        box->FUProperty = L"old";
        first.Boxes.push_back(std::move(box));
    }
    model.InsertVirtualMonitor(0, first);
    _HPUIVMINFO second;
    auto box = std::make_unique<_HPUIIBINFO>();
    box->ViewType = L"2D";
    box->Monitor = 1;
    second.Boxes.push_back(std::move(box));
    model.InsertVirtualMonitor(1, second);
}

} // namespace viewparamtriggertest

TEST(ViewParamTrigger, ThePanelsTextAndLayoutGoIntoTheModelsBoxOnlyForAnExtraValueOfZero)
{
    using namespace viewparamtriggertest;
    CVHPUIParam model;
    Fill(model);
    _HPUIIBINFO* selected = model.GetSelectedImageBox();
    ASSERT_NE(selected, nullptr);
    _HPUIIBINFO* other = model.GetVirtualMonitorAt(0)->Boxes[0].get();
    Panel panel;
    panel.property = L"<FU_Property>new</FU_Property>";
    panel.SetLayout(CSize(3, 2));
    Listener listener;
    model.Attach(&listener);
    CVWndViewParamTrigger trigger;
    // Without a panel nothing changes.
    EXPECT_EQ(trigger.Update(&model, 1009, 0), 1);
    EXPECT_EQ(selected->FUProperty, CString(L"old"));
    trigger.SetViewParamWnd(&panel);
    // Another extra value, or another subject, changes nothing either.
    EXPECT_EQ(trigger.Update(&model, (std::uint64_t{1} << 32) | 1009u), 1);
    EXPECT_EQ(trigger.Update(nullptr, 1009, 0), 1);
    EXPECT_EQ(selected->FUProperty, CString(L"old"));
    EXPECT_EQ(trigger.Update(&model, std::uint64_t{1009}), 1);
    EXPECT_EQ(selected->FUProperty, panel.property);
    EXPECT_EQ(other->FUProperty, CString(L"old"));
    // An empty property text, or a box of no view type, keeps the box's.
    panel.property.Empty();
    EXPECT_EQ(trigger.Update(&model, 1012, 0), 1);
    EXPECT_EQ(selected->FUProperty, CString(L"<FU_Property>new</FU_Property>"));
    panel.property = L"third";
    selected->ViewType.Empty();
    trigger.Update(&model, 1012, 0);
    EXPECT_EQ(selected->FUProperty, CString(L"<FU_Property>new</FU_Property>"));
    selected->ViewType = L"2D";
    trigger.Update(&model, 1012, 0);
    EXPECT_EQ(selected->FUProperty, CString(L"third"));
    // The panel coming up: its columns and rows into the box, then 1010 to the model's observers.
    listener.codes.clear();
    EXPECT_EQ(trigger.Update(&model, 10000, 0), 1);
    EXPECT_EQ(selected->ImageColumns, 3);
    EXPECT_EQ(selected->ImageRows, 2);
    EXPECT_EQ(other->ImageColumns, 1);
    EXPECT_EQ(listener.codes, (std::vector<std::uint64_t>{1010}));
    model.Detach(&listener);
}
