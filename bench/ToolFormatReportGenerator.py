#!/usr/bin/env python3
"""Generates large coverage reports of the VS coverage, Lauterbach TRACE32, J-Link CSV,
CTC++, LLVM, Cobertura, JaCoCo, Clover and dotCover formats for whole-process benchmarks
of `coverage compact` (never committed; write them below /tmp).

  ToolFormatReportGenerator.py FORMAT OUT_FILE MEGABYTES [FIRST_FILE]

FORMAT is one of VS_COVERAGE, LAUTERBACH_TRACE32, JLINK_CSV, CTC, LLVM, COBERTURA, JACOCO,
CLOVER, DOT_COVER. MEGABYTES may be a fraction (0.3 for many small reports); FIRST_FILE
numbers the source files from there, so that reports made one after another name
different files. The first five hold many files of 1,500 lines, the XML formats those of
XmlReportParserBenchmark.cpp, of 400 lines; about a quarter of the lines never ran.
"""
import random
import sys

LINES_PER_FILE = 1500


def count(rng):
    return 0 if rng.randrange(4) == 0 else rng.randrange(1, 100000)


def vs_module(rng, index):
    parts = ['<module name="m%d.dll" id="%d"><functions><function id="1" name="f"><ranges>\n' % (index, index)]
    for source in range(4):
        for line in range(1, LINES_PER_FILE + 1):
            covered = ("no", "yes", "yes", "partial")[rng.randrange(4)]
            parts.append('<range source_id="%d" covered="%s" start_line="%d" start_column="9" end_line="%d" '
                         'end_column="30" />\n' % (source, covered, line, line))
    parts.append("</ranges></function></functions><source_files>\n")
    for source in range(4):
        parts.append('<source_file id="%d" path="C:\\src\\m%d\\File%d.cs" />\n' % (source, index, source))
    parts.append("</source_files></module>\n")
    return "".join(parts)


def trace32_file(rng, index):
    parts = []
    for line in range(1, LINES_PER_FILE + 1):
        tag = ("never", "ok", "stmt", "taken")[rng.randrange(4)]
        code = "".join("<asm><addr>P:0x%08X</addr><cov>%s</cov></asm>" % (line * 4 + i, ("never", "ok")[rng.randrange(2)])
                       for i in range(2))
        parts.append('<mixed srcpath="C:\\src\\file%d.c"><hll><line>%d</line><cov>%s</cov><src>x = %d;</src></hll>%s'
                     '</mixed>\n' % (index, line, tag, line, code))
    return "".join(parts)


def jlink_file(rng, index):
    return "".join('"C:\\src\\file%d.c",%d,"  x = %d;",1,%d,4,%d,0,0\n' % (index, line, line, count(rng) and 1,
                                                                          rng.randrange(5))
                   for line in range(1, LINES_PER_FILE + 1))


def ctc_file(rng, index):
    parts = ['<file name="/src/file%d.c">\n' % index]
    line = 1
    while line < LINES_PER_FILE - 20:
        parts.append('<function name="f%d"><probe line="%d" type="function" nesting="0" count1="%d"/>\n'
                     % (line, line, count(rng)))
        for block in range(3):
            start = line + 1 + block * 5
            parts.append('<probe line="%d" type="if" nesting="1" count1="%d" count2="%d" descr="a &gt; %d"/>'
                         '<probe line="%d" type="mcdc" nesting="1" alarmed="%d" descr="a"/>'
                         '<probe line="%d" type="return" nesting="2" count1="%d"/>'
                         '<probe line="%d" type="block_end" nesting="1"/>\n'
                         % (start, count(rng), count(rng), block, start, rng.randrange(2), start + 2, count(rng),
                            start + 4))
        parts.append('<probe line="%d" type="function_end" nesting="0"/></function>\n' % (line + 17))
        line += 20
    parts.append("</file>\n")
    return "".join(parts)


def llvm_file(rng, index):
    segments = []
    for line in range(1, LINES_PER_FILE + 1, 3):
        segments.append("[%d,5,%d,true,true,false]" % (line, count(rng)))
        segments.append("[%d,20,%d,true,false,false]" % (line + 1, count(rng)))
    segments.append("[%d,1,0,false,false,false]" % (LINES_PER_FILE + 1))
    branches = ["[%d,9,%d,14,%d,%d,0,0,4]" % (line, line, count(rng), count(rng))
                for line in range(2, LINES_PER_FILE, 10)]
    return ('{"branches":[%s],"expansions":[],"filename":"/src/file%d.c","segments":[%s],'
            '"summary":{"lines":{"count":%d}}}' % (",".join(branches), index, ",".join(segments), LINES_PER_FILE))


XML_LINES_PER_FILE = 400
DOT_COVER_FILES = 4000


def count_of(file, line):
    value = ((file * 2654435761) ^ (line * 40503)) & 0xFFFFFFFF
    value ^= value >> 13
    value = (value * 0x5BD1E995) & 0xFFFFFFFF
    value ^= value >> 15
    return 0 if value % 4 == 0 else value % 1000


def cobertura_file(rng, file):
    lines = "".join('<line number="%d" hits="%d" %s/>\n'
                    % (line, count_of(file, line),
                       'branch="true" condition-coverage="50% (1/2)"' if line % 9 == 0 else 'branch="false"')
                    for line in range(1, XML_LINES_PER_FILE + 1))
    return ('<class name="C%d" filename="src/p%d/File%d.c" line-rate="0.75"><methods><method name="all" '
            'signature="()"><lines>\n%s</lines></method></methods><lines>\n%s</lines></class>\n'
            % (file, file % 50, file, lines, lines))


def jacoco_file(rng, file):
    name = "File%d.java" % file
    parts = ['<package name="org/bench/p%d"><class name="org/bench/C%d" sourcefilename="%s">' % (file, file, name)]
    for method in range(XML_LINES_PER_FILE // 10):
        parts.append('<method name="m%d" desc="()V" line="%d"><counter type="INSTRUCTION" missed="3" covered="7"/>'
                     '<counter type="LINE" missed="1" covered="4"/><counter type="METHOD" missed="0" covered="1"/>'
                     '</method>' % (method, method * 10 + 1))
    parts.append('</class><sourcefile name="%s">' % name)
    for line in range(1, XML_LINES_PER_FILE + 1):
        count = count_of(file, line)
        parts.append('<line nr="%d" mi="%d" ci="%d" mb="%d" cb="0"/>' % (line, count % 3, count, 1 if count % 5 == 0 else 0))
    parts.append('<counter type="INSTRUCTION" missed="30" covered="70"/><counter type="LINE" missed="10" covered="40"/>'
                 '</sourcefile></package>')
    return "".join(parts)


def clover_file(rng, file):
    parts = ['<file name="File%d.java" path="src/main/java/p%d/File%d.java">\n'
             '<metrics classes="1" methods="40" statements="400" coveredstatements="300"/>\n' % (file, file % 50, file)]
    for line in range(1, XML_LINES_PER_FILE + 1):
        kind = "method" if line % 10 == 1 else "cond" if line % 7 == 0 else "stmt"
        parts.append('<line num="%d" count="%d" type="%s"/>\n' % (line, count_of(file, line), kind))
    parts.append("</file>\n")
    return "".join(parts)


def dotcover_file(rng, file):
    index = file % DOT_COVER_FILES + 1
    parts = ['<Assembly Name="A" CoveredStatements="1" TotalStatements="2" CoveragePercent="50"><Type Name="T%d" '
             'CoveredStatements="1" TotalStatements="2" CoveragePercent="50">\n' % file]
    for method in range(XML_LINES_PER_FILE // 10):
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
    "VS_COVERAGE": ('<?xml version="1.0" encoding="UTF-8"?>\n<results><modules>\n', vs_module, "", "</modules></results>\n"),
    "LAUTERBACH_TRACE32": ('<?xml version="1.0"?>\n<List.EXPORT t32ver="S.2023">\n', trace32_file, "", "</List.EXPORT>\n"),
    "JLINK_CSV": ('File,Line,Source,Executable Source Lines,Executable Source Lines Covered,Instructions,'
                  'Instructions Covered,Branches,Branches Covered\n', jlink_file, "", ""),
    "CTC": ('<?xml version="1.0"?>\n<ctc_xml_report>\n', ctc_file, "", "</ctc_xml_report>\n"),
    "LLVM": ('{"data":[{"files":[', llvm_file, ",",
             '],"functions":[],"totals":{}}],"type":"llvm.coverage.json.export","version":"2.0.1"}'),
    "COBERTURA": ('<?xml version="1.0" ?>\n<!DOCTYPE coverage SYSTEM '
                  "'http://cobertura.sourceforge.net/xml/coverage-04.dtd'>\n<coverage line-rate=\"0.75\"><packages>"
                  '<package name="p"><classes>\n', cobertura_file, "", "</classes></package></packages></coverage>\n"),
    "JACOCO": ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?><!DOCTYPE report PUBLIC '
               '"-//JACOCO//DTD Report 1.1//EN" "report.dtd"><report name="bench"><sessioninfo id="s" start="1" '
               'dump="2"/>', jacoco_file, "", "</report>"),
    "CLOVER": ('<?xml version="1.0" encoding="UTF-8"?>\n<coverage generated="1" clover="4.5.2"><project>\n',
               clover_file, "", "</project></coverage>\n"),
    "DOT_COVER": (dotcover_head(), dotcover_file, "", "</Root>\n"),
}


def main():
    if len(sys.argv) not in (4, 5) or sys.argv[1] not in FORMATS:
        sys.exit(__doc__)
    head, part, separator, tail = FORMATS[sys.argv[1]]
    limit = int(float(sys.argv[3]) * (1 << 20))
    first = int(sys.argv[4]) if len(sys.argv) == 5 else 0
    rng = random.Random(7)
    written = 0
    with open(sys.argv[2], "w") as out:
        out.write(head)
        index = first
        while written < limit:
            text = (separator if index > first else "") + part(rng, index)
            out.write(text)
            written += len(text)
            index += 1
        out.write(tail)


if __name__ == "__main__":
    main()
