// stream_case: runs a program once with its standard streams or its
// environment set up as one case names, for the write-failure tests:
//
//   stream_case env-empty|stdin-closed|stdout-closed|stdout-full PROGRAM [ARGUMENT...]
//
// an empty environment, no standard input, no standard output, or one that
// takes no bytes (/dev/full; on Windows the read end of a pipe). PROGRAM is
// started as it is, with standard input the null device and standard output
// ./stdout where the case has them, and standard error ./stderr; the exit
// status is the program's, or 128 plus the signal that ended it, or 125 with
// a line on standard error for a case that could not be set up.
//
// In a case's place, to show that its condition held:
//   stream_case probe   exits with the sum of 1 (an environment with
//                       variables), 2 (standard input), 4 (standard output)
//                       and 8 (standard output that took a byte)
//   stream_case die     ends itself with SIGKILL, or TerminateProcess's 3

#include <cstdio>
#include <cstring>
#include <string>

#if defined(_WIN32)
#include <initializer_list>
#include <windows.h>
// shellapi.h needs windows.h before it.
#include <shellapi.h>
#else
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX names the environment, and no header must declare it.
extern char **environ;
#endif

namespace {

constexpr int cannot_run = 125;

int fail(const char *what) {
    (void)std::fprintf(stderr, "stream_case: %s\n", what);
    return cannot_run;
}

enum class Case : unsigned char { env_empty, stdin_closed, stdout_closed, stdout_full };

bool parse_case(const char *name, Case &out) {
    const std::string cases[] = {"env-empty", "stdin-closed", "stdout-closed", "stdout-full"};
    for (unsigned char i = 0; i < 4; ++i) {
        if (cases[i] == name) {
            out = static_cast<Case>(i);
            return true;
        }
    }
    return false;
}

#if defined(_WIN32)

// One argument as the C runtime's command-line parser reads it back: quoted,
// with each run of backslashes before a quote (or the end) doubled.
void append_quoted(std::wstring &line, const std::wstring &argument) {
    line += L'"';
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        line.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    line.append(2 * backslashes, L'\\');
    line += L'"';
}

HANDLE inheritable_file(const wchar_t *name) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return CreateFileW(name, GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

int run(Case which, int argc, wchar_t **argv) {
    std::wstring line;
    for (int i = 0; i < argc; ++i) {
        if (i > 0) {
            line += L' ';
        }
        append_quoted(line, argv[i]);
    }

    HANDLE err = inheritable_file(L"stderr");
    if (err == INVALID_HANDLE_VALUE) {
        return fail("cannot create ./stderr");
    }
    HANDLE out = nullptr;
    HANDLE pipe_write = nullptr;
    if (which == Case::stdout_full) {
        SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        if (!CreatePipe(&out, &pipe_write, &inherit, 0)) {
            return fail("cannot create a pipe");
        }
    } else if (which != Case::stdout_closed) {
        out = inheritable_file(L"stdout");
        if (out == INVALID_HANDLE_VALUE) {
            return fail("cannot create ./stdout");
        }
    }
    HANDLE in = nullptr;
    if (which != Case::stdin_closed) {
        SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        in = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (in == INVALID_HANDLE_VALUE) {
            return fail("cannot open NUL");
        }
    }

    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    // An empty block of a Unicode environment is two null characters.
    wchar_t empty_environment[2] = {L'\0', L'\0'};
    void *environment = which == Case::env_empty ? empty_environment : nullptr;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(argv[0], line.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT,
                        environment, nullptr, &startup, &process)) {
        return fail("cannot start the program");
    }
    CloseHandle(process.hThread);
    DWORD status = cannot_run;
    if (WaitForSingleObject(process.hProcess, INFINITE) != WAIT_OBJECT_0 ||
        !GetExitCodeProcess(process.hProcess, &status)) {
        return fail("cannot wait for the program");
    }
    CloseHandle(process.hProcess);
    for (HANDLE handle : {in, out, pipe_write, err}) {
        if (handle != nullptr) {
            CloseHandle(handle);
        }
    }
    return static_cast<int>(status);
}

#else

// Makes <fd> the file <name>, opened with <flags>, in the child.
bool redirect(int fd, const char *name, int flags) {
    const int opened = open(name, flags, 0644);
    if (opened < 0) {
        return false;
    }
    if (opened != fd) {
        if (dup2(opened, fd) < 0) {
            return false;
        }
        return close(opened) == 0;
    }
    return true;
}

int run(Case which, int argc, char **argv) {
    (void)argc;
    const pid_t child = fork();
    if (child < 0) {
        return fail("cannot fork");
    }
    if (child == 0) {
        const int write_flags = O_WRONLY | O_CREAT | O_TRUNC;
        bool ready = redirect(STDERR_FILENO, "stderr", write_flags);
        ready =
            ready && (which == Case::stdin_closed ? close(STDIN_FILENO) == 0
                                                  : redirect(STDIN_FILENO, "/dev/null", O_RDONLY));
        switch (which) {
        case Case::stdout_closed:
            ready = ready && close(STDOUT_FILENO) == 0;
            break;
        case Case::stdout_full:
            ready = ready && redirect(STDOUT_FILENO, "/dev/full", O_WRONLY);
            break;
        case Case::env_empty:
        case Case::stdin_closed:
            ready = ready && redirect(STDOUT_FILENO, "stdout", write_flags);
            break;
        }
        if (!ready) {
            _exit(cannot_run);
        }
        char *empty_environment[] = {nullptr};
        char **environment = which == Case::env_empty ? empty_environment : environ;
        execve(argv[0], argv, environment);
        _exit(cannot_run);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return fail("cannot wait for the program");
        }
    }
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    return 128 + WTERMSIG(status);
}

#endif

int probe() {
    int found = 0;
#if defined(_WIN32)
    wchar_t *environment = GetEnvironmentStringsW();
    if (environment != nullptr && environment[0] != L'\0') {
        found |= 1;
    }
    FreeEnvironmentStringsW(environment);
    const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    if (in != nullptr && in != INVALID_HANDLE_VALUE) {
        found |= 2;
    }
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (out != nullptr && out != INVALID_HANDLE_VALUE) {
        found |= 4;
        DWORD written = 0;
        if (WriteFile(out, "", 1, &written, nullptr) && written == 1) {
            found |= 8;
        }
    }
#else
    if (environ != nullptr && environ[0] != nullptr) {
        found |= 1;
    }
    if (fcntl(STDIN_FILENO, F_GETFD) != -1) {
        found |= 2;
    }
    if (fcntl(STDOUT_FILENO, F_GETFD) != -1) {
        found |= 4;
        if (write(STDOUT_FILENO, "", 1) == 1) {
            found |= 8;
        }
    }
#endif
    return found;
}

int die() {
#if defined(_WIN32)
    TerminateProcess(GetCurrentProcess(), 3);
#else
    (void)raise(SIGKILL);
#endif
    return cannot_run;
}

} // namespace

int main(int argc, char **argv) {
    if (argc == 2 && std::strcmp(argv[1], "probe") == 0) {
        return probe();
    }
    if (argc == 2 && std::strcmp(argv[1], "die") == 0) {
        return die();
    }
    Case which{};
    if (argc < 3 || !parse_case(argv[1], which)) {
        return fail("usage: stream_case env-empty|stdin-closed|stdout-closed|stdout-full PROGRAM "
                    "[ARGUMENT...], or stream_case probe|die");
    }
#if defined(_WIN32)
    // The program and its arguments as Windows gave them, in UTF-16.
    int count = 0;
    wchar_t **arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr || count != argc) {
        return fail("cannot read the command line");
    }
    const int status = run(which, count - 2, arguments + 2);
    LocalFree(arguments);
    return status;
#else
    return run(which, argc - 2, argv + 2);
#endif
}
