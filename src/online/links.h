#pragma once

#include <string>

namespace velbrix {

// The address a link file ("[InternetShortcut]" with a "URL=" line) points to, when it is an
// http or https address; empty otherwise, and for a file that cannot be read.
std::string LinkFileAddress(const std::string& path);

}  // namespace velbrix
