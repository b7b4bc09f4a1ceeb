// Generates the game's data: the two image collections, the sound collection and the two songs.
//
//   velbrix-datagen OUTDIR
//     writes OUTDIR/Data/Res/*.dxg, *.dxw and OUTDIR/Data/Music/*.xm;
//   velbrix-datagen --contact-sheet OUTDIR
//     renders every picture into OUTDIR/Res1.png and OUTDIR/Res3.png, and the race effects,
//     weapons and road objects enlarged into OUTDIR/Res3-effects.png;
//   velbrix-datagen --icons OUTDIR NAME
//     draws the game's icon into OUTDIR/hicolor/NxN/apps/NAME.png for the desktop's sizes.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "core/durable_file.h"
#include "core/png_io.h"
#include "datagen/contact_sheet.h"
#include "datagen/generated.h"
#include "datagen/icon.h"
#include "datagen/race_parts.h"
#include "media/picture_collection.h"
#include "media/wave_collection.h"

namespace fs = std::filesystem;
using namespace velbrix;
using namespace velbrix::datagen;

namespace {

// The small race pictures worth a closer look: explosions, flashes, projectiles, weapons and
// what lies on the road.
std::vector<TPictureCollectionItem> RaceEffectSheetImages() {
  std::vector<TPictureCollectionItem> items;
  for (auto group : {race::RaceEffectImages, race::RaceWeaponImages, race::RaceRoadImages}) {
    for (auto& item : group()) {
      if (item.Name != "Land") items.push_back(std::move(item));
    }
  }
  return items;
}

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::string error;
  if (!WriteFileAtomically(path.string(), bytes, error)) {
    throw std::runtime_error("cannot write " + path.string() + ": " + error);
  }
}

int WriteData(const fs::path& out) {
  fs::create_directories(out / "Data" / "Res");
  fs::create_directories(out / "Data" / "Music");
  // The game decodes both picture files at every start: they are packed to decode quickly.
  TPictureCollection menu;
  menu.Packing = PngPacking::QuickToDecode;
  for (auto& item : GenerateMenuImages())
    menu.Add(std::move(item));
  menu.SaveToFile((out / "Data" / "Res" / "Res1.dxg").string());
  TPictureCollection race;
  race.Packing = PngPacking::QuickToDecode;
  for (auto& item : GenerateRaceImages())
    race.Add(std::move(item));
  race.SaveToFile((out / "Data" / "Res" / "Res3.dxg").string());
  TWaveCollection sounds;
  for (auto& s : GenerateSounds()) {
    TWaveCollectionItem item;
    item.Name = s.Name;
    item.Looped = s.Looped;
    item.MaxPlayingCount = s.MaxPlayingCount;
    item.Wave = std::move(s.Wave);
    sounds.Add(std::move(item));
  }
  sounds.SaveToFile((out / "Data" / "Res" / "Sounds.dxw").string());
  WriteBytes(out / "Data" / "Music" / "Menu.xm", ComposeMenuSong());
  WriteBytes(out / "Data" / "Music" / "Race.xm", ComposeRaceSong());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc == 3 && std::string(argv[1]) == "--contact-sheet") {
      const fs::path out = argv[2];
      fs::create_directories(out);
      const bool ok = WriteContactSheet(GenerateMenuImages(), "Res1.dxg: menu images",
                                        (out / "Res1.png").string()) &&
                      WriteContactSheet(GenerateRaceImages(), "Res3.dxg: race images",
                                        (out / "Res3.png").string()) &&
                      WriteContactSheet(RaceEffectSheetImages(),
                                        "Res3.dxg: effects, projectiles and road objects",
                                        (out / "Res3-effects.png").string(), 2);
      return ok ? 0 : 1;
    }
    if (argc == 4 && std::string(argv[1]) == "--icons") {
      WriteIcons(argv[2], argv[3]);
      return 0;
    }
    if (argc == 2 && argv[1][0] != '-') return WriteData(argv[1]);
    std::fprintf(stderr,
                 "usage: velbrix-datagen OUTDIR | --contact-sheet OUTDIR | --icons OUTDIR NAME\n");
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "velbrix-datagen: %s\n", e.what());
    return 1;
  }
}
