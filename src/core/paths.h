#pragma once

#include <string>

namespace velbrix {

// The game writes its paths the Windows way ("Data\Res\Res1.dxg"), relative to the working
// folder; this turns them into the host's form.
inline std::string NativePath(std::string path) {
#ifndef _WIN32
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
#endif
  return path;
}

}  // namespace velbrix
