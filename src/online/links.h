#pragma once

#include <cstddef>
#include <string>

namespace velbrix {

// The largest link file read; one holds a few short lines.
inline constexpr size_t kMaxLinkFileSize = 64 * 1024;

// The address a link file ("[InternetShortcut]" with a "URL=" line) points to, when it is an
// http or https address; empty otherwise, and for a file that cannot be read. Only a regular
// file of at most kMaxLinkFileSize bytes is read; one that is there but refused (a FIFO, a
// device, too large) is reported on standard error, naming it.
std::string LinkFileAddress(const std::string& path);

}  // namespace velbrix
