#pragma once

#include <string>
#include <string_view>

namespace lorimel {

// A panel text as bytes, each character as the byte of its code: the texts hold only codes 0 to
// 255, as their parts are ASCII and model bytes; anything above is written as '?'.
std::string textBytes(std::wstring_view text);

// The bytes of a saved script: each character as the byte of its code, each line feed as
// CR LF, as a text-mode write gives them. Since the script's lines already end in "\r\n", every
// saved line ends with CR CR LF. The script holds only codes 0 to 255; anything above is
// written as '?'.
std::string encodeScriptFile(std::wstring_view text);

// The same rule for script text already in bytes (each byte the code of one character):
// appends the saved bytes of `scriptBytes` to `saved`.
void appendSavedBytes(std::string& saved, std::string_view scriptBytes);

} // namespace lorimel
