// The SOP index against a std::map model: the tree alone, and a series' index through random
// adds, sorts and removals.
#include "api/host/XmlHelpers.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/SopIndexMap.h"
#include "api/study/VAVLTree.h"
#include "api/study/VDataSeriesInfo.h"
#include "xml/MsXml.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

namespace sopindextest {

using Tree = CVAVLTree<_SOPINDEXMAP>;

// Height of the subtree; fails the test where a stored balance is wrong or off by more than 1.
int CheckedHeight(const Tree::Node* node, std::vector<std::wstring>& inOrder)
{
    // An absent subtree counts as height 0, so a leaf has height 1 and a leaf with a right child
    // has balance 1.
    if (node == nullptr)
        return 0;
    const int left = CheckedHeight(node->link[0], inOrder);
    // The item is taken between the two recursions, so a correctly ordered tree fills the list in
    // ascending UID order.
    inOrder.push_back(node->item->strSOPInstanceUID.str());
    const int right = CheckedHeight(node->link[1], inOrder);
    EXPECT_EQ(node->balance, right - left);
    EXPECT_LE(std::abs(right - left), 1);
    return 1 + std::max(left, right);
}

// The entry comes from new because the tree keeps it when Add returns null. When Add returns an
// earlier entry, the new one still belongs to the caller, who must delete it.
_SOPINDEXMAP* Entry(const std::wstring& uid, int index)
{
    auto* entry = new _SOPINDEXMAP;
    entry->strSOPInstanceUID = uid;
    entry->nIndex = index;
    return entry;
}

TEST(SopIndexTest, TreeFollowsAMapModelAndStaysBalanced)
{
    std::mt19937 random(1437);
    // 3000 possible UIDs against 10000 steps make both duplicate adds and removals of present keys
    // frequent.
    std::uniform_int_distribution<int> pick(0, 2999);
    std::uniform_int_distribution<int> action(0, 9);
    Tree tree(&CompareSOPIndex);
    std::map<std::wstring, int> model;
    for (int step = 0; step < 10000; ++step) {
        const std::wstring uid = L"1.2." + std::to_wstring(pick(random));
        _SOPINDEXMAP key;
        key.strSOPInstanceUID = uid;
        // Draws 0 to 5 add and 6 to 9 remove, so the tree grows while removals keep forcing it to
        // rebalance.
        if (action(random) < 6) {
            _SOPINDEXMAP* entry = Entry(uid, step);
            _SOPINDEXMAP* existing = tree.Add(entry);
            // emplace leaves an existing value alone, which is the same first-entry-wins rule that
            // the tree has to follow.
            const bool inserted = model.emplace(uid, step).second;
            EXPECT_EQ(existing == nullptr, inserted);
            if (existing != nullptr) {
                EXPECT_EQ(existing->nIndex, model[uid]) << "a duplicate keeps the first entry";
                delete entry;
            }
        } else {
            // Map keys are unique, so erase returns 1 or 0. The tree reports the same two outcomes
            // as 1 and -1.
            EXPECT_EQ(tree.Remove(&key), model.erase(uid) == 1 ? 1 : -1);
        }
        const _SOPINDEXMAP* found = tree.Find(&key);
        const auto it = model.find(uid);
        ASSERT_EQ(found != nullptr, it != model.end());
        if (found != nullptr) {
            EXPECT_EQ(found->nIndex, it->second);
        }
        if (step % 250 == 0 || step == 9999) {
            std::vector<std::wstring> inOrder;
            const int height = CheckedHeight(tree.GetRoot(), inOrder);
            ASSERT_EQ(tree.GetCount(), static_cast<int>(model.size()));
            std::vector<std::wstring> keys;
            for (const auto& [k, v] : model)
                keys.push_back(k);
            // The map orders by std::wstring, so CompareSOPIndex must order as text too: "1.2.10"
            // comes before "1.2.9".
            ASSERT_EQ(inOrder, keys);
            // An AVL tree of n nodes is at most about 1.44 * log2(n + 2) high. For 1000 entries
            // the limit here is about 14.5, so 14 levels pass and 15 fail.
            EXPECT_LE(height, 1.45 * std::log2(model.size() + 2.0));
        }
    }
    tree.RemoveAll();
    EXPECT_EQ(tree.GetCount(), 0);
    EXPECT_EQ(tree.GetRoot(), nullptr);
}

TEST(SopIndexTest, AscendingAndDescendingInsertionsStayBalanced)
{
    // Sorted input would turn an unbalanced tree into a list of 1000 levels. The two directions
    // put the load on opposite sides.
    for (bool ascending : {true, false}) {
        Tree tree(&CompareSOPIndex);
        std::vector<std::wstring> inOrder;
        for (int i = 0; i < 1000; ++i) {
            wchar_t uid[16];
            // Zero padding makes text order equal number order, so the insertions really are
            // monotonic.
            swprintf(uid, 16, L"%06d", ascending ? i : 999 - i);
            EXPECT_EQ(tree.Add(Entry(uid, i)), nullptr);
        }
        // 1000 nodes need at least 10 levels, since 9 levels hold 511, so 11 allows one level of
        // slack.
        EXPECT_LE(CheckedHeight(tree.GetRoot(), inOrder), 11);
        for (int i = 0; i < 1000; i += 2) {
            _SOPINDEXMAP key;
            wchar_t uid[16];
            swprintf(uid, 16, L"%06d", i);
            key.strSOPInstanceUID = uid;
            EXPECT_EQ(tree.Remove(&key), 1);
            EXPECT_EQ(tree.Remove(&key), -1);
        }
        // CheckedHeight appends to the list, so the UIDs of the first walk have to go before the
        // 500 odd ones are counted.
        inOrder.clear();
        CheckedHeight(tree.GetRoot(), inOrder);
        EXPECT_EQ(inOrder.size(), 500u);
    }
}

// One instance of a worklist element, multi-frame when asked.
CVDataInstanceInfo* NewInstance(CVDataSeriesInfo* series, const std::wstring& uid, int number, bool multiFrame)
{
    IXMLDOMNodePtr node = CreateXMLDocument(L"instance", FALSE);
    AppendChildElement(node, L"sop_instance_uid", CString(uid), 0);
    AppendChildElement(node, L"image_no", number, 0);
    for (int f = 0; f < (multiFrame ? 2 : 1); ++f)
        AppendChildElement(node, L"frame_info", L"", 0);
    return new CVDataInstanceInfo(0, node, series, 0);
}

struct ModelEntry {
    std::wstring uid;
    int number;
    bool multiFrame;
};

// The ASSERTs leave this helper but not the calling test, which goes on with its next step after a
// failure.
void ExpectIndexMatches(CVDataSeriesInfo& series, const std::vector<ModelEntry>& model, int step)
{
    ASSERT_EQ(series.GetInstanceCount(), static_cast<int>(model.size())) << step;
    std::map<std::wstring, int> first;
    for (size_t p = 0; p < model.size(); ++p) {
        // With duplicate UIDs the lowest position stays: for A, B, A the index must answer 0 for
        // A.
        first.emplace(model[p].uid, static_cast<int>(p));
        ASSERT_EQ(series.GetInstanceInfo(static_cast<int>(p))->GetSOPInstanceUID().str(), model[p].uid) << step;
    }
    for (const auto& [uid, position] : first)
        ASSERT_EQ(series.Instances().FindSOPIndex(CString(uid)), position) << step;
}

TEST(SopIndexTest, SeriesIndexFollowsAddsSortsAndRemovals)
{
    std::mt19937 random(2024);
    std::uniform_int_distribution<int> pick(0, 399);
    std::uniform_int_distribution<int> action(0, 999);
    CVDataSeriesInfo series;
    std::vector<ModelEntry> model;
    for (int step = 0; step < 10000; ++step) {
        const int a = action(random);
        if (a < 985) {
            const ModelEntry entry{L"1.2." + std::to_wstring(pick(random)), pick(random), pick(random) < 20};
            series.AddInstance(NewInstance(&series, entry.uid, entry.number, entry.multiFrame));
            model.push_back(entry);
        } else if (a < 993) {
            series.Instances().SortInstanceByImageNo();
            // The stable sort keeps instances of equal number in their earlier order, and the
            // series has to do the same or the positions differ.
            std::stable_sort(model.begin(), model.end(),
                             [](const ModelEntry& x, const ModelEntry& y) { return x.number < y.number; });
        } else if (a < 998) {
            series.RemoveMultiFrameInstanceInfo();
            model.erase(std::remove_if(model.begin(), model.end(), [](const ModelEntry& e) { return e.multiFrame; }),
                        model.end());
        } else if (!model.empty()) {
            const size_t kept = static_cast<size_t>(pick(random)) % model.size();
            // The UID is copied because remove_if moves entries about while the predicate still
            // compares against it.
            const std::wstring uid = model[kept].uid;
            // Every instance sharing the kept UID stays, duplicates included, not just the one
            // passed in.
            series.RemoveInstanceInfoExpectParam(series.GetInstanceInfo(static_cast<int>(kept)));
            model.erase(std::remove_if(model.begin(), model.end(), [&](const ModelEntry& e) { return e.uid != uid; }),
                        model.end());
        }
        // Sorts and removals shift positions, so they are checked at once, while plain adds are
        // sampled every 200 steps.
        if (a >= 985 || step % 200 == 0)
            ExpectIndexMatches(series, model, step);
    }
    ExpectIndexMatches(series, model, 10000);
    series.RemoveInstanceInfoAll();
    EXPECT_EQ(series.GetInstanceCount(), 0);
    EXPECT_EQ(series.Instances().FindSOPIndex(L"1.2.1"), -1);
}

} // namespace sopindextest
