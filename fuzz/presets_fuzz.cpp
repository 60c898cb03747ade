// A presets file of any bytes: parsing never crashes, and saving what was read and
// reading it again gives the same list, so a start and a close never change a file's
// presets.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_input.h"
#include "settings/presets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto items = dunefold::ParsePresets(bytes);
  const auto again = dunefold::ParsePresets(dunefold::PresetsFileBytes(items));
  DUNEFOLD_FUZZ_CHECK(again == items);
  return 0;
}
