// The JPEG and movie save-file dialogs: the quality preselected from the viewer configuration
// and what each choice gives back.
#include "api/config/tests/ConfigTestHost.h"
#include "api/dialogs/VDlgSaveAviWithCodec.h"
#include "api/dialogs/VDlgSaveJpegWithQuality.h"
#include "api/framework/tests/TestLookups.h"
#include "api/host/IVPropertyManager.h"
#include "api/config/VProperties.h"
#include "api/host/ObjectIds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace savedialogstest {

constexpr wchar_t kFilter[] = L"JPEG Files (*.jpg)|*.jpg|All Files (*.*)|*.*||";

std::string Config(const char* quality)
{
    return std::string("<viewer_config><General><Convert_Setting>") +
           (quality != nullptr ? std::string("<cvt_jpg_quality>") + quality + "</cvt_jpg_quality>" : std::string()) +
           "</Convert_Setting></General></viewer_config>";
}

} // namespace savedialogstest

TEST(SaveDialogs, TheJpegQualityStartsAtTheKeptValueUntilAnEntryIsPicked)
{
    using namespace savedialogstest;
    struct Case {
        const char* stored;
        int entry;
        int factor;
        int quality;
    };
    for (const Case& c : {Case{"1", 4, 1, 1}, Case{"5", 3, 5, 5}, Case{"10", 2, 10, 10}, Case{"15", 1, 15, 15},
                          Case{"25", 0, 25, 25}, Case{"7", 0, 25, 7}, Case{nullptr, 0, 25, 25},
                          Case{"abc", 0, 25, 25}, Case{"-3", 0, 25, 25}}) {
        SCOPED_TRACE(c.stored != nullptr ? c.stored : "absent");
        configtest::Lookups lookups;
        configtest::Settings settings;
        ASSERT_TRUE(settings.Load(Config(c.stored)));
        lookups.Set(corbant::kGlobalSettingManager, static_cast<IXSettingManager*>(&settings));
        CVDlgSaveJpegWithQuality dialog(L"jpg", nullptr, OFN_HIDEREADONLY, kFilter, nullptr);
        EXPECT_EQ(dialog.GetChoice(0), c.entry);
        EXPECT_EQ(dialog.GetQualityFactor(), c.factor);
        EXPECT_EQ(dialog.GetJpegQuality(), c.quality);
        // Picking another entry gives that entry's value from then on.
        ASSERT_TRUE(dialog.SetChoice(0, c.entry == 3 ? 2 : 3));
        EXPECT_EQ(dialog.GetJpegQuality(), c.entry == 3 ? 10 : 5);
        EXPECT_FALSE(dialog.SetChoice(0, 5));
        EXPECT_FALSE(dialog.SetChoice(1, 0));
    }
    configtest::Lookups none;
    CVDlgSaveJpegWithQuality dialog(L"jpg", nullptr, OFN_HIDEREADONLY, kFilter, nullptr);
    EXPECT_EQ(dialog.GetJpegQuality(), 25) << "no setting manager";
}

namespace savedialogstest {

class OptionSet : public CVProperties {
public:
    OptionSet() : CVProperties(L"OPTION") {}
    int UpdatePropertyXML() override { return ++stores; }
    int stores = 0;
};

// Option 12024 as the property manager offers it to its sets.
class CodecStore : public IVPropertyManager {
public:
    CVProperties* GetProperties(CString name) override { return name == L"OPTION" ? &options : nullptr; }
    int SetPropertyFirst(UINT id, void* in, void*) override
    {
        if (id != CVDlgSaveAviWithCodec::kCodecProperty)
            return 0;
        written.push_back(*static_cast<int*>(in));
        return 2;
    }
    int GetPropertyFirst(UINT id, void* out, void*) override
    {
        if (id != CVDlgSaveAviWithCodec::kCodecProperty)
            return 0;
        ++reads;
        *static_cast<int*>(out) = 4;
        return 2;
    }
    OptionSet options;
    std::vector<int> written;
    int reads = 0;
};

int PickXvid(CFileDialog& dialog, void*)
{
    dialog.SetChoice(0, 2);
    dialog.SetNumberText(0, L"3000");
    dialog.SetPathName(L"/tmp/movie.avi");
    return IDOK;
}

int KeepCodec(CFileDialog&, void*)
{
    return IDCANCEL;
}

} // namespace savedialogstest

TEST(SaveDialogs, TheMovieCodecStartsOnMpeg4APickIsStoredAndATypedRateIsReadBack)
{
    using namespace savedialogstest;
    using D = CVDlgSaveAviWithCodec;
    ScopedLookups lookups;
    CodecStore store;
    lookups.SetViewer(corbant::kViewerPropertyManager, static_cast<IVPropertyManager*>(&store));
    constexpr wchar_t kAvi[] = L"AVI Files (*.avi)|*.avi||";
    D dialog(L"avi", nullptr, OFN_HIDEREADONLY, kAvi, nullptr);
    EXPECT_EQ(store.reads, 1) << "read at start, not used";
    EXPECT_EQ(dialog.GetChoiceCount(), 1);
    EXPECT_EQ(dialog.GetNumberCount(), 1);
    EXPECT_TRUE(dialog.IsBitRateEnabled());
    EXPECT_EQ(dialog.GetSelectedIndex(), 1);
    EXPECT_EQ(dialog.GetCodecFactor(), 1);
    EXPECT_TRUE(dialog.IsCodecQualityAvailable());
    EXPECT_EQ(dialog.GetCodecQuality(), D::kDefaultBitRate);
    const struct {
        int index;
        const wchar_t* name;
        bool quality;
    } codecs[] = {{0, L"No Compression", false}, {1, L"MPEG4", true}, {2, L"XVID", true},
                  {3, L"WMV", true},             {4, L"MPEG2", true}, {5, L"FLV", true}};
    for (const auto& c : codecs) {
        EXPECT_EQ(D::GetCodecTypeString(c.index), c.name);
        ASSERT_TRUE(dialog.SelectCodec(c.index));
        EXPECT_EQ(dialog.GetCodecFactor(), c.index);
        EXPECT_EQ(dialog.IsCodecQualityAvailable() != FALSE, c.quality) << c.index;
        EXPECT_EQ(dialog.IsBitRateEnabled() != FALSE, c.quality) << "the field follows the codec";
        EXPECT_EQ(dialog.GetCodecQuality(), D::kDefaultBitRate) << "kept for every codec";
    }
    EXPECT_EQ(store.written, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(store.options.stores, 6);
    EXPECT_EQ(D::GetCodecTypeString(6), L"");
    EXPECT_EQ(D::GetCodecTypeString(-1), L"");
    EXPECT_FALSE(dialog.SelectCodec(6));
    EXPECT_EQ(store.written.size(), 6u);
    EXPECT_FALSE(dialog.SetChoice(1, 0)) << "the bit rate is no list";

    // Typed bit rates: each good one is read back at once; a refused one keeps the last.
    ASSERT_TRUE(dialog.SelectCodec(0));
    EXPECT_FALSE(dialog.SetBitRateText(L"500")) << "disabled with no compression";
    EXPECT_EQ(dialog.GetCodecQuality(), D::kDefaultBitRate);
    ASSERT_TRUE(dialog.SelectCodec(1));
    struct Typed {
        const wchar_t* text;
        bool taken;
        int rate;
    };
    for (const Typed& t : {Typed{L"750", true, 750}, Typed{L"", false, 750}, Typed{L"abc", false, 750},
                           Typed{L"12abc", false, 750}, Typed{L"1e3", false, 750}, Typed{L"0", false, 750},
                           Typed{L"-5", false, 750}, Typed{L"100001", false, 750},
                           Typed{L"99999999999", false, 750}, Typed{L" 4000 ", true, 4000},
                           Typed{L"1", true, 1}, Typed{L"100000", true, 100000}}) {
        SCOPED_TRACE(CStringA(t.text).GetString());
        EXPECT_EQ(dialog.SetBitRateText(t.text) != FALSE, t.taken);
        EXPECT_EQ(dialog.GetCodecQuality(), t.rate);
    }
    ASSERT_TRUE(dialog.SelectCodec(0));
    EXPECT_FALSE(dialog.IsCodecQualityAvailable());
    EXPECT_EQ(dialog.GetCodecQuality(), 100000) << "kept while no compression is chosen";

    // Run as the thumbnail bar runs it: a pick in the list is stored as it is made.
    store.written.clear();
    D picked(L"avi", nullptr, OFN_HIDEREADONLY, kAvi, nullptr);
    SetFileDialogHook(&PickXvid, nullptr);
    EXPECT_EQ(picked.DoModal(), IDOK);
    D kept(L"avi", nullptr, OFN_HIDEREADONLY, kAvi, nullptr);
    SetFileDialogHook(&KeepCodec, nullptr);
    EXPECT_EQ(kept.DoModal(), IDCANCEL);
    SetFileDialogHook(nullptr, nullptr);
    EXPECT_EQ(store.written, (std::vector<int>{2}));
    EXPECT_EQ(picked.GetCodecFactor(), 2);
    EXPECT_EQ(picked.GetCodecQuality(), 3000);
    EXPECT_EQ(kept.GetCodecQuality(), D::kDefaultBitRate);
}
