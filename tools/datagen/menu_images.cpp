// The menu collection: every picture of the main menu, its dialogs and the screens drawn over it,
// checked against what the game needs of it.

#include "content/game_assets.h"
#include "datagen/generated.h"
#include "datagen/menu_parts.h"

namespace velbrix::datagen {

std::vector<TPictureCollectionItem> GenerateMenuImages() {
  std::vector<TPictureCollectionItem> items;
  auto append = [&](std::vector<TPictureCollectionItem> group) {
    for (auto& item : group)
      items.push_back(std::move(item));
  };
  append(menu::MakeMainMenuPictures());
  append(menu::MakeMainMenuCaptions());
  append(menu::MakeMainMenuButtons());
  append(menu::MakeDialogPictures());
  append(menu::MakeOptionsPictures());
  append(menu::MakeInformationPictures());
  CheckPictures(items, MenuPictureNeeds(), "menu");
  return items;
}

}  // namespace velbrix::datagen
