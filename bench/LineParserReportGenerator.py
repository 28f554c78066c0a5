#!/usr/bin/env python3
"""Generates large line-based coverage reports for whole-process benchmarks of
`coverage compact` (never committed; write them below /tmp).

  LineParserReportGenerator.py lcov OUT_FILE MEGABYTES
      a geninfo-style tracefile: many files, functions, line records each followed by
      the branch records of the line
  LineParserReportGenerator.py gcov OUT_DIR COUNT
      COUNT gcov -b -c texts of 1,500 source lines each, with branch and call lines
  LineParserReportGenerator.py go OUT_FILE MEGABYTES
      a Go cover profile in count mode: many files, blocks of one to a few lines
  LineParserReportGenerator.py gcov-file OUT_FILE MEGABYTES
      one gcov text holding the sections of many source files, each after its "Source:"
  LineParserReportGenerator.py iec OUT_FILE MEGABYTES
      an IEC coverage export: numbered ranges of one to a few lines with their counts
  LineParserReportGenerator.py xcode OUT_FILE MEGABYTES
      an xccov text view: a line count per line, sub-ranges under some lines
"""
import os
import random
import sys

LINES_PER_FILE = 1500


def lcov_file_record(rng, index):
    parts = ["TN:\nSF:/home/build/project/src/module%d/file%d.c\n" % (index % 97, index)]
    for function in range(20):
        parts.append("FN:%d,function_%d\nFNDA:%d,function_%d\n" % (function * 70 + 1, function, rng.randrange(5), function))
    line = 1
    found = hit = branches = taken = 0
    while line <= LINES_PER_FILE:
        count = 0 if rng.randrange(4) == 0 else rng.randrange(100000)
        parts.append("DA:%d,%d\n" % (line, count))
        found += 1
        hit += count > 0
        if rng.randrange(5) == 0:
            for branch in range(2):
                value = rng.randrange(3) if count else None
                parts.append("BRDA:%d,0,%d,%s\n" % (line, branch, "-" if value is None else value))
                branches += 1
                taken += bool(value)
        line += 1 + rng.randrange(2)
    parts.append("LF:%d\nLH:%d\nBRF:%d\nBRH:%d\nend_of_record\n" % (found, hit, branches, taken))
    return "".join(parts)


def write_file_records(path, megabytes, file_record, header=""):
    """Writes file_record(rng, index) for index 0, 1, ... until the file holds MEGABYTES."""
    rng = random.Random(42)
    target = megabytes * 1000 * 1000
    written = 0
    index = 0
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write(header)
        while written < target:
            record = file_record(rng, index)
            out.write(record)
            written += len(record)
            index += 1


def write_lcov(path, megabytes):
    write_file_records(path, megabytes, lcov_file_record)


def gcov_text(rng, index):
    parts = ["        -:    0:Source:src/module%d/file%d.c\n        -:    0:Graph:file%d.gcno\n"
             "        -:    0:Data:file%d.gcda\n        -:    0:Runs:1\n" % (index % 97, index, index, index)]
    for line in range(1, LINES_PER_FILE + 1):
        kind = rng.randrange(4)
        if kind == 0:
            parts.append("        -:%5d:    /* comment */\n" % line)
        elif kind == 1:
            parts.append("    #####:%5d:    never_runs();\n" % line)
        else:
            parts.append("%9d:%5d:    if (value > limit) {\n" % (1 + rng.randrange(1000), line))
            if rng.randrange(3) == 0:
                parts.append("call    0 returned 1\nbranch  1 taken %d (fallthrough)\nbranch  2 taken %d\n"
                             % (rng.randrange(5), rng.randrange(5)))
    return "".join(parts)


def write_gcov(directory, count):
    rng = random.Random(42)
    os.makedirs(directory, exist_ok=True)
    for index in range(count):
        with open(os.path.join(directory, "file%d.c.gcov" % index), "w", encoding="utf-8", newline="\n") as out:
            out.write(gcov_text(rng, index))


def write_gcov_file(path, megabytes):
    write_file_records(path, megabytes, gcov_text)


def line_blocks(rng, first, longest, widest_gap, most):
    """Blocks (first line, last line, count) of up to `longest` lines through a file; a quarter never ran."""
    line = first
    while line <= LINES_PER_FILE:
        end = line + rng.randrange(longest)
        yield line, end, 0 if rng.randrange(4) == 0 else rng.randrange(most)
        line = end + 1 + rng.randrange(widest_gap)


def go_file_blocks(rng, index):
    path = "example.com/project/pkg%d/file%d.go" % (index % 97, index)
    return "".join("%s:%d.%d,%d.%d %d %d\n" % (path, line, 2 + rng.randrange(20), end, 2 + rng.randrange(40),
                                                1 + end - line, count)
                   for line, end, count in line_blocks(rng, 3, 4, 3, 100000))


def write_go(path, megabytes):
    write_file_records(path, megabytes, go_file_blocks, header="mode: count\n")


def iec_file_ranges(rng, index):
    path = "src/module%d/unit%d.st" % (index % 97, index)
    return "".join("%d. (%d/1) - (%d/%d) %s ; %d\n" % (index * LINES_PER_FILE + line, line, end, 2 + rng.randrange(30),
                                                      path, count)
                   for line, end, count in line_blocks(rng, 1, 3, 2, 100))


def write_iec(path, megabytes):
    write_file_records(path, megabytes, iec_file_ranges, header="Coverage export of project Bench\n")


def xcode_file_lines(rng, index):
    parts = ["/src/App/module%d/File%d.swift:\n" % (index % 97, index)]
    for line in range(1, LINES_PER_FILE + 1):
        kind = rng.randrange(5)
        if kind == 0:
            parts.append("%5d:\n" % line)
        elif kind == 1:
            parts.append("%5d: 0\n" % line)
        elif kind == 2:
            parts.append("%5d: %d [\n(%d, 4, %d)\n]\n" % (line, 1 + rng.randrange(99), 2 + rng.randrange(20),
                                                         rng.randrange(3)))
        else:
            parts.append("%5d: %d\n" % (line, 1 + rng.randrange(99)))
    return "".join(parts)


def write_xcode(path, megabytes):
    write_file_records(path, megabytes, xcode_file_lines)


def main():
    writers = {"lcov": write_lcov, "gcov": write_gcov, "go": write_go, "gcov-file": write_gcov_file,
               "iec": write_iec, "xcode": write_xcode}
    if len(sys.argv) != 4 or sys.argv[1] not in writers:
        sys.exit(__doc__)
    writers[sys.argv[1]](sys.argv[2], int(sys.argv[3]))


if __name__ == "__main__":
    main()
