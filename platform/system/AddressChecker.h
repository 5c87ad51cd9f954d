#pragma once
// Whether this build has the address checker in it. Memory the program would keep for
// reuse is freed instead under it, so that a pointer kept past its object is reported.

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressChecked = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressChecked = true;
#else
inline constexpr bool kAddressChecked = false;
#endif
#else
inline constexpr bool kAddressChecked = false;
#endif
