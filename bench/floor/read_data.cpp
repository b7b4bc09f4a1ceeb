// The floor of the start-up figure: a process that reads the game's data files (every file in
// Data/Res and Data/Music below the folder it is given) into memory and exits. The game's launch
// to its first frame is given as a multiple of this, timed side by side in one run.
//
// Usage: velbrix_read_floor DATA-FOLDER

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: velbrix_read_floor DATA-FOLDER\n", stderr);
    return 2;
  }
  const std::filesystem::path root(argv[1]);
  size_t total = 0;
  for (const char* folder : {"Data/Res", "Data/Music"}) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(root / folder, ec)) {
      if (!entry.is_regular_file(ec)) continue;
      // One read of the whole file, as the game reads its collections.
      std::vector<char> bytes(static_cast<size_t>(entry.file_size(ec)));
      std::ifstream in(entry.path(), std::ios::binary);
      in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      total += static_cast<size_t>(in.gcount());
    }
    if (ec) {
      std::fprintf(stderr, "velbrix_read_floor: cannot read %s: %s\n", (root / folder).c_str(),
                   ec.message().c_str());
      return 1;
    }
  }
  return total > 0 ? 0 : 1;
}
