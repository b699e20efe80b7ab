/*
 * Cuts a byte buffer into items by their leading tag byte, sorts them into the tag sets of a
 * frame, and passes each finished frame to the file, which then owns it.
 */
#include "mfer/MFERReader.h"

#include "mfer/MFERFile.h"
#include "mfer/TLVBase.h"
#include "mfer/TLVFrame.h"
#include "mfer/TLVSetSingle.h"
#include "mfer/TagSetFactory.h"

#include "base/CString.h"

#include <memory>

namespace {

constexpr int kWaveformTag = 30;

// A single-valued tag seen again in one frame: the later value wins, and the user is told.
void ReplaceHeld(CTLVFrame& frame, CTLVSet& set, CMFERReader::Notify notify, void* user)
{
    auto* single = dynamic_cast<CTLVSetSingle*>(&set);
    if (single == nullptr || single->GetTag() == nullptr)
        return;
    if (notify != nullptr) {
        CString message;
        message.Format(L"Multiple Tag...(%d)", single->GetTag()->GetTag());
        notify(message.GetString(), user);
    }
    // The raw list finds its entry by this item's pointer, so the entry is dropped before the set
    // releases the item.
    frame.ForgetRaw(single->GetTag());
    single->ReleaseTLV();
}

} // namespace

int CMFERReader::ParseBuffer(CMFERFile& file, const BYTE* bytes, UINT length, Notify notify, void* user) const
{
    auto frame = std::make_unique<CTLVFrame>();
    bool ok = true;
    for (UINT at = 0; at < length;) {
        const int tag = bytes[at];
        CTLVSet* set = frame->FindSet(tag);
        if (set == nullptr) {
            set = CreateTagSet(tag);
            if (set == nullptr) {
                ok = false;
                break;
            }
            frame->AddSet(tag, set);
        }
        ReplaceHeld(*frame, *set, notify, user);
        int consumed = -1;
        CTLVBase* item = set->ParseTLV(bytes + at, length - at, consumed);
        // An item must use up at least one byte. Otherwise the position would stand still and the
        // loop would not end.
        if (item == nullptr || consumed < 1) {
            ok = false;
            break;
        }
        frame->AddRaw(item);
        at += static_cast<UINT>(consumed);
        // A waveform item closes its frame: tags 4, 30, 4, 30 give two frames, each with its own
        // tag 4.
        if (tag == kWaveformTag) {
            file.AddFrame(frame.release());
            frame = std::make_unique<CTLVFrame>();
        }
    }
    // A frame cut short by a broken item is not kept; the frames before it are.
    if (ok && !frame->IsEmpty())
        file.AddFrame(frame.release());
    return ok ? 1 : 0;
}
