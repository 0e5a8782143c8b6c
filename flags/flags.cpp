// Finding a flag by what the user typed, and showing its aliases.
//
// Names are compared whole, folding only the ASCII letters a-z: "CRABS" finds "crabs",
// but no other byte changes case, and nothing is trimmed.
#include "flags/flags.h"

#include <cstring>

char ALIASBUFFER[kAliasBufferSize];

namespace {

// Copies one alias (the piece [begin, end) of the alias text) into ALIASBUFFER, zero-filled.
// The catalogue is checked at build time to keep every alias within the buffer.
const char* AliasInBuffer(const char* begin, const char* end) {
    std::memset(ALIASBUFFER, 0, sizeof ALIASBUFFER);
    std::memcpy(ALIASBUFFER, begin, static_cast<std::size_t>(end - begin));
    return ALIASBUFFER;
}

// Appends text to what ALIASBUFFER holds; the catalogue is checked at build time to keep
// every joined alias list within the buffer.
void AppendToAliasBuffer(std::string_view text) {
    const std::size_t used = std::strlen(ALIASBUFFER);
    std::memcpy(ALIASBUFFER + used, text.data(), text.size());
    ALIASBUFFER[used + text.size()] = '\0';
}

}  // namespace

bool Flag::match(const char* typed) const {
    if (EqualIgnoringAsciiCase(typed, shortname)) return true;
    if (aliases == nullptr) return false;
    if (std::strchr(aliases, kAliasSeparator) == nullptr) return EqualIgnoringAsciiCase(typed, aliases);

    const char* piece = aliases;
    for (const char* bar = std::strchr(piece, kAliasSeparator); bar != nullptr;
         bar = std::strchr(piece, kAliasSeparator)) {
        if (EqualIgnoringAsciiCase(typed, AliasInBuffer(piece, bar))) return true;
        piece = bar + 1;
    }
    return EqualIgnoringAsciiCase(typed, AliasInBuffer(piece, piece + std::strlen(piece)));
}

const char* Flag::listAliases() const {
    if (aliases == nullptr) return nullptr;
    if (std::strchr(aliases, kAliasSeparator) == nullptr) return aliases;

    ALIASBUFFER[0] = '\0';
    const char* piece = aliases;
    for (const char* bar = std::strchr(piece, kAliasSeparator); bar != nullptr;
         bar = std::strchr(piece, kAliasSeparator)) {
        AppendToAliasBuffer(std::string_view(piece, static_cast<std::size_t>(bar - piece)));
        AppendToAliasBuffer(kAliasJoiner);
        piece = bar + 1;
    }
    AppendToAliasBuffer(piece);
    return ALIASBUFFER;
}
