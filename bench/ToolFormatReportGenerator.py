#!/usr/bin/env python3
"""Generates large coverage reports of the VS coverage, Lauterbach TRACE32, J-Link CSV,
CTC++ and LLVM formats for whole-process benchmarks of `coverage compact` (never
committed; write them below /tmp).

  ToolFormatReportGenerator.py FORMAT OUT_FILE MEGABYTES

FORMAT is one of VS_COVERAGE, LAUTERBACH_TRACE32, JLINK_CSV, CTC, LLVM. Every report holds
many files of 1,500 lines; about a quarter of the lines never ran.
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


FORMATS = {
    "VS_COVERAGE": ('<?xml version="1.0" encoding="UTF-8"?>\n<results><modules>\n', vs_module, "", "</modules></results>\n"),
    "LAUTERBACH_TRACE32": ('<?xml version="1.0"?>\n<List.EXPORT t32ver="S.2023">\n', trace32_file, "", "</List.EXPORT>\n"),
    "JLINK_CSV": ('File,Line,Source,Executable Source Lines,Executable Source Lines Covered,Instructions,'
                  'Instructions Covered,Branches,Branches Covered\n', jlink_file, "", ""),
    "CTC": ('<?xml version="1.0"?>\n<ctc_xml_report>\n', ctc_file, "", "</ctc_xml_report>\n"),
    "LLVM": ('{"data":[{"files":[', llvm_file, ",",
             '],"functions":[],"totals":{}}],"type":"llvm.coverage.json.export","version":"2.0.1"}'),
}


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in FORMATS:
        sys.exit(__doc__)
    head, part, separator, tail = FORMATS[sys.argv[1]]
    limit = int(sys.argv[3]) << 20
    rng = random.Random(7)
    written = 0
    with open(sys.argv[2], "w") as out:
        out.write(head)
        index = 0
        while written < limit:
            text = (separator if index else "") + part(rng, index)
            out.write(text)
            written += len(text)
            index += 1
        out.write(tail)


if __name__ == "__main__":
    main()
