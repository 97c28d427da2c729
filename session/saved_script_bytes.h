#pragma once

#include <string>
#include <string_view>

namespace lorimel {

// The byte form of a saved script: each byte of the script as it is, each line feed as CR LF,
// as a text-mode write gives them. Since the script's lines already end in "\r\n", every saved
// line ends with CR CR LF. Appends the saved bytes of `scriptBytes` to `saved`.
void appendSavedBytes(std::string& saved, std::string_view scriptBytes);

} // namespace lorimel
