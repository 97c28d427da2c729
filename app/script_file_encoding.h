#pragma once

#include <string>
#include <string_view>

namespace lorimel {

// The bytes of a saved script: each character as the byte of its code, each line feed as
// CR LF, as a text-mode write gives them (appendSavedBytes). Since the script's lines already
// end in "\r\n", every saved line ends with CR CR LF. The script holds only codes 0 to 255;
// anything above is written as '?'.
std::string encodeScriptFile(std::wstring_view text);

} // namespace lorimel
