#include "mammo/MammoStepTable.h"

namespace zeltomammo {

namespace {

constexpr MammoView kRightCC{false, L"R", L"CC"};
constexpr MammoView kLeftCC{false, L"L", L"CC"};
constexpr MammoView kRightMLO{false, L"R", L"MLO"};
constexpr MammoView kLeftMLO{false, L"L", L"MLO"};
constexpr MammoView kPriorRightCC{true, L"R", L"CC"};
constexpr MammoView kPriorLeftCC{true, L"L", L"CC"};
constexpr MammoView kPriorRightMLO{true, L"R", L"MLO"};
constexpr MammoView kPriorLeftMLO{true, L"L", L"MLO"};

} // namespace

const std::vector<MammoStepRow>& StepTable()
{
    // Right breast left of the left one, as the films hang; the priors beside or below.
    static const std::vector<MammoStepRow> table = {
        {5002, {kRightCC, kLeftCC, kRightMLO, kLeftMLO}},
        {5005, {kRightCC, kLeftCC}},
        {5004, {kRightMLO, kLeftMLO}},
        {5000, {kRightCC, kLeftCC, kPriorRightCC, kPriorLeftCC}},
        {5014, {kRightMLO, kLeftMLO, kPriorRightMLO, kPriorLeftMLO}},
        {5015, {kRightCC, kPriorRightCC}},
        {5009, {kLeftCC, kPriorLeftCC}},
        {5011, {kRightMLO, kPriorRightMLO}},
        {5008, {kLeftMLO, kPriorLeftMLO}},
        {5010, {kPriorRightCC, kPriorLeftCC, kPriorRightMLO, kPriorLeftMLO}},
    };
    return table;
}

const MammoStepRow* FindStepRow(UINT id)
{
    for (const MammoStepRow& row : StepTable())
        if (row.id == id)
            return &row;
    return nullptr;
}

const MammoView& ViewForUnit(const MammoStepRow& row, std::size_t unit)
{
    return row.views[unit % row.views.size()];
}

bool IsView(const MammoView& view, const CString& laterality, const CString& position)
{
    CString side = laterality;
    CString where = position;
    side.Trim();
    where.Trim();
    return !side.IsEmpty() && !where.IsEmpty() && side.CompareNoCase(view.side) == 0 &&
           where.CompareNoCase(view.position) == 0;
}

int FindViewRow(const MammoView& view, const std::vector<CString>& lateralities, const std::vector<CString>& positions)
{
    for (std::size_t i = 0; i < lateralities.size() && i < positions.size(); ++i)
        if (IsView(view, lateralities[i], positions[i]))
            return static_cast<int>(i);
    return -1;
}

} // namespace zeltomammo
