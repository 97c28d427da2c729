#pragma once

// Defines LORIMEL_ADDRESS_SANITIZER in a build with AddressSanitizer (scripts/sanitize.sh), for
// the tests that its own needs break: an address-space limit (it reserves terabytes), or a
// process limit (its leak check at exit starts a thread of its own).
#if defined(__SANITIZE_ADDRESS__)
#define LORIMEL_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LORIMEL_ADDRESS_SANITIZER 1
#endif
#endif
