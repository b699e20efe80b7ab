// Buttons made with BS_MULTILINE: Windows breaks their caption into lines at the button's
// width, where Qt's buttons draw one line for each line break the text holds. Such a button's
// caption is kept whole and drawn broken at word boundaries to its width again whenever its
// size, font or caption changes.
#pragma once

#include <QString>

#include <optional>

class QAbstractButton;

namespace ui::detail {

// The pixels beside a button's caption: its check mark and spacing, or its frame.
int CaptionDecoration(const QAbstractButton& button);

void WrapCaptionToWidth(QAbstractButton* button);
// The caption set on a wrapping button, as given; nothing for any other button.
std::optional<QString> WrappedCaptionSource(const QAbstractButton* button);
// Sets a wrapping button's caption; false for any other button (the caller sets it itself).
bool SetWrappedCaption(QAbstractButton* button, const QString& caption);

} // namespace ui::detail
