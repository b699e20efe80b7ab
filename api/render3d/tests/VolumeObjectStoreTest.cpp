// The stored forms of a volume object: the XML node names a ".msk" that Python reads with struct
// and zlib, a fresh data unit restores mask and records from it, names stay inside
// "Demofolder" whatever the keys hold, and bad files or streams change nothing.
#include "api/render3d/tests/ObjectVolumeFixture.h"
#include "testkit/PythonServer.h"

#include "api/framework/VPresentationStateAgent.h"
#include "base/MemFile.h"

#include <cstdint>

namespace {

namespace fs = std::filesystem;

// Saves a volume object to an XML node with a mask file, or to a stream, and loads it into fresh
// scenes to compare voxels, object count and names. SaveParam and LoadParam pick the form from the
// argument: a pointer to the node pointer, or an agent whose target is a memory file. The XML
// route writes the mask file during the save and keeps its path in the node, so later loads need
// the same node, and tests redirect a load by editing that path. Damaged input is made by patching
// bytes of a good save.
constexpr int kStoreW = 24, kStoreH = 20, kStoreD = 12;

// Runs the Python script and hands back what it printed. The exit status goes to the caller
// unchecked, since each test decides what it means.
std::string MaskFileReader(const std::string& arguments, int* status)
{
    std::string output;
    *status = testkit::RunPython(testkit::Quote(fs::path(PELIDOR_TEST_DATA) / "mask_file_reader.py") +
                                     " " + arguments,
                                 &output);
    return output;
}

// Lowest byte first whatever the host's order, so 15 becomes 0F 00 00 00. Used to overwrite header
// words of a saved file.
std::vector<unsigned char> StoreWord32(std::uint32_t v)
{
    return {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v >> 16),
            static_cast<unsigned char>(v >> 24)};
}

class ObjectStoreTest : public ::testing::Test {
protected:
    ObjectStoreTest() : env(::testing::UnitTest::GetInstance()->current_test_info()->name()) {}

    // A second object (slot 1) as a box, then one dilation of it.
    static void Shape(ObjectScene& scene)
    {
        int slot = -1;
        ASSERT_EQ(scene.object->SetParam(30114, &slot, nullptr), 2);
        // Slot 0 covers the whole volume and the box adds bit 1 on top, so its 6 x 4 x 4 = 96
        // voxels read 0x03 and overlapping objects are stored too.
        std::vector<unsigned char> mask(scene.SliceBytes() * scene.depth, 0x01);
        for (int z = 4; z < 8; ++z)
            for (int y = 5; y < 9; ++y)
                for (int x = 6; x < 12; ++x)
                    mask[z * scene.SliceBytes() + y * scene.width + x] |= 0x02;
        scene.WriteMask(mask);
        int position = 1;
        ASSERT_EQ(scene.object->SetParam(30116, &position, nullptr), 2);
        CString name(L"Liver tumour");
        scene.object->SetParam(30156, &name, &position);
    }
    // Root is handed back because the tests load from the same document or change its path. Every
    // call builds a new document and saves again.
    CString SaveXml(ObjectScene& scene, IXMLDOMNodePtr& root)
    {
        root = CreateXMLDocument(L"_VolumeObject", TRUE);
        EXPECT_EQ(scene.object->SaveParam(static_cast<void*>(&root)), 2);
        return GetChildText(root, L"ObjectMask");
    }
    fs::path MaskFolder() const { return env.folder / "Demofolder"; }

    ObjectLookups env;
};

TEST_F(ObjectStoreTest, AMaskFileRoundTripsByteExactIntoAFreshUnit)
{
    ObjectScene scene(kStoreW, kStoreH, kStoreD);
    Shape(scene);
    IXMLDOMNodePtr root;
    const CString path = SaveXml(scene, root);
    ASSERT_FALSE(path.IsEmpty());
    EXPECT_EQ(fs::path(path.GetString()).parent_path(), MaskFolder());
    const std::vector<unsigned char> saved = scene.ReadMask();
    // The mask as raw bytes, the reference the script checks the saved file against.
    WriteBytes(env.folder / "raw.bin", saved);
    int status = 0;
    const std::string out = MaskFileReader(testkit::Quote(fs::path(path.GetString())) + " " +
                                       testkit::Quote(env.folder / "raw.bin") + " 24 20",
                                   &status);
    EXPECT_EQ(status, 0) << out;
    // For 12 slices the script has to print 14.
    EXPECT_EQ(out, std::to_string(kStoreD + 2) + "\n");
    // Byte for byte Python's own level-1 streams of the same slices: the slices above and below
    // the box repeat, and a repeated slice is given its neighbour's stream.
    MaskFileReader("compress " + testkit::Quote(env.folder / "raw.bin") + " " + testkit::Quote(env.folder / "python.msk") +
                       " 24 20",
                   &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(ReadBytes(fs::path(path.GetString())), ReadBytes(env.folder / "python.msk"));

    const fs::path xml = env.folder / "object.xml";
    ASSERT_TRUE(SaveOwnerDocument(root, CString(xml.wstring().c_str())));
    std::string name;
    EXPECT_EQ(testkit::RunTool("xmllint --xpath 'string(/_VolumeObject/Object1/Name)' " + testkit::Quote(xml), &name), 0);
    // Drops the trailing newline of the tool's output. If there is nothing else, npos + 1 wraps to
    // 0 and the name is simply empty.
    EXPECT_EQ(name.substr(0, name.find_last_not_of("\n") + 1), "Liver tumour");
    std::string show;
    testkit::RunTool("xmllint --xpath 'string(/_VolumeObject/Object1/Show)' " + testkit::Quote(xml), &show);
    EXPECT_EQ(show.substr(0, 1), "1");

    ObjectScene fresh(kStoreW, kStoreH, kStoreD);
    // Shows that the fresh mask differs beforehand; otherwise the equality after loading would
    // prove nothing.
    EXPECT_NE(fresh.ReadMask(), saved);
    EXPECT_EQ(fresh.object->LoadParam(static_cast<void*>(&root)), 2);
    EXPECT_EQ(fresh.ReadMask(), saved);
    EXPECT_EQ(fresh.Count(), 2);
    CString loaded;
    int position = 1;
    fresh.object->GetParam(30156, &loaded, &position);
    EXPECT_EQ(loaded, L"Liver tumour") << "names are read whole";
    EXPECT_NEAR(fresh.CubicCentimetres(1), scene.CubicCentimetres(1), 1e-12);

    // The stream form carries the same voxels.
    CMemFile file;
    CVPresentationStateAgent agent;
    agent.SetTarget(&file);
    EXPECT_EQ(scene.object->SaveParam(&agent), 2);
    ObjectScene streamed(kStoreW, kStoreH, kStoreD);
    CMemFile in(file.Data().data(), static_cast<UINT>(file.Data().size()));
    CVPresentationStateAgent reader;
    reader.SetTarget(&in);
    // Here -1 does not mean that nothing was loaded: the mask and both objects must have arrived.
    // The XML form answers 2 instead.
    EXPECT_EQ(streamed.object->LoadParam(&reader), -1);
    EXPECT_EQ(streamed.ReadMask(), saved);
    EXPECT_EQ(streamed.Count(), 2);
}

TEST_F(ObjectStoreTest, NamesStayInsideTheMaskFolder)
{
    // The parts that could climb or start a path appear in either key, and the comparison of the
    // parent folder catches both.
    for (const auto& keys : {std::pair<std::wstring, std::wstring>{L"../x", L"a/b"}, {L"..", L"/etc/passwd"}}) {
        ObjectScene scene(kStoreW, kStoreH, kStoreD, keys.first, keys.second);
        Shape(scene);
        IXMLDOMNodePtr root;
        const fs::path path(SaveXml(scene, root).GetString());
        EXPECT_EQ(path.parent_path(), MaskFolder());
        // The file must really have been written, not just named.
        EXPECT_TRUE(fs::exists(path));
        EXPECT_EQ(path.filename().wstring().find(L'/'), std::wstring::npos);
    }
    // Two saves within a second: base.msk and base_0.msk.
    ObjectScene scene(kStoreW, kStoreH, kStoreD);
    Shape(scene);
    for (int attempt = 0; attempt < 5; ++attempt) {
        IXMLDOMNodePtr a, b;
        const fs::path first(SaveXml(scene, a).GetString());
        const fs::path second(SaveXml(scene, b).GetString());
        const std::wstring stem = first.stem().wstring();
        // With a start position of 0, rfind matches at the beginning or not at all, so anything
        // but 0 means the stems differ within their first 14 characters.
        if (second.stem().wstring().rfind(stem.substr(0, 14), 0) != 0) {
            // The second went past a second boundary: its name would take the next try's first.
            fs::remove(first);
            fs::remove(second);
            continue;
        }
        // The suffix is appended to the whole first stem, which keeps the earlier file from being
        // overwritten.
        EXPECT_EQ(second.stem().wstring(), stem + L"_0");
        break;
    }
}

TEST_F(ObjectStoreTest, BadFilesAndPathsLeaveTheObjectsAsTheyAre)
{
    ObjectScene scene(kStoreW, kStoreH, kStoreD);
    Shape(scene);
    IXMLDOMNodePtr root;
    const fs::path good(SaveXml(scene, root).GetString());
    const std::vector<unsigned char> file = ReadBytes(good);
    ObjectScene target(kStoreW, kStoreH, kStoreD);
    // One target serves all cases below, so damage done by any of them would also show in those
    // that follow.
    const std::vector<unsigned char> untouched = target.ReadMask();
    const int count = target.Count();

    std::vector<unsigned char> lying = file;
    // The word at offset 4 becomes 15. The temporary vector lives until the end of the statement,
    // so copying from its begin() is valid.
    std::copy_n(StoreWord32(kStoreD + 3).begin(), 4, lying.begin() + 4);
    std::vector<unsigned char> pastEnd = file;
    // 0x7FFFFFF0 is still positive as a signed 32-bit value, but adding 16 or more to it
    // overflows, so a check that adds first would be fooled.
    std::copy_n(StoreWord32(0x7FFFFFF0u).begin(), 4, pastEnd.begin() + 8);
    std::vector<unsigned char> broken = file;
    // Starts at byte 14, leaving the words at offsets 4 and 8 intact, so the damage has to be
    // noticed in the data behind them. The XOR changes every byte it touches.
    for (size_t i = 14; i < 40 && i < broken.size(); ++i)
        broken[i] ^= 0x5A;
    std::vector<unsigned char> fewer = file;
    std::copy_n(StoreWord32(3).begin(), 4, fewer.begin() + 4);
    const std::vector<std::pair<std::string, std::vector<unsigned char>>> cases = {
        {"lying.msk", lying}, {"past_end.msk", pastEnd}, {"broken.msk", broken},
        {"empty.msk", {}}, {"truncated.msk", std::vector<unsigned char>(file.begin(), file.begin() + file.size() / 2)},
        {"fewer.msk", fewer}};
    for (const auto& [name, bytes] : cases) {
        // Written into the mask folder so that the path is acceptable and the content alone has to
        // cause the refusal.
        WriteBytes(MaskFolder() / name, bytes);
        SetNodeTextByXPath(root, L"ObjectMask", CString((MaskFolder() / name).wstring().c_str()), FALSE);
        EXPECT_EQ(target.object->LoadParam(static_cast<void*>(&root)), 0) << name;
        EXPECT_EQ(target.ReadMask(), untouched) << name;
        EXPECT_EQ(target.Count(), count) << name;
    }
    // A path outside the folder, also one that climbs out of it, is not opened.
    fs::copy_file(good, env.folder / "outside.msk");
    // The first two lead to a copy of the good file, so only its location can be the reason. The
    // second begins with the folder's own path and would pass a plain prefix comparison.
    for (const fs::path& path : {env.folder / "outside.msk", MaskFolder() / ".." / "outside.msk", env.folder / "none.msk"}) {
        SetNodeTextByXPath(root, L"ObjectMask", CString(path.wstring().c_str()), FALSE);
        EXPECT_EQ(target.object->LoadParam(static_cast<void*>(&root)), 0) << path;
        EXPECT_EQ(target.ReadMask(), untouched) << path;
    }
    EXPECT_TRUE(env.log.Has("CVVolumeObject"));

    // Streams whose mask block does not fit: more slices than the mask, and a slice cut short.
    CMemFile saved;
    CVPresentationStateAgent agent;
    agent.SetTarget(&saved);
    scene.object->SaveParam(&agent);
    std::vector<unsigned char> stream = saved.Data();
    for (size_t cut : {stream.size() / 2, stream.size() - 40, size_t{3}, size_t{0}}) {
        // A new scene for each cut, because a load that succeeds would change the mask the next
        // one starts from.
        ObjectScene loaded(kStoreW, kStoreH, kStoreD);
        const std::vector<unsigned char> before = loaded.ReadMask();
        CMemFile in(stream.data(), static_cast<UINT>(cut));
        CVPresentationStateAgent reader;
        reader.SetTarget(&in);
        loaded.object->LoadParam(&reader);
        const std::vector<unsigned char> after = loaded.ReadMask();
        // A cut may or may not cost the mask, so both the old and the complete new mask are
        // accepted, but never a mixture of slices from the two.
        EXPECT_TRUE(after == before || after == scene.ReadMask()) << "cut at " << cut;
    }
}

} // namespace
