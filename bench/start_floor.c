/* start_floor.c: the floor of a run's start and end, for the start-up figures. It loads the
   libraries zyp loads (libm, libc; libdeflate linked in as zyp has it), reads the script,
   and writes a PNG's bytes as zyp writes its pictures: an unnamed file in the target's folder,
   linked to a temporary name and renamed over the target. With --deflate it first compresses
   the picture's rows (ROWS, made once by --rows from the PNG) again with libdeflate at zyp's
   level, in one call: the same bytes as zyp's for a picture whose top rows are drawn (zyp
   writes a blank top apart).
   start_floor --rows PNG ROWS
   start_floor [--deflate ROWS] SCRIPT PNG TARGET */
#define _GNU_SOURCE
#include <fcntl.h>
#include <libdeflate.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static unsigned char script[1 << 16], png[1 << 21], rows[1 << 22];

static unsigned be32(const unsigned char* p) {
    return (unsigned)p[0] << 24 | (unsigned)p[1] << 16 | (unsigned)p[2] << 8 | p[3];
}
static void put32(unsigned char* p, unsigned v) {
    p[0] = (unsigned char)(v >> 24), p[1] = (unsigned char)(v >> 16), p[2] = (unsigned char)(v >> 8), p[3] = (unsigned char)v;
}

static size_t read_whole(const char* path, unsigned char* to, size_t room) {
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) perror(path), exit(2);
    size_t n = 0;
    for (ssize_t got; (got = read(fd, to + n, room - n)) > 0;) n += (size_t)got;
    close(fd);
    return n;
}

/* The PNG's one IDAT chunk's rows, decoded. */
static size_t decode_rows(size_t size) {
    for (size_t at = 8; at + 12 <= size; at += be32(png + at) + 12) {
        if (memcmp(png + at + 4, "IDAT", 4) != 0) continue;
        struct libdeflate_decompressor* d = libdeflate_alloc_decompressor();
        size_t raw = 0;
        if (libdeflate_zlib_decompress(d, png + at + 8, be32(png + at), rows, sizeof rows, &raw) != LIBDEFLATE_SUCCESS)
            break;
        return raw;
    }
    fprintf(stderr, "not a PNG of one IDAT chunk\n");
    exit(2);
}

/* The PNG again with its IDAT chunk's data compressed anew from raw bytes of rows. */
static size_t deflate_again(size_t size, size_t raw) {
    static unsigned char out[1 << 21];
    size_t at = 8, o = 8;
    memcpy(out, png, 8);
    while (at + 12 <= size) {
        const unsigned length = be32(png + at);
        if (memcmp(png + at + 4, "IDAT", 4) == 0) {
            struct libdeflate_compressor* c = libdeflate_alloc_compressor(1);
            const size_t packed = libdeflate_zlib_compress(c, rows, raw, out + o + 8, sizeof out - o - 12);
            put32(out + o, (unsigned)packed);
            memcpy(out + o + 4, "IDAT", 4);
            put32(out + o + 8 + packed, libdeflate_crc32(0, out + o + 4, packed + 4));
            o += packed + 12;
        } else {
            memcpy(out + o, png + at, length + 12);
            o += length + 12;
        }
        at += length + 12;
    }
    memcpy(png, out, o);
    return o;
}

int main(int argc, char** argv) {
    if (argc == 4 && strcmp(argv[1], "--rows") == 0) {
        const size_t raw = decode_rows(read_whole(argv[2], png, sizeof png));
        FILE* f = fopen(argv[3], "wb");
        return !f || fwrite(rows, 1, raw, f) != raw || fclose(f) != 0;
    }
    const int again = argc > 2 && strcmp(argv[1], "--deflate") == 0 ? 2 : 0;
    if (argc != 4 + again) fprintf(stderr, "usage: start_floor [--deflate ROWS] SCRIPT PNG TARGET\n"), exit(2);
    volatile double keep = argc;   /* libm stays needed, as zyp needs it */
    if (sqrt(keep) < 0) return 3;
    read_whole(argv[1 + again], script, sizeof script);
    size_t size = read_whole(argv[2 + again], png, sizeof png);
    if (again) size = deflate_again(size, read_whole(argv[2], rows, sizeof rows));
    const char* target = argv[3 + again];
    char folder[4096], self[64], temp[4200];
    snprintf(folder, sizeof folder, "%s", target);
    char* slash = strrchr(folder, '/');
    if (slash) *slash = '\0'; else strcpy(folder, ".");
    if (access("/proc/self/fd", X_OK) != 0) return 4;
    const int fd = open(folder, O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (fd < 0 || write(fd, png, size) != (ssize_t)size) perror(target), exit(1);
    snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    snprintf(temp, sizeof temp, "%s/.floor-%d.tmp", folder, (int)getpid());
    if (linkat(AT_FDCWD, self, AT_FDCWD, temp, AT_SYMLINK_FOLLOW) != 0 || rename(temp, target) != 0)
        perror(target), exit(1);
    return close(fd) != 0;
}
