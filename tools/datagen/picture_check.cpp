// The check that a generated collection holds what the game needs of it, nothing less and no
// picture the game does not know.

#include <set>
#include <stdexcept>
#include <string>

#include "datagen/generated.h"
#include "media/picture_collection.h"

namespace velbrix::datagen {

void CheckPictures(const std::vector<TPictureCollectionItem>& items,
                   const std::vector<PictureNeed>& needs, const std::string& what) {
  std::set<std::string> wanted;
  for (const PictureNeed& need : needs)
    wanted.insert(need.Name);
  std::set<std::string> made;
  TPictureCollection pictures;
  for (const auto& item : items) {
    const std::string name = what + " picture \"" + item.Name + "\"";
    if (!made.insert(item.Name).second) throw std::runtime_error(name + " is made twice");
    if (wanted.count(item.Name) == 0) throw std::runtime_error(name + " is not one the game uses");
    if (item.Width() <= 0 || item.Height() <= 0 || item.Picture.Width % item.Width() != 0 ||
        item.Picture.Height % item.Height() != 0) {
      throw std::runtime_error(name + " is not a whole number of patterns");
    }
    pictures.Add(item);
  }
  for (const std::string& missing : MissingPictures(pictures, needs))
    throw std::runtime_error(what + " pictures: " + missing);
}

}  // namespace velbrix::datagen
