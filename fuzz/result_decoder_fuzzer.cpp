// The score server's reader of results. The first byte picks what the rest is: symbols as they
// arrive in a request (even) or the decoded text of fields (odd). Whatever the input, the reader
// ends without fault, and what it accepts is exactly what the game writes for the fields it
// read: re-encoding them gives the input back, byte for byte.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "result_code/result_code.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] % 2 == 0) {
    const velbrix::DecodedResult r = velbrix::DecodeResult(input);
    if (!r.Fields) {
      if (r.Error.empty()) velbrix::fuzz::Broken("a refusal without a reason");
      return 0;
    }
    const auto& f = *r.Fields;
    if (velbrix::EncodeResult(f.Name, f.Score, f.AddText) != input)
      velbrix::fuzz::Broken("accepted symbols the game would not write for their fields");
  } else {
    const velbrix::DecodedResult r = velbrix::ParseSubmissionText(input);
    if (!r.Fields) {
      if (r.Error.empty()) velbrix::fuzz::Broken("a refusal without a reason");
      return 0;
    }
    const auto& f = *r.Fields;
    if (velbrix::SubmissionText(f.Name, f.Score, f.AddText) != input)
      velbrix::fuzz::Broken("accepted a text the game would not write for its fields");
  }
  return 0;
}
