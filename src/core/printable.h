#pragma once

// Text read from a file, made safe to show in a message: a settings file or a script of random
// bytes must not send its own escape sequences to the player's terminal.

#include <string>
#include <string_view>

namespace velbrix {

// `text` with every byte that a terminal would act on written as "\xNN": the control bytes
// (below 0x20, and 0x7f), the C1 controls as UTF-8 writes them (U+0080 to U+009F), and each
// byte that is not part of well-formed UTF-8. Printable ASCII and well-formed UTF-8 letters
// stay as they are, and so does a backslash.
std::string Printable(std::string_view text);

}  // namespace velbrix
