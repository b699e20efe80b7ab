// Values through functions and handlers, encapsulated values built frame by frame,
// conversion through compression callbacks, byte swapping and the choice of an
// accepted transfer syntax.
#include "FileFixture.h"

#include "dicomkit/McKit.h"

using namespace test;

namespace {

struct Frames {
    std::vector<std::vector<unsigned char>> list;
    size_t next = 0;
};

MC_STATUS SupplyFrame(int, unsigned long, int, void* user, int* size, void** data, int* last)
{
    auto* frames = static_cast<Frames*>(user);
    std::vector<unsigned char>& frame = frames->list[frames->next++];
    *size = static_cast<int>(frame.size());
    *data = frame.data();
    *last = 1;
    return MC_NORMAL_COMPLETION;
}

MC_STATUS CollectFrames(int, unsigned long, void* user, int size, void* data, int isFirst, int)
{
    auto* frames = static_cast<Frames*>(user);
    if (isFirst)
        frames->list.emplace_back();
    frames->list.back().insert(frames->list.back().end(), static_cast<unsigned char*>(data),
                               static_cast<unsigned char*>(data) + size);
    return MC_NORMAL_COMPLETION;
}

// A stand-in codec: "compresses" by prefixing each frame with a marker byte.
MC_STATUS Compress(int, void** context, unsigned long length, void* data, unsigned long* outLength, void** out,
                   int, int, int release)
{
    auto*& buffer = reinterpret_cast<std::vector<unsigned char>*&>(*context);
    if (release) {
        delete buffer;
        buffer = nullptr;
        return MC_NORMAL_COMPLETION;
    }
    if (buffer == nullptr)
        buffer = new std::vector<unsigned char>;
    buffer->assign(1, 0xC0);
    buffer->insert(buffer->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + length);
    if (buffer->size() % 2)
        buffer->push_back(0xC1);
    *outLength = buffer->size();
    *out = buffer->data();
    return MC_NORMAL_COMPLETION;
}

MC_STATUS Decompress(int, void** context, unsigned long length, void* data, unsigned long* outLength, void** out,
                     int isFirst, int, int release)
{
    auto*& buffer = reinterpret_cast<std::vector<unsigned char>*&>(*context);
    if (release) {
        delete buffer;
        buffer = nullptr;
        return MC_NORMAL_COMPLETION;
    }
    if (buffer == nullptr)
        buffer = new std::vector<unsigned char>;
    const auto* bytes = static_cast<unsigned char*>(data);
    buffer->assign(bytes + (isFirst ? 1 : 0), bytes + length);
    if (!buffer->empty() && buffer->back() == 0xC1)
        buffer->pop_back();
    *outLength = buffer->size();
    *out = buffer->data();
    return MC_NORMAL_COMPLETION;
}

struct Handlers : CDcmObject {
    std::vector<unsigned char> value{'A', 'B', 'C', 'D'};
    std::vector<unsigned char> received;
    DCMRESULT OnSetValue(unsigned long, void*, unsigned long* size, void** data, int, int* last) override
    {
        *size = value.size();
        *data = value.data();
        *last = 1;
        return DCM_SUCCESS;
    }
    DCMRESULT OnGetValue(unsigned long, void*, unsigned long size, void* data, int, int) override
    {
        received.insert(received.end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
        return DCM_SUCCESS;
    }
};

} // namespace

TEST_F(FileTest, HandlersStandInForMissingFunctions)
{
    // The default handlers refuse: the toolkit reports "Callback cannot comply".
    CDcmObject plain;
    ASSERT_EQ(plain.Create(), DCM_SUCCESS);
    EXPECT_EQ(plain.SetValue(0x00091010ul, nullptr, static_cast<MC_VALUE_SUPPLY_FUNC>(nullptr)), DCM_FAILURE);
    plain.SetValue(0x00100020, L"X");
    EXPECT_EQ(plain.GetValue(0x00100020ul, nullptr, static_cast<MC_VALUE_RECEIVE_FUNC>(nullptr)), DCM_FAILURE);
    EXPECT_EQ(plain.GetStatus(), MC_CANNOT_COMPLY);
    unsigned long errorTag = 0;
    EXPECT_EQ(plain.ReadStream(0, 0xFFFFFFFF, IMPLICIT_LITTLE_ENDIAN, &errorTag, nullptr, nullptr), DCM_FAILURE);
    EXPECT_EQ(plain.GetStatus(), MC_CANNOT_COMPLY);

    // Overridden handlers supply and receive the value.
    Handlers handlers;
    ASSERT_EQ(handlers.Create(), DCM_SUCCESS);
    ASSERT_EQ(handlers.SetValue(0x00100020ul, nullptr, static_cast<MC_VALUE_SUPPLY_FUNC>(nullptr)), DCM_SUCCESS);
    EXPECT_EQ(Text(handlers, 0x00100020), "ABCD");
    ASSERT_EQ(handlers.GetValue(0x00100020ul, nullptr, static_cast<MC_VALUE_RECEIVE_FUNC>(nullptr)), DCM_SUCCESS);
    EXPECT_EQ(handlers.received, handlers.value);
}

TEST_F(FileTest, EncapsulatedValueBuiltFrameByFrame)
{
    CDcmObject object;
    ASSERT_TRUE(Read(object, MakeFile("mf16.dump", "frames.dcm")));
    object.SetTransferSyntax(static_cast<TRANSFER_SYNTAX>(RLE));
    Frames frames{{{0xC0, 1, 2, 3}, {0xC0, 5, 6}, {0xC0, 8, 9, 0xC1}}};
    ASSERT_EQ(object.SetEncapsulatedValue(0x7FE00010, &frames, SupplyFrame), DCM_SUCCESS);
    ASSERT_EQ(object.SetNextEncapsulatedValue(0x7FE00010, &frames, SupplyFrame), DCM_SUCCESS);
    ASSERT_EQ(object.SetNextEncapsulatedValue(0x7FE00010, &frames, SupplyFrame), DCM_SUCCESS);
    ASSERT_EQ(object.CloseEncapsulatedValue(0x7FE00010), DCM_SUCCESS);
    Frames back;
    while (object.GetNextEncapsulatedValue(0x7FE00010, &back, CollectFrames) == DCM_SUCCESS) {
    }
    ASSERT_EQ(back.list.size(), 3u);
    EXPECT_EQ(back.list[1], std::vector<unsigned char>({0xC0, 5, 6, 0}));

    // Duplicated to native with the decompressor, and back to encapsulated with the compressor.
    CDcmObject message;
    ASSERT_EQ(object.Duplicate(&message, m_app), DCM_SUCCESS);
    ASSERT_EQ(message.ToMessage(), DCM_SUCCESS);
    CDcmObject encoded, decoded;
    ASSERT_EQ(message.Duplicate(&decoded, EXPLICIT_LITTLE_ENDIAN, Compress, Decompress), DCM_SUCCESS);
    EXPECT_EQ(ValueBytes(decoded, 0x7FE00010), std::vector<unsigned char>({1, 2, 3, 5, 6, 0, 8, 9}));

    CDcmObject native;
    ASSERT_TRUE(Read(native, MakeFile("mf16.dump", "native.dcm")));
    ASSERT_EQ(native.ToMessage(), DCM_SUCCESS);
    ASSERT_EQ(native.Duplicate(&encoded, static_cast<TRANSFER_SYNTAX>(JPEG_BASELINE), Compress, Decompress), DCM_SUCCESS);
    Frames compressed;
    while (encoded.GetEncapsulatedValue(0x7FE00010, &compressed, CollectFrames) == DCM_SUCCESS) {
    }
    ASSERT_EQ(compressed.list.size(), 3u);
    EXPECT_EQ(compressed.list[0].front(), 0xC0);
    CDcmObject again;
    ASSERT_EQ(encoded.Duplicate(&again, EXPLICIT_LITTLE_ENDIAN, Compress, Decompress), DCM_SUCCESS);
    EXPECT_EQ(ValueBytes(again, 0x7FE00010), ValueBytes(native, 0x7FE00010));
}

TEST_F(FileTest, ByteSwapTurnsEveryWord)
{
    CDcmObject object;
    ASSERT_TRUE(Read(object, MakeFile("mf16.dump", "swap.dcm")));
    const std::vector<unsigned char> before = ValueBytes(object, 0x7FE00010);
    ASSERT_EQ(object.SwapByteOBOW(0x7FE00010), DCM_SUCCESS);
    const std::vector<unsigned char> after = ValueBytes(object, 0x7FE00010);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i + 1 < before.size(); i += 2) {
        EXPECT_EQ(after[i], before[i + 1]);
        EXPECT_EQ(after[i + 1], before[i]);
    }
    EXPECT_EQ(object.SwapByteOBOW(0x00100010), DCM_FAILURE);
}

TEST_F(FileTest, VerifyTransferSyntaxPicksAnAcceptedOne)
{
    CDcmObject message;
    ASSERT_EQ(message.Create(), DCM_SUCCESS);
    message.SetValue(0x00080016, L"1.2.840.10008.5.1.4.1.1.7");
    CString service;
    ASSERT_EQ(CDcmObject::GetServiceName(L"1.2.840.10008.5.1.4.1.1.7", service), DCM_SUCCESS);
    const std::string name(CStringA(service).GetString());
    // Offers with a UID match by it whatever their service's name; one without by the name.
    std::vector<CDcmObject::AcceptedOffer> offers = {
        {"OtherService", "1.2.840.10008.5.1.4.1.1.2", EXPLICIT_LITTLE_ENDIAN},
        {name, "", IMPLICIT_LITTLE_ENDIAN},
        {"SC_RLE", "1.2.840.10008.5.1.4.1.1.7", static_cast<TRANSFER_SYNTAX>(RLE)},
        {name, "1.2.840.10008.5.1.4.1.1.2", static_cast<TRANSFER_SYNTAX>(JPEG_BASELINE)},
    };
    auto accepted = [&offers](size_t& at) {
        return [&offers, &at](bool first, CDcmObject::AcceptedOffer& offer) {
            if (first)
                at = 0;
            if (at >= offers.size())
                return false;
            offer = offers[at];
            ++at;
            return true;
        };
    };
    struct Case {
        TRANSFER_SYNTAX own;
        DCMRESULT result;
        TRANSFER_SYNTAX after;
        std::string taken;
    };
    const Case cases[] = {
        {EXPLICIT_LITTLE_ENDIAN, DCM_SUCCESS, IMPLICIT_LITTLE_ENDIAN, name},
        {static_cast<TRANSFER_SYNTAX>(RLE), DCM_SUCCESS, static_cast<TRANSFER_SYNTAX>(RLE), "SC_RLE"},
        // Accepted only for another class.
        {static_cast<TRANSFER_SYNTAX>(JPEG_BASELINE), DCM_FAILURE, static_cast<TRANSFER_SYNTAX>(JPEG_BASELINE), ""},
    };
    for (const Case& c : cases) {
        size_t position = 0;
        message.SetTransferSyntax(c.own);
        std::string taken;
        EXPECT_EQ(message.VerifyTransferSyntax(accepted(position), &taken), c.result) << c.own;
        TRANSFER_SYNTAX syntax = INVALID_TRANSFER_SYNTAX;
        message.GetTransferSyntax(&syntax);
        EXPECT_EQ(syntax, c.after) << c.own;
        EXPECT_EQ(taken, c.taken) << c.own;
    }

    // The service name and UID map both ways; "DICOMDIR" names the directory class.
    CString uid;
    ASSERT_EQ(CDcmObject::GetSopClassUID(service, uid), DCM_SUCCESS);
    EXPECT_EQ(utf8(uid), "1.2.840.10008.5.1.4.1.1.7");
    ASSERT_EQ(CDcmObject::GetSopClassUID(L"DICOMDIR", uid), DCM_SUCCESS);
    EXPECT_EQ(utf8(uid), "1.2.840.10008.1.3.10");
    MC_STATUS status = MC_NORMAL_COMPLETION;
    EXPECT_EQ(CDcmObject::GetServiceName(L"1.2.3.4.5", service, &status), DCM_FAILURE);
    EXPECT_NE(status, MC_NORMAL_COMPLETION);
}

namespace {

struct Comments {
    std::string supplied = "supplied by the callback";
    std::string received;
    int requests = 0;
};

MC_STATUS CommentsCallback(int, unsigned long, void* user, CALLBACK_TYPE type, unsigned long* length, void** data,
                           int, int* isLast)
{
    auto* comments = static_cast<Comments*>(user);
    switch (type) {
    case REQUEST_FOR_DATA_LENGTH:
        *length = comments->supplied.size();
        return MC_NORMAL_COMPLETION;
    case REQUEST_FOR_DATA:
        ++comments->requests;
        *length = comments->supplied.size();
        *data = comments->supplied.data();
        *isLast = 1;
        return MC_NORMAL_COMPLETION;
    case PROVIDING_DATA:
        comments->received.assign(static_cast<char*>(*data), *length);
        return MC_NORMAL_COMPLETION;
    default:
        return MC_NORMAL_COMPLETION;
    }
}

} // namespace

TEST_F(FileTest, AttributeCallbacksSupplyAndReceiveValues)
{
    Comments comments;
    ASSERT_EQ(m_app.RegisterAttributeProc(0x00104000, &comments, CommentsCallback), DCM_SUCCESS);
    CDcmObject object;
    ASSERT_TRUE(Read(object, MakeFile("sc8.dump", "callback_src.dcm")));
    ASSERT_EQ(object.UseAttributeProc(m_app), DCM_SUCCESS);
    const std::string out = tmpPath("callback.dcm");
    object.RenameFile(Wide(out));
    ASSERT_EQ(object.WriteFile(m_app), DCM_SUCCESS);
    EXPECT_EQ(comments.requests, 1);
    EXPECT_NE(dcmdump(out).find("[supplied by the callback]"), std::string::npos);

    CDcmObject back;
    ASSERT_EQ(back.Open(Wide(out)), DCM_SUCCESS);
    ASSERT_EQ(back.UseAttributeProc(m_app), DCM_SUCCESS);
    ASSERT_EQ(back.ReadFile(m_app), DCM_SUCCESS);
    EXPECT_EQ(comments.received, "supplied by the callback");
}
