// Names a person typed, echoed back in messages. On a terminal a name could carry control
// sequences that the terminal would obey (retitling the window, clearing the screen), so
// there it is shown with visible escapes; elsewhere its bytes are kept exactly, for
// callers that compare them.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// The name with control characters, DEL, backslash and bytes that are not valid UTF-8
// written as escapes: \e, \a, \b, \t, \n, \v, \f, \r, \\ and \xHH for the rest. Valid
// UTF-8 outside the C0 and C1 controls is kept; a C1 control (U+0080..U+009F) becomes
// the \xHH escapes of its two bytes.
std::string EscapedForTerminal(std::string_view name);

// The name as it should appear on `stream`: escaped when the stream is a terminal.
std::string EchoedName(std::string_view name, std::FILE* stream);
