// Frames delivered by the frame splitter, encapsulated pixel data supplied from frames,
// coded entries and referenced SOP instances, raw streams with the stop offset, and the
// JPEG 2000 signature check of the library's reader.
#include "FileFixture.h"

#include "Ambrel/DataWrapper.h"
#include "Ambrel/DcmCode.h"
#include "Ambrel/DcmItem.h"
#include "Ambrel/SetValueExContext.h"
#include "base/FileMapping.h"
#include "dicomkit/McKit.h"

#include <cstring>
#include <tuple>

using namespace test;

namespace {

using Event = std::tuple<int, int, int, int>; // frame, length, begin, end

// Keeps the events as they came and, beside them, the bytes joined per frame; frames gets one
// entry for each event that begins a frame.
struct Recorder {
    std::vector<Event> events;
    std::vector<std::vector<unsigned char>> frames;
};

// Receives the splitter's events. A frame arrives as a begin event, any number of data events and
// an end event, and data goes to the frame begun last, so a begin has to come first.
DCMRESULT Record(int frame, int length, void* data, int begin, int end, void* user)
{
    auto* recorder = static_cast<Recorder*>(user);
    // Left out of the record so that it neither shows in the expected events nor looks for a frame
    // to append to.
    if (frame == 0 && begin == 0 && end == 0)
        return DCM_SUCCESS; // the offset-table event
    recorder->events.emplace_back(frame, length, begin, end);
    if (begin)
        recorder->frames.emplace_back();
    if (length > 0)
        recorder->frames.back().insert(recorder->frames.back().end(), static_cast<unsigned char*>(data),
                                       static_cast<unsigned char*>(data) + length);
    return DCM_SUCCESS;
}

// Appends an item as encapsulated pixel data holds it: tag and 32-bit length, both with the low
// byte first, then the value. Element 0xE000 with four bytes gives FE FF 00 E0 04 00 00 00 and the
// four bytes.
void Item(std::vector<unsigned char>& out, uint16_t element, const std::vector<unsigned char>& value)
{
    const uint32_t length = static_cast<uint32_t>(value.size());
    const unsigned char header[] = {0xFE, 0xFF, static_cast<unsigned char>(element), static_cast<unsigned char>(element >> 8),
                                    static_cast<unsigned char>(length), static_cast<unsigned char>(length >> 8),
                                    static_cast<unsigned char>(length >> 16), static_cast<unsigned char>(length >> 24)};
    out.insert(out.end(), header, header + 8);
    out.insert(out.end(), value.begin(), value.end());
}

// Feeds the bytes to the splitter in pieces of the given size.
DCMRESULT Split(CDcmObjectCommon& object, std::vector<unsigned char> bytes, size_t piece, int frameSize,
                Recorder& recorder, DataWrapper* wrapper = nullptr)
{
    // Must be null before the first piece; the splitter keeps its state between the calls behind
    // it.
    void* cursor = nullptr;
    DCMRESULT result = DCM_SUCCESS;
    for (size_t pos = 0; pos < bytes.size() && result == DCM_SUCCESS; pos += piece) {
        // The last piece may be shorter: 20 bytes in pieces of 8 go out as 8, 8 and 4.
        const size_t n = std::min(piece, bytes.size() - pos);
        // The two flags mark the first and the last piece; if all bytes fit in one piece, both are
        // set in the same call.
        result = object.GetValueEx(&cursor, static_cast<int>(n), bytes.data() + pos, pos == 0, pos + n == bytes.size(),
                                   frameSize, wrapper ? static_cast<void*>(wrapper) : &recorder, Record);
    }
    // Whether the work succeeded or failed, the splitter must have given up its state and cleared
    // the pointer.
    EXPECT_EQ(cursor, nullptr);
    return result;
}

} // namespace

TEST_F(FileTest, SplitterCutsNativeFrames)
{
    TestObject object;
    object.CreateMessage();
    std::vector<unsigned char> bytes(20);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i);
    Recorder recorder;
    // One piece of 20 bytes with a frame size of 10 has to be cut into two frames.
    ASSERT_EQ(Split(object, bytes, bytes.size(), 10, recorder), DCM_SUCCESS);
    // Begin and end come as events of length 0 around the data. The end flag is 1 when another
    // frame follows and 2 for the last frame.
    const std::vector<Event> expected = {{1, 0, 1, 0}, {1, 10, 0, 0}, {1, 0, 0, 1}, {2, 0, 1, 0}, {2, 10, 0, 0}, {2, 0, 0, 2}};
    EXPECT_EQ(recorder.events, expected);
    ASSERT_EQ(recorder.frames.size(), 2u);
    // The second frame holds the bytes 10 to 19, so nothing is lost or repeated at the cut.
    EXPECT_EQ(recorder.frames[1], std::vector<unsigned char>(bytes.begin() + 10, bytes.end()));

    // A value without frame size, and later pieces without their start, fail.
    Recorder none;
    EXPECT_EQ(Split(object, bytes, bytes.size(), 0, none), DCM_FAILURE);
    void* cursor = nullptr;
    // The cursor is null and the piece is not marked as the first, so there is no state to go on
    // from. The next call is marked as first but has no place to keep the state.
    EXPECT_EQ(object.GetValueEx(&cursor, 4, bytes.data(), 0, 0, 10, &none, Record), DCM_FAILURE);
    EXPECT_EQ(object.GetValueEx(nullptr, 4, bytes.data(), 1, 0, 10, &none, Record), DCM_FAILURE);
}

// Here the item headers mark the frames, and the frame size is passed as 0.
TEST_F(FileTest, SplitterTakesFramesOfEncapsulatedData)
{
    CDcmObject object;
    ASSERT_EQ(object.Create(), DCM_SUCCESS);
    // Three frames are announced, and three items with data follow the offset table, so each item
    // is one frame.
    object.SetValue(0x00280008, L"3");
    DataWrapper wrapper(nullptr, &object);
    std::vector<unsigned char> bytes;
    // The first item is the offset table, left empty here; the frames start with the second.
    Item(bytes, 0xE000, {});
    Item(bytes, 0xE000, {1, 2, 3, 4});
    Item(bytes, 0xE000, {5, 6});
    Item(bytes, 0xE000, {7, 8, 9, 10, 11, 12});
    // The sequence delimiter ends the data and carries no value.
    Item(bytes, 0xE0DD, {});

    struct Capture {
        Recorder recorder;
    } capture;
    // The splitter hands the wrapper back as user data, so the recorder is reached through the
    // wrapper's own pointer. The lambda captures nothing and can therefore be passed as a plain
    // function.
    auto record = [](int frame, int length, void* data, int begin, int end, void* user) {
        return Record(frame, length, data, begin, end, &static_cast<Capture*>(static_cast<DataWrapper*>(user)->pUserData)->recorder);
    };
    wrapper.pUserData = &capture;
    // Whole, and in pieces that cut item headers apart: the same events.
    for (size_t piece : {bytes.size(), size_t(3), size_t(5)}) {
        // Each piece size starts with an empty record, or the frames of the round before would be
        // counted again.
        capture.recorder = Recorder();
        void* cursor = nullptr;
        // In pieces of 3 an item header of 8 bytes is spread over at least three calls, and the
        // splitter has to put it together from them.
        for (size_t pos = 0; pos < bytes.size(); pos += piece) {
            const size_t n = std::min(piece, bytes.size() - pos);
            ASSERT_EQ(object.GetValueEx(&cursor, static_cast<int>(n), bytes.data() + pos, pos == 0,
                                        pos + n == bytes.size(), 0, &wrapper, record),
                      DCM_SUCCESS);
        }
        std::vector<int> begins, ends;
        // The number of data events depends on the piece size, so only the begins and ends are
        // compared.
        for (const auto& [frame, length, begin, end] : capture.recorder.events) {
            if (begin)
                begins.push_back(frame);
            // Frame and flag in one number: 11 is frame 1 with flag 1, and 32 is frame 3 with flag
            // 2, the last.
            if (end)
                ends.push_back(frame * 10 + end);
        }
        EXPECT_EQ(begins, std::vector<int>({1, 2, 3})) << piece;
        EXPECT_EQ(ends, std::vector<int>({11, 21, 32})) << piece;
        ASSERT_EQ(capture.recorder.frames.size(), 3u);
        // However the bytes were cut, joining the data events must give the item's value without
        // any header bytes.
        EXPECT_EQ(capture.recorder.frames[2], std::vector<unsigned char>({7, 8, 9, 10, 11, 12}));
    }

    // A header of another group ends the work with failure.
    std::vector<unsigned char> bad;
    Item(bad, 0xE000, {});
    // A whole header with length 0 whose group is 0008 instead of FFFE.
    bad.insert(bad.end(), {0x08, 0x00, 0x00, 0xE0, 0, 0, 0, 0});
    capture.recorder = Recorder();
    void* cursor = nullptr;
    EXPECT_EQ(object.GetValueEx(&cursor, static_cast<int>(bad.size()), bad.data(), 1, 1, 0, &wrapper, record), DCM_FAILURE);
    // A failure must clear the cursor too, so that the caller has nothing left to release.
    EXPECT_EQ(cursor, nullptr);
}

// Plays the toolkit's part and calls Supply until it reports the last piece, to see the exact
// bytes that would be written.
TEST_F(FileTest, SetValueExSuppliesItemsOfEvenLength)
{
    SetValueExContext context;
    std::vector<unsigned char> frame = {0xA1, 0xA2, 0xA3};
    // An odd length, since items must have an even one and the supplier has to add a byte.
    int sizes[] = {3};
    void* addresses[] = {frame.data()};
    context.nFrames = 1;
    context.pFrameSizes = sizes;
    context.ppFrameAddresses = addresses;
    std::vector<std::vector<unsigned char>> pieces;
    int last = 0;
    // The first call is made with 1 and all later ones with 0; Supply itself ends the loop through
    // last.
    for (int first = 1; !last; first = 0) {
        int size = 0;
        void* data = nullptr;
        ASSERT_EQ(SetValueExContext::Supply(0, 0x7FE00010, first, &context, &size, &data, &last), MC_NORMAL_COMPLETION);
        // Copied at once, so the check does not depend on how long the supplied pointer stays
        // valid.
        pieces.emplace_back(static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
        // Ends the test if Supply never sets the last flag, where the loop would otherwise run
        // forever.
        ASSERT_LT(pieces.size(), 10u);
    }
    // An empty offset table, then the frame's header with length 4 for its 3 bytes. The even part
    // A1 A2 goes out first, the odd byte A3 follows with a zero after it, and the delimiter closes
    // the value.
    const std::vector<std::vector<unsigned char>> expected = {
        {0xFE, 0xFF, 0x00, 0xE0, 0, 0, 0, 0}, {0xFE, 0xFF, 0x00, 0xE0, 4, 0, 0, 0}, {0xA1, 0xA2},
        {0xA3, 0x00}, {0xFE, 0xFF, 0xDD, 0xE0, 0, 0, 0, 0}};
    EXPECT_EQ(pieces, expected);

    // Without any frames the very first call is refused.
    SetValueExContext empty;
    int size = 0, isLast = 0;
    void* data = nullptr;
    EXPECT_EQ(SetValueExContext::Supply(0, 0x7FE00010, 1, &empty, &size, &data, &isLast), MC_CANNOT_COMPLY);
}

TEST_F(FileTest, FramesFromAFileMappingAreUnmappedAfterwards)
{
    // Larger than 64 KiB, so the frames do not fit in a single block of that size.
    std::vector<unsigned char> frames(70000 + 5);
    for (size_t i = 0; i < frames.size(); ++i)
        frames[i] = static_cast<unsigned char>(i % 251);
    // The name is what SetValueExForFileMap is given below; the handle stays open until the frames
    // have been read back.
    HANDLE mapping = CreateFileMapping(nullptr, nullptr, PAGE_READWRITE, 0, static_cast<DWORD>(frames.size()), L"AmbrelFrames");
    ASSERT_NE(mapping, nullptr);
    void* view = MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, frames.size());
    ASSERT_NE(view, nullptr);
    memcpy(view, frames.data(), frames.size());
    // This view was needed for filling only; the contents stay in the mapping.
    UnmapViewOfFile(view);

    CDcmObject object;
    ASSERT_EQ(object.Create(), DCM_SUCCESS);
    // Frames are stored as separate items under a compressed transfer syntax, which is what the
    // reading below relies on.
    object.SetTransferSyntax(static_cast<TRANSFER_SYNTAX>(JPEG_BASELINE));
    // The frames lie end to end, so the second starts at byte 70000, which is not a multiple of
    // the 64 KiB at which a Windows view may start.
    int sizes[] = {70000, 5};
    void* addresses[] = {nullptr, nullptr};
    ASSERT_EQ(object.SetValueExForFileMap(0x7FE00010, 2, sizes, addresses, L"AmbrelFrames"), DCM_SUCCESS);
    // No address of a view may be left behind for the caller once the call has returned.
    EXPECT_EQ(addresses[0], nullptr);
    EXPECT_EQ(addresses[1], nullptr);
    std::vector<std::vector<unsigned char>> got;
    auto collect = [](int, unsigned long, void* user, int size, void* data, int isFirst, int) {
        auto* frames = static_cast<std::vector<std::vector<unsigned char>>*>(user);
        // The first piece of a frame opens a new entry, and further pieces are appended to it.
        if (isFirst)
            frames->emplace_back();
        frames->back().insert(frames->back().end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
        return MC_NORMAL_COMPLETION;
    };
    // Each call delivers one frame, and the call after the last fails, which ends the loop.
    while (object.GetEncapsulatedValue(0x7FE00010, &got, collect) == DCM_SUCCESS) {
    }
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], std::vector<unsigned char>(frames.begin(), frames.begin() + 70000));
    // Five bytes come back as six, because the item was filled up to an even length.
    EXPECT_EQ(got[1], std::vector<unsigned char>({frames[70000], frames[70001], frames[70002], frames[70003], frames[70004], 0}));
    CloseHandle(mapping);

    int one[] = {4};
    void* none[] = {nullptr};
    // A mapping that cannot be found by its name must make the call fail.
    EXPECT_EQ(object.SetValueExForFileMap(0x7FE00010, 1, one, none, L"NoSuchMapping"), DCM_FAILURE);
}

TEST_F(FileTest, GetValueExHandsOutTheFramesOfAFile)
{
    CDcmObject object;
    ASSERT_TRUE(Read(object, Convert("dcmcrle", MakeFile("mf16.dump", "gvx.dcm"), "gvx_rle.dcm")));
    Recorder recorder;
    // Drops the two leading parameters and passes the rest on, so that Record serves this callback
    // as well.
    auto frame = [](int, unsigned long, void* user, int number, int length, void* data, int begin, int end) {
        return Record(number, length, data, begin, end, user);
    };
    ASSERT_EQ(object.GetValueEx(0x7FE00010, &recorder, frame), DCM_SUCCESS);
    // The same source is read once compressed with RLE and once native; both must give three
    // frames.
    EXPECT_EQ(recorder.frames.size(), 3u);

    CDcmObject native;
    ASSERT_TRUE(Read(native, MakeFile("mf16.dump", "gvx_native.dcm")));
    Recorder frames;
    ASSERT_EQ(native.GetValueEx(0x7FE00010, &frames, frame), DCM_SUCCESS);
    ASSERT_EQ(frames.frames.size(), 3u);
    EXPECT_EQ(frames.frames[0].size(), 128u);
    // The default handler refuses nothing; a missing value fails.
    EXPECT_EQ(native.GetValueEx(0x00091010, nullptr, nullptr), DCM_FAILURE);
}

TEST_F(FileTest, CodesAndReferencesLiveInItemsOfTheirSequence)
{
    CDcmObject object;
    ASSERT_EQ(object.Create(), DCM_SUCCESS);
    ASSERT_EQ(object.SetCode(0x00081032, L"T-04000", L"SRT", L"", L"Breast"), DCM_SUCCESS);
    // Made with the meaning as third argument, so the version stays empty.
    DcmCode code(L"121311", L"DCM", L"Localizer");
    code.ContextIdentifier = L"7000";
    // SetCode has made the first item, and this call adds a second instead of replacing it, hence
    // the count of 2.
    ASSERT_EQ(object.SetNextCode(0x00081032, code), DCM_SUCCESS);
    int count = 0;
    object.GetValueCount(0x00081032, &count);
    EXPECT_EQ(count, 2);

    CString value, scheme, version, meaning;
    ASSERT_EQ(object.GetCode(0x00081032, value, scheme, version, meaning), DCM_SUCCESS);
    EXPECT_EQ(utf8(value), "T-04000");
    EXPECT_EQ(utf8(scheme), "SRT");
    EXPECT_TRUE(version.IsEmpty());
    EXPECT_EQ(utf8(meaning), "Breast");
    DcmCode next;
    ASSERT_EQ(object.GetNextCode(0x00081032, next), DCM_SUCCESS);
    // Compare looks at value, scheme and version only, so the context identifier needs the check
    // of its own that follows.
    EXPECT_EQ(next.Compare(code), 0);
    EXPECT_EQ(utf8(next.ContextIdentifier), "7000");

    // Filled beforehand to show that a failed GetCode leaves the caller's text as it was.
    CString untouched = L"kept";
    EXPECT_EQ(object.GetCode(0x00400260, untouched, scheme, version, meaning), DCM_FAILURE);
    EXPECT_EQ(utf8(untouched), "kept");

    ASSERT_EQ(object.SetRefSOP(0x00081140, L"1.2.840.10008.5.1.4.1.1.7", L"1.2.3.4"), DCM_SUCCESS);
    // An empty instance UID is still stored as an item, so the reading below finds it and fails
    // only at the third.
    ASSERT_EQ(object.SetNextRefSOP(0x00081140, L"1.2.840.10008.5.1.4.1.1.7", L""), DCM_SUCCESS);
    CString sopClass, sopInstance;
    ASSERT_EQ(object.GetRefSOP(0x00081140, sopClass, sopInstance), DCM_SUCCESS);
    EXPECT_EQ(utf8(sopInstance), "1.2.3.4");
    ASSERT_EQ(object.GetNextRefSOP(0x00081140, sopClass, sopInstance), DCM_SUCCESS);
    EXPECT_TRUE(sopInstance.IsEmpty());
    EXPECT_EQ(object.GetNextRefSOP(0x00081140, sopClass, sopInstance), DCM_FAILURE);

    // The written file holds the sequences as DCMTK sees them.
    const std::string out = tmpPath("codes.dcm");
    // Gives the object its path; the file is written by WriteFile further down, once class and
    // instance UID are set.
    ASSERT_EQ(object.ToFile(Wide(out)), DCM_SUCCESS);
    object.SetValue(0x00080016, L"1.2.840.10008.5.1.4.1.1.7");
    object.SetValue(0x00080018, L"1.2.3.4.5");
    ASSERT_EQ(object.WriteFile(m_app), DCM_SUCCESS);
    const std::string listing = dcmdump(out);
    EXPECT_NE(listing.find("[Breast]"), std::string::npos) << listing;
    EXPECT_NE(listing.find("[1.2.3.4]"), std::string::npos);
}

namespace {

// Hands out its bytes in pieces of at most the given size; pos is the start of the next piece.
struct StreamSource {
    std::vector<unsigned char> bytes;
    size_t piece = 1000;
    size_t pos = 0;
};

// The pointers it gives out lead into the source's own vector, so the source must live and stay
// unchanged while the stream is read.
MC_STATUS ReadPieces(int, void* user, int isFirst, int* size, void** data, int* isLast)
{
    auto* source = static_cast<StreamSource*>(user);
    if (isFirst)
        source->pos = 0;
    // With 2500 bytes and pieces of 1000 the calls give 1000, 1000 and 500, and the third is
    // marked as the last.
    const size_t n = std::min(source->piece, source->bytes.size() - source->pos);
    *size = static_cast<int>(n);
    *data = source->bytes.data() + source->pos;
    source->pos += n;
    *isLast = source->pos >= source->bytes.size();
    return MC_NORMAL_COMPLETION;
}

} // namespace

TEST_F(FileTest, RawStreamsStopBeforePixelDataWithTheirOffset)
{
    // The loader's read: implicit VR little endian from (0008,0000) to (7FE0,000F).
    const std::string raw = tmpPath("stream.raw");
    // The option -F leaves out the file header, so the raw file starts with the data set and
    // offsets count from there.
    ASSERT_EQ(std::system(("dcmconv -q +ti -F '" + MakeFile("sc8.dump", "stream.dcm") + "' '" + raw + "'").c_str()), 0);
    StreamSource source{ReadBytes(raw)};
    // The pixel data tag (7FE0,0010) as it stands in a little endian stream, each half with its
    // low byte first.
    const unsigned char tag[] = {0xE0, 0x7F, 0x10, 0x00};
    const auto where = std::search(source.bytes.begin(), source.bytes.end(), tag, tag + 4);
    ASSERT_NE(where, source.bytes.end());

    CDcmObject message;
    ASSERT_EQ(message.Create(), DCM_SUCCESS);
    unsigned long errorTag = 0;
    // Starts at a value that no position can have, so the comparison cannot succeed by chance.
    long offset = -1;
    // The stop tag lies just below (7FE0,0010), so everything before the pixel data is read and
    // the pixel data is not.
    ASSERT_EQ(message.ReadStream2(0x00080000, 0x7FE0000F, IMPLICIT_LITTLE_ENDIAN, &errorTag, &offset, &source, ReadPieces),
              DCM_SUCCESS);
    // The offset has to point at the first byte of the pixel data's tag, where a loader would go
    // on reading.
    EXPECT_EQ(offset, where - source.bytes.begin());
    EXPECT_EQ(Text(message, 0x00100020), "PAT001");
    int code = 0;
    message.GetAutoNLS(&code);
    EXPECT_EQ(code, 1); // ISO_IR 100
    int count = 0;
    // The pixel data must not have been taken into the message at all.
    EXPECT_EQ(message.GetValueCount(0x7FE00010, &count), DCM_FAILURE);

    // Written back in every plain syntax and read again: the same attributes.
    for (int syntax : {int(IMPLICIT_LITTLE_ENDIAN), int(EXPLICIT_LITTLE_ENDIAN), int(EXPLICIT_BIG_ENDIAN),
                       int(DEFLATED_EXPLICIT_LITTLE_ENDIAN)}) {
        // One file for each syntax, so no round can read what another has written.
        const std::string path = tmpPath("stream_" + std::to_string(syntax) + ".raw");
        ASSERT_EQ(message.WriteStreamFile(0, 0xFFFFFFFF, static_cast<TRANSFER_SYNTAX>(syntax), Wide(path)), DCM_SUCCESS);
        unsigned long length = 0;
        ASSERT_EQ(message.GetStreamLength(0, 0xFFFFFFFF, static_cast<TRANSFER_SYNTAX>(syntax), &length), DCM_SUCCESS);
        // The length told in advance must agree with the bytes written, for the deflated syntax
        // too.
        EXPECT_EQ(ReadBytes(path).size(), length);
        CDcmObject back;
        back.Create();
        ASSERT_EQ(back.ReadStreamFile(0, 0xFFFFFFFF, static_cast<TRANSFER_SYNTAX>(syntax), &errorTag, Wide(path)), DCM_SUCCESS);
        EXPECT_EQ(Text(back, 0x00100010), Text(message, 0x00100010));
    }

    // A stream cut inside a value fails and names the attribute being read.
    StreamSource cut{std::vector<unsigned char>(source.bytes.begin(), where - 3)};
    // The stream ends three bytes before the pixel data's tag, so the element before it is
    // incomplete.
    CDcmObject broken;
    broken.Create();
    EXPECT_EQ(broken.ReadStream(0, 0xFFFFFFFF, IMPLICIT_LITTLE_ENDIAN, &errorTag, &cut, ReadPieces), DCM_FAILURE);
    EXPECT_NE(errorTag, 0u);
}

TEST_F(FileTest, ReaderFindsTheJpeg2000SignatureBox)
{
    // A JPEG 2000 file-format code stream (signature box first) as the only fragment.
    const std::string pgm = tmpPath("j2k.pgm");
    {
        // A binary grey image of 8 by 8 pixels with a maximum of 255; the 64 samples follow the
        // header as single bytes.
        std::vector<unsigned char> image = {'P', '5', '\n', '8', ' ', '8', '\n', '2', '5', '5', '\n'};
        for (int i = 0; i < 64; ++i)
            image.push_back(static_cast<unsigned char>(i * 4));
        WriteBytes(pgm, image);
    }
    const std::string jp2 = tmpPath("j2k.jp2");
    // Two resolution levels are enough for an image that is only 8 pixels wide.
    ASSERT_EQ(std::system(("opj_compress -n 2 -i '" + pgm + "' -o '" + jp2 + "' >/dev/null 2>&1").c_str()), 0);
    std::vector<unsigned char> box = ReadBytes(jp2);
    // The signature box alone takes 12 bytes, so a usable file has to be longer.
    ASSERT_GT(box.size(), 12u);

    CDcmObject object;
    ASSERT_TRUE(Read(object, MakeFile("sc8.dump", "j2k_src.dcm")));
    // Rows and columns are set to the size of the new image, as the source file describes another
    // one.
    object.SetValue(0x00280010, 8);
    object.SetValue(0x00280011, 8);
    // Set before the pixel data, so that the bytes are stored as a compressed frame.
    ASSERT_EQ(object.SetTransferSyntax(static_cast<TRANSFER_SYNTAX>(JPEG_2000)), DCM_SUCCESS);
    int sizes[] = {static_cast<int>(box.size())};
    void* addresses[] = {box.data()};
    ASSERT_EQ(object.SetValueEx(0x7FE00010, 1, sizes, addresses), DCM_SUCCESS);
    const std::string out = tmpPath("j2k.dcm");
    // The result goes to a path of its own, and the source file stays as it is.
    object.RenameFile(Wide(out));
    ASSERT_EQ(object.WriteFile(m_app), DCM_SUCCESS);

    CDcmObject jp2File;
    ASSERT_TRUE(Read(jp2File, out));
    EXPECT_EQ(jp2File.IsJP2Header(), 1);

    CDcmObject baseline;
    // The counterexample: a compressed image without the signature must give 0, so the check
    // cannot just report any compressed file.
    ASSERT_TRUE(Read(baseline, Convert("dcmcjpeg +eb", MakeFile("sc8.dump", "j2k_b.dcm"), "j2k_jpeg.dcm")));
    EXPECT_EQ(baseline.IsJP2Header(), 0);
}

TEST_F(FileTest, Jpeg2000CheckJudgesTheMainImageNotTheIcon)
{
    const std::vector<unsigned char> signature = {0x00, 0x00, 0x00, 0x0C, 0x6A, 0x50, 0x20, 0x20, 0x0D, 0x0A, 0x87, 0x0A};
    const std::vector<unsigned char> plain = {0xFF, 0x4F, 0xFF, 0x51, 0x00, 0x2F, 0x00, 0x00};
    // Delivers the whole value in one call and marks it as the last; the bytes come in through the
    // user pointer.
    auto supply = [](int, unsigned long, int, void* user, int* size, void** data, int* last) {
        auto* bytes = static_cast<std::vector<unsigned char>*>(user);
        *size = static_cast<int>(bytes->size());
        *data = bytes->data();
        *last = 1;
        return MC_NORMAL_COMPLETION;
    };
    // The signature in the icon's pixel data, then in the main image's.
    for (bool inMain : {false, true}) {
        CDcmObject object;
        ASSERT_TRUE(Read(object, MakeFile("sc8.dump", "icon_src.dcm")));
        ASSERT_EQ(object.SetTransferSyntax(static_cast<TRANSFER_SYNTAX>(JPEG_2000)), DCM_SUCCESS);
        // Borrowed, since CreateItem puts the item into the icon sequence and the sequence keeps
        // it.
        CDcmItem icon(1);
        ASSERT_EQ(object.CreateItem(0x00880200, L"", &icon), DCM_SUCCESS);
        icon.SetValue(0x00280002, 1);
        icon.SetValue(0x00280004, L"MONOCHROME2");
        // 2 rows of 6 columns at 8 bits make 12 bytes, the length of the signature.
        icon.SetValue(0x00280010, 2);
        icon.SetValue(0x00280011, 6);
        icon.SetValue(0x00280100, 8);
        icon.SetValue(0x00280101, 8);
        icon.SetValue(0x00280102, 7);
        icon.SetValue(0x00280103, 0);
        // Exactly one of the two images carries the signature in each round, so a check that looks
        // at the wrong one gives the wrong answer both times.
        std::vector<unsigned char> iconPixels = inMain ? plain : signature;
        ASSERT_EQ(icon.SetValue(0x7FE00010, &iconPixels, supply), DCM_SUCCESS);
        std::vector<unsigned char> main = inMain ? signature : plain;
        int sizes[] = {static_cast<int>(main.size())};
        void* addresses[] = {main.data()};
        ASSERT_EQ(object.SetValueEx(0x7FE00010, 1, sizes, addresses), DCM_SUCCESS);
        // Named after the image that holds the signature, so both files can be looked at after a
        // failure.
        const std::string out = tmpPath(inMain ? "icon_main.dcm" : "icon_icon.dcm");
        object.RenameFile(Wide(out));
        ASSERT_EQ(object.WriteFile(m_app), DCM_SUCCESS) << object.GetErrorMessage().GetString();

        CDcmObject back;
        // Read back from the file, because the reader makes the check on the stored bytes.
        ASSERT_TRUE(Read(back, out));
        // The signature in the icon must not count, although the icon comes before the main image
        // in the file.
        EXPECT_EQ(back.IsJP2Header(), inMain ? 1 : 0) << dcmdump(out);
    }
}
