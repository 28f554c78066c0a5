#!/usr/bin/env python3
"""Generates large XML coverage reports of the Cobertura, Clover, dotCover and JaCoCo
formats for whole-process benchmarks of `coverage compact` (never committed; write them
below /tmp).

  XmlFormatReportGenerator.py FORMAT OUT_FILE MEGABYTES

FORMAT is one of COBERTURA, CLOVER, DOT_COVER, JACOCO. Every report holds many files of
1,500 lines, laid out as the tools write them; about a quarter of the lines never ran.
"""
import random
import sys

LINES_PER_FILE = 1500


def count(rng):
    return 0 if rng.randrange(4) == 0 else rng.randrange(1, 100000)


def cobertura_file(rng, index):
    parts = ['<class name="pkg%d.File%d" filename="pkg%d/File%d.java" line-rate="0.75" branch-rate="0.5" '
             'complexity="0"><methods/><lines>\n' % (index % 97, index, index % 97, index)]
    for line in range(1, LINES_PER_FILE + 1):
        if line % 7 == 0:
            parts.append('<line number="%d" hits="%d" branch="true" condition-coverage="50%% (1/2)"/>\n'
                         % (line, count(rng)))
        else:
            parts.append('<line number="%d" hits="%d" branch="false"/>\n' % (line, count(rng)))
    parts.append("</lines></class>\n")
    return "".join(parts)


def clover_file(rng, index):
    parts = ['<file name="File%d.java" path="/src/pkg%d/File%d.java"><metrics statements="%d"/>\n'
             % (index, index % 97, index, LINES_PER_FILE)]
    for line in range(1, LINES_PER_FILE + 1):
        if line % 7 == 0:
            parts.append('<line num="%d" type="cond" truecount="%d" falsecount="%d"/>\n'
                         % (line, rng.randrange(3), rng.randrange(3)))
        else:
            parts.append('<line num="%d" count="%d" type="stmt"/>\n' % (line, count(rng)))
    parts.append("</file>\n")
    return "".join(parts)


def dotcover_assembly(rng, index):
    parts = ['<Assembly Name="Assembly%d" CoveredStatements="1" TotalStatements="2" CoveragePercent="50">'
             '<Namespace Name="Ns%d" CoveredStatements="1" TotalStatements="2" CoveragePercent="50">'
             '<Type Name="Type%d" CoveredStatements="1" TotalStatements="2" CoveragePercent="50">\n'
             % (index, index, index)]
    for method in range(LINES_PER_FILE // 15):
        parts.append('<Method Name="M%d():void" CoveredStatements="1" TotalStatements="2" CoveragePercent="50">\n'
                     % method)
        for statement in range(15):
            line = method * 15 + statement + 1
            parts.append('<Statement FileIndex="%d" Line="%d" Column="9" EndLine="%d" EndColumn="30" Covered="%s"/>\n'
                         % (index + 1, line, line, "True" if count(rng) else "False"))
        parts.append("</Method>\n")
    parts.append("</Type></Namespace></Assembly>\n")
    return "".join(parts)


def dotcover_head(files):
    parts = ['<?xml version="1.0" encoding="utf-8"?>\n<Root CoveredStatements="1" TotalStatements="2" '
             'CoveragePercent="50" ReportType="DetailedXml" DotCoverVersion="2019.2.2">\n<FileIndices>\n']
    for index in range(files):
        parts.append('<File Index="%d" Name="C:\\src\\Project%d\\File%d.cs" ChecksumAlgorithm="SHA256" '
                     'Checksum="%064X"/>\n' % (index + 1, index % 97, index, index))
    parts.append("</FileIndices>\n")
    return "".join(parts)


def jacoco_file(rng, index):
    name = "File%d.java" % index
    parts = ['<class name="pkg%d/File%d" sourcefilename="%s"><method name="run" desc="()V" line="1">'
             '<counter type="INSTRUCTION" missed="1" covered="2"/><counter type="LINE" missed="1" covered="2"/>'
             '</method><counter type="INSTRUCTION" missed="1" covered="2"/></class>\n<sourcefile name="%s">\n'
             % (index % 97, index, name, name)]
    for line in range(1, LINES_PER_FILE + 1):
        covered = count(rng)
        parts.append('<line nr="%d" mi="%d" ci="%d" mb="%d" cb="%d"/>\n'
                     % (line, 0 if covered else 3, covered % 50, rng.randrange(2) if line % 7 == 0 else 0,
                        2 if line % 7 == 0 else 0))
    parts.append('<counter type="INSTRUCTION" missed="10" covered="20"/><counter type="LINE" missed="1" '
                 'covered="2"/></sourcefile>\n')
    return "".join(parts)


def write(out, limit, rng, part, head, tail, group=None):
    out.write(head)
    written = 0
    index = 0
    while written < limit:
        text = part(rng, index)
        if group is not None and index % 20 == 0:
            text = (group[1] if index else "") + group[0] % (index // 20) + text
        out.write(text)
        written += len(text)
        index += 1
    if group is not None:
        out.write(group[1])
    out.write(tail)


def main():
    formats = ("COBERTURA", "CLOVER", "DOT_COVER", "JACOCO")
    if len(sys.argv) != 4 or sys.argv[1] not in formats:
        sys.exit(__doc__)
    report_format = sys.argv[1]
    limit = int(sys.argv[3]) << 20
    rng = random.Random(7)
    with open(sys.argv[2], "w") as out:
        if report_format == "COBERTURA":
            write(out, limit, rng, cobertura_file,
                  '<?xml version="1.0" ?>\n<!DOCTYPE coverage SYSTEM "http://cobertura.sourceforge.net/xml/coverage-04.dtd">\n'
                  '<coverage line-rate="0.75" branch-rate="0.5" lines-covered="3" lines-valid="4" version="2.1.1" '
                  'timestamp="1700000000000">\n<sources><source>/src</source></sources>\n<packages>\n',
                  "</packages>\n</coverage>\n",
                  ('<package name="pkg%d" line-rate="0.75" branch-rate="0.5" complexity="0"><classes>\n',
                   "</classes></package>\n"))
        elif report_format == "CLOVER":
            write(out, limit, rng, clover_file,
                  '<?xml version="1.0" encoding="UTF-8"?>\n<coverage generated="1700000000000" clover="4.4.1">\n'
                  '<project timestamp="1700000000000" name="bench"><metrics statements="1"/>\n',
                  "</project>\n</coverage>\n", ('<package name="pkg%d"><metrics statements="1"/>\n', "</package>\n"))
        elif report_format == "DOT_COVER":
            files = max(1, limit // (LINES_PER_FILE * 110))
            write(out, limit, rng, dotcover_assembly, dotcover_head(files), "</Root>\n")
        else:
            write(out, limit, rng, jacoco_file,
                  '<?xml version="1.0" encoding="UTF-8" standalone="yes"?><!DOCTYPE report PUBLIC '
                  '"-//JACOCO//DTD Report 1.1//EN" "report.dtd"><report name="bench"><sessioninfo id="host-1" '
                  'start="1700000000000" dump="1700000001000"/>\n',
                  '<counter type="INSTRUCTION" missed="10" covered="20"/></report>',
                  ('<package name="pkg%d">\n', "</package>\n"))


if __name__ == "__main__":
    main()
