// The real program, run as a user runs it: what it prints and the status it ends with.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/temp_folder.h"

// POSIX leaves it to the program to declare this variable. RunHoistmar walks it to build the
// child's environment.
extern char** environ;

namespace {

// What one finished run left behind; err is filled in every mode, while out stays empty when the
// reading end was closed beforehand.
struct Outcome {
    std::string out, err;
    // The exit code, or 128 plus the signal number if a signal ended the program; -1 until the run
    // has been waited for.
    int status = -1;
};

// Reads until read returns zero or an error, then closes fd, which it takes over from the caller.
// The end of a pipe shows only when no process holds its writing end, so the caller must close its
// own copy first.
std::string Drain(int fd) {
    std::string text;
    char buffer[65536];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    close(fd);
    return text;
}

// Where the program's standard output goes.
enum class Output { kPipe, kFullDevice, kClosed, kPipeClosedAtOnce };

// Where the runs look for flag files: nowhere, unless a test gives a data folder.
constexpr const char* kNoDataFolder = "/nonexistent/hoistmar-test-data";

// Runs the program with no display and no terminal: standard input from /dev/null, and
// DISPLAY and WAYLAND_DISPLAY removed, so that a display ends at graphics start-up. Flag
// files are looked for only under `data_folder`.
Outcome RunHoistmar(const std::vector<std::string>& args, Output output = Output::kPipe,
                    const std::string& data_folder = kNoDataFolder) {
    // Each pipe has its reading end at index 0 and its writing end at index 1. The file actions
    // below are only recorded here; the child carries them out, in the order added, before the
    // program starts.
    int out[2], err[2];
    EXPECT_EQ(pipe(out), 0);
    EXPECT_EQ(pipe(err), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (output == Output::kFullDevice) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
    } else if (output == Output::kClosed) {
        posix_spawn_file_actions_addclose(&actions, 1);
    } else {
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    }
    // Closed before the start, so the program finds no reader at its very first write and the
    // result does not depend on timing.
    if (output == Output::kPipeClosedAtOnce) close(out[0]);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, err[0]);

    // posix_spawn wants pointers to non-const characters and a null at the end. The pointers lead
    // into args, which outlives the call.
    std::vector<char*> argv{const_cast<char*>(HOISTMAR_EXE)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> env;
    // var is a copy used only for the tests; the pointer passed on is the original entry. rfind
    // with position 0 asks whether the entry starts with the name, and the '=' keeps longer names
    // that merely begin alike.
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string var = *e;
        if (var.rfind("DISPLAY=", 0) == 0 || var.rfind("WAYLAND_DISPLAY=", 0) == 0 || var.rfind("HOISTMAR_DISPLAY=", 0) == 0) continue;
        // The old values are dropped because replacements are added below, and a list with two
        // entries of one name would leave it open which is found.
        if (var.rfind("XDG_DATA_HOME=", 0) == 0 || var.rfind("XDG_DATA_DIRS=", 0) == 0) continue;
        env.push_back(*e);
    }
    // Named strings, because env keeps pointers into them until the program has started.
    // XDG_DATA_DIRS is set as well, since leaving it unset means the system's default folders,
    // where installed flag files could change the results.
    std::string data_home = "XDG_DATA_HOME=" + data_folder, data_dirs = "XDG_DATA_DIRS=" + data_folder + "/elsewhere";
    env.push_back(data_home.data());
    env.push_back(data_dirs.data());
    env.push_back(nullptr);

    pid_t pid;
    // EXPECT rather than ASSERT, here and for the pipes, because ASSERT returns without a value
    // and this function returns an Outcome.
    EXPECT_EQ(posix_spawn(&pid, HOISTMAR_EXE, &actions, nullptr, argv.data(), env.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    // The test's own writing ends must go before Drain runs, or it would wait forever for an end
    // that this process itself holds back.
    close(out[1]);
    close(err[1]);
    Outcome run;
    if (output != Output::kPipeClosedAtOnce) run.out = Drain(out[0]);  // the outputs are small enough not to fill the error pipe meanwhile
    run.err = Drain(err[0]);
    int wstatus = 0;
    // Waiting comes after reading: a program that has more to print than a pipe holds blocks until
    // someone reads, and would not end. The 100000-byte argument below is such a case with Linux's
    // usual 65536-byte pipes.
    waitpid(pid, &wstatus, 0);
    // For example, death by SIGPIPE, number 13 on Linux, gives 141.
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    return run;
}

// Reads the file in binary, so the comparison is byte for byte. A missing file yields empty text,
// which is reported here, since it would otherwise match a program that printed nothing.
std::string Expected(const char* name) {
    std::ifstream file(std::string(EXPECTED_DIR) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_FALSE(text.str().empty()) << name;
    return text.str();
}

// usage.txt ends with a newline, so the one added here makes an empty line before the message.
std::string NotFound(const std::string& typed) { return Expected("usage.txt") + "\nFlag \"" + typed + "\" not found.\n"; }

TEST(CommandLine, WrongArgumentCountPrintsUsage) {
    // The first element spells out its type because the type of the whole list is deduced from it.
    // Names that would be valid alone are still an error in pairs.
    for (const auto& args : {std::vector<std::string>{}, {"trans", "bear"}, {"list", "list"}}) {
        const Outcome run = RunHoistmar(args);
        EXPECT_EQ(run.out, Expected("usage.txt"));
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "");
    }
}

TEST(CommandLine, ListKeywordInAnyCasePrintsTheCatalogue) {
    for (const char* keyword : {"list", "LIST", "List"}) {
        const Outcome run = RunHoistmar({keyword});
        EXPECT_EQ(run.out, Expected("list.txt")) << keyword;
        EXPECT_EQ(run.status, 2);
    }
}

TEST(CommandLine, UnknownNamesPrintUsageThenTheNameAsTyped) {
    // Beginnings, extensions and a trailing blank must all miss, and "Crab-Prid" shows that the
    // message keeps the case typed although matching ignores it.
    for (const char* typed : {"crab-prid", "Crab-Prid", "slid", "slideshows", "slidex", "lists", "trans "}) {
        const Outcome run = RunHoistmar({typed});
        EXPECT_EQ(run.out, NotFound(typed)) << typed;
        EXPECT_EQ(run.status, 2) << typed;
        EXPECT_EQ(run.err, "") << typed;
    }
}

TEST(CommandLine, HostileArgumentsAreEchoedExactlyAndNothingElse) {
    std::string high_bytes;
    // The counter is an int because a char could not pass 0xFF and end the loop. The 128 bytes are
    // not valid UTF-8 and must come back unchanged.
    for (int b = 0x80; b <= 0xFF; ++b) high_bytes.push_back(static_cast<char>(b));
    // An empty argument is still one argument, so it gets the not-found message and not the bare
    // usage. The percent signs would show if the text were ever used as a printf format.
    const std::string cases[] = {"", std::string(100000, 'x'), high_bytes, "%s%n%x", "%s%s%s%s%s%s%s%s%n",
                                 "\x1b]0;PWNED\a\x1b[2J"};
    for (const std::string& typed : cases) {
        const Outcome run = RunHoistmar({typed});
        // Compared inside EXPECT_TRUE so that a failure prints the size and not 100000 characters.
        EXPECT_TRUE(run.out == NotFound(typed)) << "argument of " << typed.size() << " bytes";
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "");
    }
}

TEST(CommandLine, HelpAndVersionAnswerOnStandardOutputWithStatusZero) {
    const struct {
        const char* option;
        std::string out;
    } kCases[] = {
        {"--help", Expected("usage.txt")},
        {"-h", Expected("usage.txt")},
        {"--version", std::string("hoistmar ") + HOISTMAR_VERSION + "\n"},
    };
    for (const auto& answer : kCases) {
        const Outcome run = RunHoistmar({answer.option});
        EXPECT_EQ(run.out, answer.out) << answer.option;
        EXPECT_EQ(run.status, 0) << answer.option;
        EXPECT_EQ(run.err, "") << answer.option;
    }
    // Options, unlike flag names and "list", must match exactly, case included; a near miss is
    // treated as an unknown flag name.
    for (const char* near_miss : {"--HELP", "-help", "--versio", "-H"}) {
        EXPECT_EQ(RunHoistmar({near_miss}).out, NotFound(near_miss)) << near_miss;
    }
}

TEST(CommandLine, FlagsAndSlideshowWithoutADisplayReportTheStartUpFailure) {
    // Keys, aliases and slideshow words in mixed case must all get past name matching and reach
    // graphics start-up, which then fails alike for each.
    for (const char* typed : {"trans", "CRABS", "gay", "ps/2", "slideshow", "SLIDESHOW", "Slides", "slide"}) {
        const Outcome run = RunHoistmar({typed});
        EXPECT_EQ(run.out, "Graphics error: Graphics hardware not detected\n") << typed;
        EXPECT_EQ(run.status, 0) << typed;
        EXPECT_EQ(run.err,
                  "hoistmar: no display: no window system (DISPLAY and WAYLAND_DISPLAY are unset); standard input "
                  "and output are not both terminals\n")
            << typed;
    }
}

TEST(CommandLine, OutputThatCannotBeWrittenGetsOneLineAndStatusOne) {
    // /dev/full refuses writes with "No space left on device", and a closed descriptor gives "Bad
    // file descriptor". An unknown name fails on the usage, which is printed before the name, and
    // status 1 replaces the usual 2.
    struct Case {
        std::vector<std::string> args;
        Output output;
        const char* message;
    } cases[] = {
        {{"list"}, Output::kFullDevice, "hoistmar: cannot write the listing: No space left on device\n"},
        {{"list"}, Output::kClosed, "hoistmar: cannot write the listing: Bad file descriptor\n"},
        {{}, Output::kFullDevice, "hoistmar: cannot write the usage: No space left on device\n"},
        {{"no-such-flag"}, Output::kClosed, "hoistmar: cannot write the usage: Bad file descriptor\n"},
    };
    for (const Case& c : cases) {
        const Outcome run = RunHoistmar(c.args, c.output);
        EXPECT_EQ(run.err, c.message);
        EXPECT_EQ(run.status, 1) << c.message;
    }
}

TEST(CommandLine, AReaderThatLeavesEarlyEndsTheListingQuietly) {
    const Outcome run = RunHoistmar({"list"}, Output::kPipeClosedAtOnce);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 128 + SIGPIPE);
}

// ---- Flags from files ----

// The data folder is root_: flag files go to root_/hoistmar/flags.
class FlagFilesTest : public TempFolderTest {
protected:
    void SetUp() override {
        // The base class goes first, because the paths below are built from its root_.
        TempFolderTest::SetUp();
        data_ = root_;
        flags_ = data_ + "/hoistmar/flags";
        std::filesystem::create_directories(flags_);
    }
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // program is started.
    void write(const std::string& name, const std::string& text) const { std::ofstream(flags_ + "/" + name) << text; }
    // Builds a valid flag file with two bands. extra stands before [[draw]] because in TOML a key
    // after a table header belongs to that table; it must end with its own newline.
    static std::string flagFile(const std::string& key, const std::string& extra = "") {
        return "key = \"" + key + "\"\ntitle = \"The " + key + " flag\"\n" + extra +
               "[[draw]]\nbands = \"horizontal\"\ncolors = [\"#FF0000\", \"#00FF00\"]\n";
    }
    std::string data_, flags_;
};

TEST_F(FlagFilesTest, FileFlagsFollowTheBuiltInOnesAndSayWhereTheyCameFrom) {
    // Written out of order, so that the listing has to sort them. The broken third file costs one
    // line on standard error and leaves the other flags and the status alone.
    write("b.toml", flagFile("bee", "credit = \"Made by a test\"\n"));
    write("a.toml", flagFile("ay", "aliases = [\"first\", \"one\"]\n"));
    write("c.toml", "key = \"broken\"\n");
    const Outcome list = RunHoistmar({"list"}, Output::kPipe, data_);
    EXPECT_EQ(list.out, Expected("list.txt") + "\n* ay:\n  aliases: first, one\n  The ay flag\n  from " + flags_ + "/a.toml\n" +
                            "\n* bee:\n  The bee flag\n  Made by a test\n  from " + flags_ + "/b.toml\n");
    EXPECT_EQ(list.err, flags_ + "/c.toml:1:1: missing field \"title\" in the flag\n");
    EXPECT_EQ(list.status, 2);

    const Outcome usage = RunHoistmar({}, Output::kPipe, data_);
    const std::string built_in = Expected("usage.txt");
    // Cutting the last character removes the newline, so the file flags continue the same line of
    // names.
    EXPECT_EQ(usage.out, built_in.substr(0, built_in.size() - 1) + ", ay, bee\n");
}

TEST_F(FlagFilesTest, AFileFlagIsShownByItsKeyOrAlias) {
    write("a.toml", flagFile("ay", "aliases = [\"first\"]\n"));
    for (const char* typed : {"ay", "FIRST"}) {
        const Outcome run = RunHoistmar({typed}, Output::kPipe, data_);
        EXPECT_EQ(run.out, "Graphics error: Graphics hardware not detected\n") << typed;
        EXPECT_EQ(run.status, 0) << typed;
    }
}

TEST_F(FlagFilesTest, ABuiltInFlagIsShownWithoutReadingTheFiles) {
    write("bad.toml", "not toml at all");
    const Outcome run = RunHoistmar({"trans"}, Output::kPipe, data_);
    // Standard error also carries the display failure, so the test searches for the file's name
    // instead of expecting empty text. The unknown name then shows that the same file is reported
    // once the built-in flags do not match.
    EXPECT_EQ(run.err.find("bad.toml"), std::string::npos) << run.err;
    EXPECT_EQ(run.status, 0);
    const Outcome unknown = RunHoistmar({"nothing-like-it"}, Output::kPipe, data_);
    EXPECT_NE(unknown.err.find(flags_ + "/bad.toml:1:"), std::string::npos) << unknown.err;
    EXPECT_EQ(unknown.status, 2);
}

}  // namespace
