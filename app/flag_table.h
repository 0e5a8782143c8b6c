// Every flag the program knows: the built-in catalogue, then the flags of the person's flag
// files (flags/flag_file.h, found on the search path of flags/search_path.h). The files are
// read once, on first need; a problem with one is one line on standard error.
#pragma once

#include "flags/flag_file.h"
#include "flags/flags.h"

// The flag a name answers to: a built-in flag first, and only when none answers, a file's
// flag. Null when no flag answers.
const Flag* FindFlag(const char* name);

// The flags of the files, loaded on the first call.
const FlagFileSet& FileFlags();

// The built-in flags, then the files' flags, then a null pointer.
const Flag* const* AllFlags();

// The number of flags in a table ended by a null pointer.
int CountFlags(const Flag* const* flags);
