/* Test engines with the dose engine's entry. FAKE_WRITES_RESULTS decides
   whether a call leaves a results file; FAKE_NO_ENTRY builds one without it.
   FAKE_FAILS makes the engine fail after it has begun its results: 1 a
   segmentation fault, 2 abort(), 3 exit(3), 4 it never returns. */
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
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

#ifdef FAKE_NO_ENTRY
void NotTheEngine(int unused)
#else
void ReadCD(int unused)
#endif
{
    (void)unused;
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
