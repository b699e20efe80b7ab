// The report dialog's read-only rich text view: Ctrl+C copies the selection, every other
// Ctrl key is eaten so nothing can be pasted, cut or undone.
#pragma once

#include "ui/RichEditCtrl.h"

namespace marnoc {

class CWLRTFSimpleReportView : public CRichEditCtrl {
public:
    enum class KeyAction { Pass, Eat, CopyAndEat };
    // What a key message does: Ctrl with C or keypad 3 copies, other Ctrl keys are eaten.
    static KeyAction ActionFor(UINT message, WPARAM key, bool ctrlDown);

    BOOL PreTranslateMessage(MSG* msg) override;
};

} // namespace marnoc
