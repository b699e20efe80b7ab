// The zip reader: plain member names only, and what a missing archive answers; its archives
// from Python's zipfile are read through the ECG fetch of the instance record's tests.
#include "codecs/ZipReader.h"

#include <gtest/gtest.h>

TEST(ZipReader, OnlyPlainMemberNamesAreExtractable)
{
    const struct {
        const char* name;
        bool plain;
    } cases[] = {{"ECG.MWF", true}, {"a b.xml", true}, {"", false}, {".", false}, {"..", false},
                 {"../x", false}, {"a/b", false}, {"/abs", false}, {"a\\b", false}, {"c:x", false},
                 {"tab\there", false}, {"..x", true}};
    for (const auto& c : cases)
        EXPECT_EQ(codecs::ZipReader::IsPlainName(c.name), c.plain) << c.name;
    codecs::ZipReader zip;
    EXPECT_FALSE(zip.Open("/nonexistent/archive.zip"));
    EXPECT_EQ(zip.MemberCount(), -1);
    std::string name;
    EXPECT_FALSE(zip.MemberName(0, name));
    EXPECT_FALSE(zip.Extract(0, "/tmp"));
}
