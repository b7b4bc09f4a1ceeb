#pragma once

#include <string>
#include <vector>

#include "media/picture_item.h"

namespace velbrix::datagen {

// Renders every item with its name, pattern count and pattern grid into one PNG, to review the
// art. Key-colour pixels show as a checkerboard.
bool WriteContactSheet(const std::vector<TPictureCollectionItem>& items, const std::string& title,
                       const std::string& path);

}  // namespace velbrix::datagen
