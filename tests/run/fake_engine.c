/* Test engines with the dose engine's entry. FAKE_WRITES_RESULTS decides
   whether a call leaves a results file; FAKE_NO_ENTRY builds one without it.
   FAKE_FAILS makes the engine fail after it has begun its results: 1 a
   segmentation fault, 2 abort(), 3 exit(3), 4 it never returns.
   FAKE_FORKS starts a child first that keeps appending to child.out (its
   number in child.pid) for a minute unless stopped. FAKE_NOISY_MB writes that
   many megabytes to the error output, ending with the line "last words". */
#define _GNU_SOURCE
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static void copy(const char* from, const char* to)
{
    FILE* in = fopen(from, "rb");
    FILE* out = fopen(to, "wb");
    int c;
    if (in && out) {
        while ((c = fgetc(in)) != EOF) {
            fputc(c, out);
        }
    }
    if (in) {
        fclose(in);
    }
    if (out) {
        fclose(out);
    }
}

#ifdef FAKE_FORKS
static void forkWriter(void)
{
    pid_t child = fork();
    if (child == 0) {
        FILE* pid = fopen("child.pid.new", "wb");
        if (pid) {
            fprintf(pid, "%d\n", (int)getpid());
            fclose(pid);
            rename("child.pid.new", "child.pid");
        }
        for (int i = 0; i < 6000; ++i) {
            FILE* out = fopen("child.out", "ab");
            if (out) {
                fputs("still here\n", out);
                fclose(out);
            }
            struct timespec pause = {0, 10 * 1000 * 1000};
            nanosleep(&pause, NULL);
        }
        _exit(0);
    }
    /* The child is about its work before the engine goes on. */
    while (access("child.pid", F_OK) != 0) {
        struct timespec pause = {0, 1000 * 1000};
        nanosleep(&pause, NULL);
    }
}
#endif

#ifdef FAKE_NOISY_MB
static void writeNoise(void)
{
    static char line[1024];
    memset(line, 'x', sizeof line - 1);
    line[sizeof line - 1] = '\n';
    for (long i = 0; i < (long)FAKE_NOISY_MB * 1024; ++i) {
        fwrite(line, 1, sizeof line, stderr);
    }
    fputs("last words\n", stderr);
    fflush(stderr);
}
#endif

#ifdef FAKE_NO_ENTRY
void NotTheEngine(int unused)
#else
void ReadCD(int unused)
#endif
{
    (void)unused;
#ifdef FAKE_FORKS
    forkWriter();
#endif
#ifdef FAKE_NOISY_MB
    writeNoise();
#endif
    FILE* err = fopen("KVORDOSE.ERR", "wb");
    if (err) {
        fputs("no errors\r\n", err);
        fclose(err);
    }
    /* What the engine was given, for the tests to read. */
    copy("KVORDOSE.IN", "seen.in");
#ifdef FAKE_WRITES_RESULTS
    FILE* results = fopen("KVORDOSE.OUT", "wb");
    if (results) {
        fputs("results\r\n", results);
        fclose(results);
    }
#endif
#if defined(FAKE_FAILS)
    {
        /* Half a results file, as an engine that fails part-way leaves it. */
        FILE* part = fopen("KVORDOSE.OUT", "wb");
        if (part) {
            fputs("partial\r\n", part);
            fclose(part);
        }
    }
#if FAKE_FAILS == 1
    /* The signal itself, not a sanitizer's report of it. */
    signal(SIGSEGV, SIG_DFL);
    raise(SIGSEGV);
#elif FAKE_FAILS == 2
    abort();
#elif FAKE_FAILS == 3
    exit(3);
#elif FAKE_FAILS == 4
    for (;;) {
        pause();
    }
#endif
#endif
}
