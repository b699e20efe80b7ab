// The local-page HTML view: a page with its picture beside it, text that only looks like
// script, a picture named by an address on the network, and a page that is not there.
#include "ui/HtmlView.h"
#include "ui/WinApp.h"

#include <QApplication>
#include <QImage>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The view does not hand out its browser, so the first text browser among the application's
// widgets is taken and its visible area drawn into an image. The image is null if there is none.
QImage ShownPixels()
{
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* browser = qobject_cast<QTextBrowser*>(widget))
            return browser->viewport()->grab().toImage();
    return {};
}

class HtmlViewTest : public ::testing::Test {
protected:
    // The picture must be on disk before a page names it, and the parent window must exist before
    // its child. A failed assertion here keeps the test body from running.
    void SetUp() override
    {
        folder = std::filesystem::path(PELIDOR_TEST_TMP) / "htmlview";
        std::filesystem::create_directories(folder);
        QImage picture(60, 40, QImage::Format_RGB32);
        picture.fill(QColor(0, 0, 255));
        ASSERT_TRUE(picture.save(QString::fromStdString((folder / "mark.png").string())));
        ASSERT_TRUE(parent.CreateEx(0, nullptr, L"Pages", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
        ASSERT_TRUE(view.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &parent, 1001));
    }

    std::wstring Write(const std::string& name, const std::string& html) const
    {
        // The stream is a temporary, closed at the end of this statement, so the page is complete
        // on disk before its path is returned.
        std::ofstream(folder / name) << html;
        return (folder / name).wstring();
    }

    std::filesystem::path folder;
    CWnd parent;
    // Declared after the parent, so it is destroyed first.
    CHtmlViewCtrl view;
};

TEST_F(HtmlViewTest, ShowsALocalPageWithItsPictureAndNoScript)
{
    const std::wstring page =
        Write("page.htm", "<html><body bgcolor='#FFFFFF'><p>Findings: none</p><img src='mark.png'>"
                          "<img src='http://127.0.0.1:9/far.png'><script>document.write('ran')</script>"
                          "<p>&lt;script&gt;x&lt;/script&gt;</p></body></html>");
    EXPECT_TRUE(view.Navigate(page.c_str()));
    EXPECT_EQ(view.GetLocation(), CString(page.c_str()));
    const CString text = view.GetPlainText();
    EXPECT_GE(text.Find(L"Findings: none"), 0);
    EXPECT_GE(text.Find(L"<script>x</script>"), 0);
    // Find gives -1 for text that is absent. The word would appear only if the script had run or
    // its source were shown as text.
    EXPECT_LT(text.Find(L"ran"), 0);
    // Lets waiting messages through, so that layout and painting can happen before the pixels are
    // taken.
    for (int i = 0; i < 5; ++i)
        AfxPumpPendingMessages();
    const QImage shown = ShownPixels();
    ASSERT_FALSE(shown.isNull());
    int blue = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            blue += shown.pixelColor(x, y) == QColor(0, 0, 255) ? 1 : 0;
    // Nine tenths of the picture's 2400 pixels, 2160, are enough.
    EXPECT_GE(blue, 60 * 40 * 9 / 10) << "the picture beside the page is not drawn";
}

TEST_F(HtmlViewTest, AMissingPageLeavesTheViewEmptyAndATextTakesItsPlace)
{
    const std::wstring missing = (folder / "gone.htm").wstring();
    EXPECT_FALSE(view.Navigate(missing.c_str()));
    EXPECT_EQ(view.GetLocation(), CString(missing.c_str()));
    EXPECT_TRUE(view.GetPlainText().IsEmpty());
    EXPECT_FALSE(view.Navigate(folder.wstring().c_str())) << "a folder is no page";
    view.SetHtml(L"<p>Nothing to show.</p>");
    EXPECT_EQ(view.GetPlainText(), CString(L"Nothing to show."));
    // The failed visit to the folder still changed the location, and SetHtml replaced the text
    // without touching it.
    EXPECT_EQ(view.GetLocation(), CString(folder.wstring().c_str()));
}

} // namespace
