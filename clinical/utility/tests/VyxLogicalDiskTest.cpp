#include "utility/VyxLogicalDisk.h"

#include "SaltrekTestSupport.h"

#include "common/VyxCallBack.h"

#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using saltrektest::Narrow;
using saltrektest::Wide;

namespace {

// lsblk's devices of a size, by /dev name: name -> bytes.
std::map<std::string, unsigned long long> LsblkSizes()
{
    std::string out;
    testkit::RunTool("lsblk -bJ -o PATH,SIZE | /usr/bin/python3 -c \"import json,sys\n"
                     "def walk(ds):\n"
                     "  for d in ds:\n"
                     "    print(d['path'], d['size'] or 0)\n"
                     "    walk(d.get('children', []))\n"
                     "walk(json.load(sys.stdin)['blockdevices'])\"",
                     &out);
    std::map<std::string, unsigned long long> sizes;
    std::istringstream in(out);
    std::string path;
    unsigned long long size = 0;
    while (in >> path >> size)
        if (size > 0)
            sizes[path] = size;
    return sizes;
}

std::vector<__Vyx_PHYSICAL_DISK> Listed(VyxLogicalDisk& disks)
{
    std::vector<__Vyx_PHYSICAL_DISK> out;
    for (int i = 0; i < disks.GetCount(); ++i) {
        __Vyx_PHYSICAL_DISK disk;
        EXPECT_TRUE(disks.GetDriveInfo(i, disk));
        out.push_back(disk);
    }
    return out;
}

// A loop device over a file the test made, detached again at the end; none where the machine
// gives no loop devices.
class LoopDevice {
public:
    explicit LoopDevice(const fs::path& image, unsigned long long bytes)
    {
        { std::ofstream(image) << ""; }
        fs::resize_file(image, bytes);
        std::string out;
        if (testkit::RunTool("losetup -f --show " + testkit::Quote(image) + " 2>&1", &out) == 0 && out.rfind("/dev/loop", 0) == 0)
            m_device = out.substr(0, out.find('\n'));
        else
            m_why = out;
    }
    ~LoopDevice()
    {
        if (!m_device.empty())
            testkit::RunTool("losetup -d " + m_device);
    }
    const std::string& Device() const { return m_device; }
    const std::string& Why() const { return m_why; }

private:
    std::string m_device;
    std::string m_why;
};

struct FormatReports {
    std::vector<std::pair<UINT, LONG_PTR>> seen;
};
FormatReports* g_formatReports = nullptr;

int RecordFormat(__Vyx_NOTIFY* notify, DWORD)
{
    g_formatReports->seen.emplace_back(notify->nCode, notify->lParam);
    return 0;
}

} // namespace

TEST(VyxLogicalDisk, ListingMatchesLsblkAndDf)
{
    VyxLogicalDisk disks;
    const int count = disks.EnumerateLogicalDisk();
    EXPECT_EQ(count, disks.GetCount());
    const auto listed = Listed(disks);
    std::map<std::string, unsigned long long> ours;
    for (const auto& disk : listed)
        ours[Narrow(disk.strName)] = disk.nSize;
    EXPECT_EQ(ours, LsblkSizes());

    for (const auto& disk : listed) {
        if (disk.strFileSystem.IsEmpty())
            continue;
        std::string out;
        ASSERT_EQ(testkit::RunTool("df -B1 --output=avail " + Narrow(disk.strName) + " | tail -1", &out), 0);
        const long long avail = std::atoll(out.c_str());
        // Other programs write meanwhile: the same within a little.
        EXPECT_LT(std::llabs(static_cast<long long>(disk.nFreeSpace) - avail), 256ll << 20) << Narrow(disk.strName);
    }
    __Vyx_PHYSICAL_DISK none;
    EXPECT_FALSE(disks.GetDriveInfo(-1, none));
    EXPECT_FALSE(disks.GetDriveInfo(disks.GetCount(), none));

    // Another thread lists the same.
    int fromThread = -1;
    std::thread other([&] {
        VyxLogicalDisk elsewhere;
        fromThread = elsewhere.EnumerateLogicalDisk();
    });
    other.join();
    EXPECT_EQ(fromThread, count);

    VyxLogicalDisk removable;
    removable.EnumerateRemovalDisk();
    for (const auto& disk : Listed(removable)) {
        EXPECT_EQ(disk.nDriveType, 2);
        EXPECT_TRUE(disk.nMediaType == 11 || disk.nMediaType == 0);
        EXPECT_EQ(ours.count(Narrow(disk.strName)), 1u);
    }
    // A fixed disk is never formatted.
    for (const auto& disk : listed)
        if (disk.nDriveType == 3) {
            EXPECT_FALSE(disks.Format_FAT32(disk.strName, "X", TRUE, nullptr)) << Narrow(disk.strName);
        }
    EXPECT_FALSE(disks.Format_FAT32(L"/dev/../dev/null", "X", TRUE, nullptr));
    EXPECT_FALSE(disks.Format_FAT32(L"/etc/passwd", "X", TRUE, nullptr));
    EXPECT_FALSE(disks.Format_FAT32(L"", "X", TRUE, nullptr));
}

TEST(VyxLogicalDisk, FormatsADiskImageReadBackByBlkid)
{
    const fs::path dir = saltrektest::Scratch("logicaldisk_format");
    LoopDevice loop(dir / "stick.img", 64ull << 20);
    if (loop.Device().empty())
        GTEST_SKIP() << "no loop device on this machine: " << loop.Why();
    VyxLogicalDisk disks;
    disks.EnumerateRemovalDisk();
    bool listed = false;
    for (const auto& disk : Listed(disks))
        if (Narrow(disk.strName) == loop.Device()) {
            listed = true;
            EXPECT_EQ(disk.nSize, 64ull << 20);
        }
    EXPECT_TRUE(listed);

    FormatReports reports;
    g_formatReports = &reports;
    VyxCallBack receiver(&RecordFormat, 0);
    ASSERT_TRUE(disks.Format_FAT32(Wide(loop.Device()), "PELIDOR", TRUE, &receiver));
    EXPECT_EQ(disks.IsFormatting(), 0);
    EXPECT_EQ(disks.GetFormatResult(), 1);
    ASSERT_GE(reports.seen.size(), 2u);
    EXPECT_EQ(reports.seen.front().first, 1u);
    EXPECT_EQ(reports.seen.back(), (std::pair<UINT, LONG_PTR>{2u, 1}));
    std::string out;
    ASSERT_EQ(testkit::RunTool("blkid -p -o export " + loop.Device(), &out), 0) << out;
    EXPECT_NE(out.find("TYPE=vfat"), std::string::npos) << out;
    EXPECT_NE(out.find("VERSION=FAT32"), std::string::npos) << out;
    EXPECT_NE(out.find("LABEL=PELIDOR"), std::string::npos) << out;

    if (fs::exists("/usr/sbin/mkfs.ntfs") || fs::exists("/sbin/mkfs.ntfs")) {
        reports.seen.clear();
        ASSERT_TRUE(disks.Format_NTFS(Wide(loop.Device()), "Images", TRUE, &receiver));
        EXPECT_EQ(reports.seen.back(), (std::pair<UINT, LONG_PTR>{2u, 1}));
        ASSERT_EQ(testkit::RunTool("blkid -p -o export " + loop.Device(), &out), 0) << out;
        EXPECT_NE(out.find("TYPE=ntfs"), std::string::npos) << out;
        EXPECT_NE(out.find("LABEL=Images"), std::string::npos) << out;
    }
    g_formatReports = nullptr;
}
