#pragma once

// Error numbers of the TMDb lookup. A failure of the connection itself (no answer, the time
// limit, a cancel, an answer too large, an error status) takes the web getter's numbers
// (web/webaccess.h).
namespace tmdb {

inline constexpr int kNoKeyError = 35780;             // no key was given
inline constexpr int kKeyFormError = 35781;           // the key has characters no key has
inline constexpr int kKeyRefusedError = 35782;        // 401: TMDb refused the key
inline constexpr int kTooManyRequestsError = 35783;   // 429 still after the waits
inline constexpr int kUnreadableAnswerError = 35784;  // not the JSON TMDb sends
inline constexpr int kErrorPageError = 35785;         // a web page came where data was asked for
inline constexpr int kNoPosterError = 35786;  // the film has no poster, or no usable address

}  // namespace tmdb
