#pragma once
// Names from outside the program (scene, object and file names, script
// words) as error lines show them: control bytes and bytes that are not
// UTF-8 written as escapes, so that a line stays one readable line that
// cannot pass for another name, and long names cut.

#include <cstddef>
#include <string>
#include <string_view>

namespace tervanel {

// At most this many characters of a name are shown.
inline constexpr std::size_t kShownNameCharacters = 80;

// The name between double quotes: NUL as \0, other control bytes (C0, DEL
// and the C1 controls' bytes), the bytes of invisible characters that change
// how a line reads (the byte-order mark, bidirectional overrides) and bytes
// that are not part of valid UTF-8 as \xNN, a quote or backslash after a
// backslash; valid UTF-8 as it is. A name longer than kShownNameCharacters
// (escapes counting as written) is cut there, followed by "…" and its
// length in bytes: "aaaa"… (1000000 bytes).
std::string quotedName(std::string_view name);

// The same escapes, but for quotes and backslashes, without quotes and
// without cutting: for file paths that open a line ("FILE:LINE: ...").
std::string printablePath(std::string_view path);

// A script line's text as a message repeats it: escaped as a path is, cut
// after kShownNameCharacters with "…".
std::string shownLine(std::string_view text);

}  // namespace tervanel
