// The real program, run as a user runs it: what it prints and the status it ends with.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Outcome {
    std::string out, err;
    int status = -1;
};

std::string Drain(int fd) {
    std::string text;
    char buffer[65536];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    close(fd);
    return text;
}

// Where the program's standard output goes.
enum class Output { kPipe, kFullDevice, kClosed, kPipeClosedAtOnce };

// Runs the program with no display and no terminal: standard input from /dev/null, and
// DISPLAY and WAYLAND_DISPLAY removed, so that a display ends at graphics start-up.
Outcome RunHoistmar(const std::vector<std::string>& args, Output output = Output::kPipe) {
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
    if (output == Output::kPipeClosedAtOnce) close(out[0]);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, err[0]);

    std::vector<char*> argv{const_cast<char*>(HOISTMAR_EXE)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string var = *e;
        if (var.rfind("DISPLAY=", 0) == 0 || var.rfind("WAYLAND_DISPLAY=", 0) == 0 || var.rfind("HOISTMAR_DISPLAY=", 0) == 0) continue;
        env.push_back(*e);
    }
    env.push_back(nullptr);

    pid_t pid;
    EXPECT_EQ(posix_spawn(&pid, HOISTMAR_EXE, &actions, nullptr, argv.data(), env.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    close(err[1]);
    Outcome run;
    if (output != Output::kPipeClosedAtOnce) run.out = Drain(out[0]);  // the outputs are small enough not to fill the error pipe meanwhile
    run.err = Drain(err[0]);
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    return run;
}

std::string Expected(const char* name) {
    std::ifstream file(std::string(EXPECTED_DIR) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_FALSE(text.str().empty()) << name;
    return text.str();
}

std::string NotFound(const std::string& typed) { return Expected("usage.txt") + "\nFlag \"" + typed + "\" not found.\n"; }

TEST(CommandLine, WrongArgumentCountPrintsUsage) {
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
    for (const char* typed : {"crab-prid", "Crab-Prid", "slid", "slideshows", "slidex", "lists", "trans "}) {
        const Outcome run = RunHoistmar({typed});
        EXPECT_EQ(run.out, NotFound(typed)) << typed;
        EXPECT_EQ(run.status, 2) << typed;
        EXPECT_EQ(run.err, "") << typed;
    }
}

TEST(CommandLine, HostileArgumentsAreEchoedExactlyAndNothingElse) {
    std::string high_bytes;
    for (int b = 0x80; b <= 0xFF; ++b) high_bytes.push_back(static_cast<char>(b));
    const std::string cases[] = {"", std::string(100000, 'x'), high_bytes, "%s%n%x", "%s%s%s%s%s%s%s%s%n",
                                 "\x1b]0;PWNED\a\x1b[2J"};
    for (const std::string& typed : cases) {
        const Outcome run = RunHoistmar({typed});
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
    for (const char* near_miss : {"--HELP", "-help", "--versio", "-H"}) {
        EXPECT_EQ(RunHoistmar({near_miss}).out, NotFound(near_miss)) << near_miss;
    }
}

TEST(CommandLine, FlagsAndSlideshowWithoutADisplayReportTheStartUpFailure) {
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

}  // namespace
