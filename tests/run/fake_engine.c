/* Test engines with the dose engine's entry. FAKE_WRITES_RESULTS decides
   whether a call leaves a results file; FAKE_NO_ENTRY builds one without it. */
#include <stdio.h>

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
}
