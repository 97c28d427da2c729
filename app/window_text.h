#pragma once

#include <string>
#include <string_view>

namespace lorimel {

// The window's texts are the session's bytes widened once, where the window shows them: each
// byte becomes the character of the same code (0 to 255).
std::wstring widenBytes(std::string_view bytes);

// A text of the window as bytes again, each character as the byte of its code: the texts hold
// only codes 0 to 255; anything above is written as '?'.
std::string textBytes(std::wstring_view text);

} // namespace lorimel
