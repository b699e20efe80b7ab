// Share paths become smb:// addresses with every segment encoded, so that no character of a
// path can change the host, the share or the login the client uses.
#include "share/ShareFile.h"

#include <gtest/gtest.h>

TEST(ShareFile, PathsBecomeAddressesWithoutLogins)
{
    const struct {
        const wchar_t* path;
        const wchar_t* url;
    } cases[] = {
        {L"\\\\host\\share\\folder\\file.dcm", L"smb://host/share/folder/file.dcm"},
        {L"//host/share/a b/c#d.dcm", L"smb://host/share/a%20b/c%23d.dcm"},
        {L"\\\\127.0.0.1\\images", L"smb://127.0.0.1/images"},
        {L"\\\\user:secret@host\\share\\x", L"smb://user%3Asecret%40host/share/x"},
        {L"\\\\host\\share\\..\\other", L"smb://host/share/../other"},
        {L"\\\\host", L""},
        {L"", L""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(ShareUrlFromPath(c.path).GetString(), c.url) << c.path;
}

TEST(ShareFile, UnreachableShareFailsWithAnError)
{
    CShareFile file;
    int error = 0;
    ShareLogin login{L"nobody", L"wrong", L""};
    // Port 9 on loopback: nothing listens there.
    EXPECT_FALSE(file.Open(L"\\\\127.0.0.1\\none\\file", login, 9, &error));
    EXPECT_NE(error, 0);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.Read(nullptr, 1), -1);
    EXPECT_FALSE(CShareFile::Connect(L"\\\\host", login, 9, &error));
}
