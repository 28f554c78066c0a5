#!/usr/bin/env python3
"""Generates large XML coverage reports of the Cobertura, JaCoCo, Clover and dotCover
formats for whole-process benchmarks of `coverage compact` (never committed; write them
below /tmp). The shapes are those of XmlReportParserBenchmark.cpp.

  XmlReportGenerator.py FORMAT OUT_FILE MEGABYTES [FIRST_FILE]

FORMAT is one of COBERTURA, JACOCO, CLOVER, DOT_COVER. MEGABYTES may be a fraction (0.3
for many small reports); FIRST_FILE numbers the source files from there, so that reports
made one after another name different files. About a quarter of the lines never ran.
"""
import sys

LINES_PER_FILE = 400
DOT_COVER_FILES = 4000


def count_of(file, line):
    value = ((file * 2654435761) ^ (line * 40503)) & 0xFFFFFFFF
    value ^= value >> 13
    value = (value * 0x5BD1E995) & 0xFFFFFFFF
    value ^= value >> 15
    return 0 if value % 4 == 0 else value % 1000


def cobertura_file(file):
    lines = "".join('<line number="%d" hits="%d" %s/>\n'
                    % (line, count_of(file, line),
                       'branch="true" condition-coverage="50% (1/2)"' if line % 9 == 0 else 'branch="false"')
                    for line in range(1, LINES_PER_FILE + 1))
    return ('<class name="C%d" filename="src/p%d/File%d.c" line-rate="0.75"><methods><method name="all" '
            'signature="()"><lines>\n%s</lines></method></methods><lines>\n%s</lines></class>\n'
            % (file, file % 50, file, lines, lines))


def jacoco_file(file):
    name = "File%d.java" % file
    parts = ['<package name="org/bench/p%d"><class name="org/bench/C%d" sourcefilename="%s">' % (file, file, name)]
    for method in range(LINES_PER_FILE // 10):
        parts.append('<method name="m%d" desc="()V" line="%d"><counter type="INSTRUCTION" missed="3" covered="7"/>'
                     '<counter type="LINE" missed="1" covered="4"/><counter type="METHOD" missed="0" covered="1"/>'
                     '</method>' % (method, method * 10 + 1))
    parts.append('</class><sourcefile name="%s">' % name)
    for line in range(1, LINES_PER_FILE + 1):
        count = count_of(file, line)
        parts.append('<line nr="%d" mi="%d" ci="%d" mb="%d" cb="0"/>' % (line, count % 3, count, 1 if count % 5 == 0 else 0))
    parts.append('<counter type="INSTRUCTION" missed="30" covered="70"/><counter type="LINE" missed="10" covered="40"/>'
                 '</sourcefile></package>')
    return "".join(parts)


def clover_file(file):
    parts = ['<file name="File%d.java" path="src/main/java/p%d/File%d.java">\n'
             '<metrics classes="1" methods="40" statements="400" coveredstatements="300"/>\n' % (file, file % 50, file)]
    for line in range(1, LINES_PER_FILE + 1):
        kind = "method" if line % 10 == 1 else "cond" if line % 7 == 0 else "stmt"
        parts.append('<line num="%d" count="%d" type="%s"/>\n' % (line, count_of(file, line), kind))
    parts.append("</file>\n")
    return "".join(parts)


def dotcover_file(file):
    index = file % DOT_COVER_FILES + 1
    parts = ['<Assembly Name="A" CoveredStatements="1" TotalStatements="2" CoveragePercent="50"><Type Name="T%d" '
             'CoveredStatements="1" TotalStatements="2" CoveragePercent="50">\n' % file]
    for method in range(LINES_PER_FILE // 10):
        parts.append('<Method Name="M%d():System.Void" CoveredStatements="1" TotalStatements="2" CoveragePercent="50">\n'
                     % method)
        for line in range(method * 10 + 1, method * 10 + 11, 2):
            parts.append('<Statement FileIndex="%d" Line="%d" Column="9" EndLine="%d" EndColumn="30" Covered="%s" />\n'
                         % (index, line, line + 1, "False" if count_of(file, line) == 0 else "True"))
        parts.append("</Method>\n")
    parts.append("</Type></Assembly>\n")
    return "".join(parts)


def dotcover_head():
    table = "".join('<File Index="%d" Name="C:\\build\\src\\Module%d\\File%d.cs" ChecksumAlgorithm="SHA256" '
                    'Checksum="0A1B2C3D4E5F60718293A4B5C6D7E8F9" />\n' % (file, file % 50, file)
                    for file in range(1, DOT_COVER_FILES + 1))
    return ('<?xml version="1.0" encoding="utf-8"?>\n<Root CoveredStatements="1" TotalStatements="2" '
            'CoveragePercent="50" ReportType="DetailedXml" DotCoverVersion="2023.3">\n<FileIndices>%s</FileIndices>\n'
            % table)


FORMATS = {
    "COBERTURA": (lambda: '<?xml version="1.0" ?>\n<!DOCTYPE coverage SYSTEM '
                  "'http://cobertura.sourceforge.net/xml/coverage-04.dtd'>\n<coverage line-rate=\"0.75\"><packages>"
                  '<package name="p"><classes>\n', cobertura_file, "</classes></package></packages></coverage>\n"),
    "JACOCO": (lambda: '<?xml version="1.0" encoding="UTF-8" standalone="yes"?><!DOCTYPE report PUBLIC '
               '"-//JACOCO//DTD Report 1.1//EN" "report.dtd"><report name="bench"><sessioninfo id="s" start="1" '
               'dump="2"/>', jacoco_file, "</report>"),
    "CLOVER": (lambda: '<?xml version="1.0" encoding="UTF-8"?>\n<coverage generated="1" clover="4.5.2"><project>\n',
               clover_file, "</project></coverage>\n"),
    "DOT_COVER": (dotcover_head, dotcover_file, "</Root>\n"),
}


def main():
    if len(sys.argv) not in (4, 5) or sys.argv[1] not in FORMATS:
        sys.exit(__doc__)
    head, part, tail = FORMATS[sys.argv[1]]
    limit = int(float(sys.argv[3]) * (1 << 20))
    file = int(sys.argv[4]) if len(sys.argv) == 5 else 0
    with open(sys.argv[2], "w") as out:
        text = head()
        out.write(text)
        written = len(text)
        while written < limit:
            text = part(file)
            out.write(text)
            written += len(text)
            file += 1
        out.write(tail)


if __name__ == "__main__":
    main()
