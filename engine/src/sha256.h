#pragma once

#include <string>
#include <string_view>

namespace kvor::engine {

// SHA-256 of a byte string as 64 lowercase hexadecimal digits, the form the table's
// description file holds. The engine hashes its reference table at every call, so this
// stays a tight loop over the bytes without allocation per block.
// `portable` skips the processor's SHA instructions even where they exist, so that
// both ways can be checked on any machine.
std::string sha256Hex(std::string_view bytes, bool portable = false);

} // namespace kvor::engine
