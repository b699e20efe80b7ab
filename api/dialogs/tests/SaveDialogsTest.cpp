// The JPEG and movie save-file dialogs: the quality preselected from the viewer configuration
// and what each choice gives back.
#include "api/config/tests/ConfigTestHost.h"
#include "api/dialogs/VDlgSaveAviWithCodec.h"
#include "api/dialogs/VDlgSaveJpegWithQuality.h"

#include <gtest/gtest.h>

#include <string>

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

TEST(SaveDialogs, TheMovieCodecTakesABitRateOnlyWhenItCompresses)
{
    CVDlgSaveAviWithCodec dialog(L"avi", nullptr, OFN_HIDEREADONLY, L"AVI Files (*.avi)|*.avi||", nullptr);
    EXPECT_EQ(dialog.GetChoiceCount(), 2);
    EXPECT_EQ(dialog.GetCodecFactor(), 0);
    EXPECT_FALSE(dialog.IsCodecQualityAvailable());
    EXPECT_EQ(dialog.GetCodecQuality(), 0);
    for (int codec = 1; codec < CVDlgSaveAviWithCodec::kCodecCount; ++codec) {
        ASSERT_TRUE(dialog.SetChoice(0, codec));
        EXPECT_EQ(dialog.GetCodecFactor(), codec);
        EXPECT_TRUE(dialog.IsCodecQualityAvailable());
        EXPECT_EQ(dialog.GetCodecQuality(), CVDlgSaveAviWithCodec::kDefaultBitRate);
    }
    ASSERT_TRUE(dialog.SetChoice(1, 4));
    EXPECT_EQ(dialog.GetCodecQuality(), 8000);
    EXPECT_FALSE(dialog.SetChoice(0, CVDlgSaveAviWithCodec::kCodecCount));
}
