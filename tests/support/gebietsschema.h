#pragma once
// A German C locale (decimal comma), to show that output does not follow the
// system's regional settings.

namespace tests::support {

#ifdef _WIN32
inline constexpr const char* kDeutschesGebietsschema = "German_Germany.1252";
#else
inline constexpr const char* kDeutschesGebietsschema = "de_DE.UTF-8";
#endif

}  // namespace tests::support
