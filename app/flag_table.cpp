// The built-in table and the flag files as one sequence. Without flag folders the cost is
// one failed opendir per folder of the search path, and AllFlags is PRIDE_FLAGS itself.
#include "app/flag_table.h"

#include <cstdio>
#include <span>
#include <vector>

#include "catalogue/catalogue.h"
#include "flags/search_path.h"

namespace {

std::span<const Flag* const> BuiltInFlags() { return {PRIDE_FLAGS, kFlagCount}; }

const Flag* FindIn(const Flag* const* table, const char* name) {
    for (int i = 0; table[i] != nullptr; ++i) {
        if (table[i]->match(name)) return table[i];
    }
    return nullptr;
}

}  // namespace

const FlagFileSet& FileFlags() {
    static const FlagFileSet file_flags = [] {
        FlagFileSet set;
        set.loadFolders(FlagFoldersFromEnvironment(), BuiltInFlags(),
                        [](const FlagFileProblem& problem) { std::fprintf(stderr, "%s\n", problem.line().c_str()); });
        return set;
    }();
    return file_flags;
}

const Flag* FindFlag(const char* name) {
    if (const Flag* flag = FindIn(PRIDE_FLAGS, name)) return flag;
    return FindIn(FileFlags().table(), name);
}

const Flag* const* AllFlags() {
    static const std::vector<const Flag*> all = [] {
        std::vector<const Flag*> flags(BuiltInFlags().begin(), BuiltInFlags().end());
        flags.insert(flags.end(), FileFlags().table(), FileFlags().table() + FileFlags().flags().size() + 1);
        return flags;
    }();
    return FileFlags().flags().empty() ? PRIDE_FLAGS : all.data();
}

int CountFlags(const Flag* const* flags) {
    int count = 0;
    while (flags[count] != nullptr) ++count;
    return count;
}
