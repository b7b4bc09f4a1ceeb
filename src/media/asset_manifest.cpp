/*
 * Checks a loaded picture or sound collection, by name, against the list of what the game needs of
 * it, and turns each shortfall into one line of text. The Require functions gather those lines and
 * throw a single GameError that names the file, with the list cut short by Joined.
 */
#include "media/asset_manifest.h"

#include "core/errors.h"
#include "media/picture_collection.h"
#include "media/wave_collection.h"

namespace velbrix {

namespace {

std::string Quoted(const std::string& name) {
  return "\"" + name + "\"";
}

// The first few of `lines`, and how many more there are: a file of the wrong kind lacks
// everything, and the message stays short enough to read.
std::string Joined(const std::vector<std::string>& lines) {
  // With 6 lines the text is the first 4 joined by "; ", ending "; and 2 more".
  constexpr size_t kShown = 4;
  std::string text;
  for (size_t i = 0; i < lines.size() && i < kShown; ++i)
    text += (i == 0 ? "" : "; ") + lines[i];
  if (lines.size() > kShown) text += "; and " + std::to_string(lines.size() - kShown) + " more";
  return text;
}

}  // namespace

std::vector<std::string> MissingPictures(TPictureCollection& pictures,
                                         const std::vector<PictureNeed>& needs) {
  std::vector<std::string> missing;
  for (const PictureNeed& need : needs) {
    const TPictureCollectionItem* item = pictures.Lookup(need.Name);
    const std::string name = "the picture " + Quoted(need.Name);
    // A missing picture gives just this one line, since its patterns and sizes cannot be checked.
    if (item == nullptr) {
      missing.push_back(name + " is missing");
      continue;
    }
    const int32_t patterns = item->PatternCount();
    // Too few patterns also skips the size checks for this picture. Past this point the width and
    // height checks are independent, so one picture can add several lines.
    if (patterns < need.MinPatterns) {
      missing.push_back(name + " has " + std::to_string(patterns) + " pattern" +
                        (patterns == 1 ? "" : "s") + ", at least " +
                        std::to_string(need.MinPatterns) + " are drawn");
      continue;
    }
    const int32_t w = item->Width();
    const int32_t h = item->Height();
    // A MaxWidth of 0 is skipped as no limit, while a minimum of 0 passes any width that is not
    // below 0.
    if (need.MaxWidth > 0 && w > need.MaxWidth) {
      missing.push_back(name + " is " + std::to_string(w) + " pixels wide, at most " +
                        std::to_string(need.MaxWidth) + " fit");
    }
    if (w < need.MinWidth) {
      missing.push_back(name + " is " + std::to_string(w) + " pixels wide, at least " +
                        std::to_string(need.MinWidth) + " are drawn");
    }
    if (h < need.MinHeight) {
      missing.push_back(name + " is " + std::to_string(h) + " pixels high, at least " +
                        std::to_string(need.MinHeight) + " are drawn");
    }
  }
  return missing;
}

std::vector<std::string> MissingSounds(TWaveCollection& sounds,
                                       const std::vector<SoundNeed>& needs) {
  std::vector<std::string> missing;
  for (const SoundNeed& need : needs) {
    const TWaveCollectionItem* item = sounds.Lookup(need.Name);
    const std::string name = "the sound " + Quoted(need.Name);
    if (item == nullptr) {
      missing.push_back(name + " is missing");
    } else if (item->Looped != need.Looped) {
      missing.push_back(name + (need.Looped ? " is not looped" : " is looped"));
    }
  }
  return missing;
}

void RequirePictures(TPictureCollection& pictures, const std::vector<PictureNeed>& needs,
                     const std::string& fileName) {
  const std::vector<std::string> missing = MissingPictures(pictures, needs);
  // Nothing is thrown when every need is met, and the caller goes on with the collection.
  if (!missing.empty())
    throw GameError("Damaged file " + Quoted(fileName) + ": " + Joined(missing));
}

void RequireSounds(TWaveCollection& sounds, const std::vector<SoundNeed>& needs,
                   const std::string& fileName) {
  const std::vector<std::string> missing = MissingSounds(sounds, needs);
  if (!missing.empty())
    throw GameError("Damaged file " + Quoted(fileName) + ": " + Joined(missing));
}

}  // namespace velbrix
