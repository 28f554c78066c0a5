#!/usr/bin/env python3
"""Writes a large SIMPLE report and a large compact coverage report for whole-process runs.

usage: generate-reports.py OUTPUT_DIR [SIZE_MB]

Both reports describe the same kind of project: many source files of a few hundred lines,
covered in runs of lines with gaps between them. The compact report also carries
partially covered and uncovered lines and, for every tenth file, coverage probes.
"""
import os
import random
import sys


def covered_runs(rng, length):
    line = 1
    while line < length:
        run = rng.randint(1, 12)
        yield line, min(length, line + run - 1)
        line += run + rng.randint(1, 6)


def range_text(runs):
    return ",".join(str(a) if a == b else f"{a}-{b}" for a, b in runs)


def file_path(index):
    return f"src/module_{index % 97:03d}/component_{index % 13}/Source{index:07d}.cpp"


def write_simple(path, size):
    rng = random.Random(1)
    with open(path, "w", buffering=1 << 20) as out:
        written, index = 0, 0
        while written < size:
            lines = [file_path(index)]
            for first, last in covered_runs(rng, rng.randint(100, 800)):
                lines.append(str(first) if first == last else f"{first}-{last}")
            chunk = "\n".join(lines) + "\n"
            out.write(chunk)
            written += len(chunk)
            index += 1


def write_compact(path, size):
    rng = random.Random(2)
    with open(path, "w", buffering=1 << 20) as out:
        out.write('{"version":1,"coverage":[')
        written, index = 0, 0
        while written < size:
            full, partial, uncovered = [], [], []
            for run in covered_runs(rng, rng.randint(100, 800)):
                rng.choice((full, full, partial, uncovered)).append(run)
            entry = (f'{{"filePath":"{file_path(index)}","fullyCoveredLines":"{range_text(full)}",'
                     f'"partiallyCoveredLines":"{range_text(partial)}","uncoveredLines":"{range_text(uncovered)}"')
            if index % 10 == 0:
                probes = ",".join(f'{{"type":"statement","line":{a},"executionCount":{rng.randint(0, 9)}}}'
                                  for a, _ in full[:5])
                entry += f',"coverageProbes":[{probes}]'
            entry += "}"
            chunk = ("," if index else "") + entry
            out.write(chunk)
            written += len(chunk)
            index += 1
        out.write("]}")


def main():
    directory = sys.argv[1]
    size = int(sys.argv[2] if len(sys.argv) > 2 else 200) * 1000 * 1000
    os.makedirs(directory, exist_ok=True)
    write_simple(os.path.join(directory, "large.simple"), size)
    write_compact(os.path.join(directory, "large-compact.json"), size)


if __name__ == "__main__":
    main()
