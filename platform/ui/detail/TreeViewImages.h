// Images of tree items: the tree's image list, the image and selected image of each item, and
// images the parent supplies on demand (I_IMAGECALLBACK, through TVN_GETDISPINFO).
#pragma once

#include "ui/detail/WindowState.h"

#include <QImage>

#include <optional>

namespace ui::detail {

// The check state of a check-box item last told to the parent (roles 11 and 12 are the images').
constexpr int kTreeCheckRole = Qt::UserRole + 13;

QImage ImageListPicture(HIMAGELIST list, int index);
std::optional<LRESULT> TreeViewImageMessage(WindowObj& w, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace ui::detail
