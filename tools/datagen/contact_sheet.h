#pragma once

#include <string>
#include <vector>

#include "media/picture_item.h"

namespace velbrix::datagen {

// Renders every item with its name, pattern count and pattern grid into one PNG, to review the
// art. Key-colour pixels show as a checkerboard. Pictures are enlarged `zoom` times (small
// sprites are easier to judge that way) as far as the sheet's width allows.
bool WriteContactSheet(const std::vector<TPictureCollectionItem>& items, const std::string& title,
                       const std::string& path, double zoom = 1);

}  // namespace velbrix::datagen
