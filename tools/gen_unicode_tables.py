#!/usr/bin/env python3
"""Writes src/code/unicode_tables.inc, the Unicode to JIS X 0201/0208,
GB2312 and KSC5601 mappings from which src/code/unicode.cpp builds its
lookup tables at compile time, and the Windows forms: the characters that
a Windows code page maps under another code point than these mappings do.

The mappings come from glibc's charmaps; the points where mappings in
common use disagree are fixed below, so the output does not depend on the
charmaps' choice there. Each table is written as runs (consecutive code
points whose codes advance by a constant step) and single pairs, sorted
by code point, so the same charmaps always give the same file.

Usage: gen_unicode_tables.py [--output PATH] [--charmaps DIR] [--check]
"""

import argparse
import gzip
import os
import re
import sys

SCRIPT_DIR = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUTPUT = os.path.join(SCRIPT_DIR, os.pardir, "src", "code", "unicode_tables.inc")
DEFAULT_CHARMAPS = "/usr/share/i18n/charmaps"

# Charmap files read, by role.
JIS_ROMAN_CHARMAP = "JIS_X0201"  # bytes 0x20-0x7E (yen sign, overline)
JIS_CHARMAP = "EUC-JP"           # JIS X 0208 and the half-width katakana
GB_CHARMAP = "GB2312"
KSC_CHARMAP = "CP949"            # its rows 0xA1-0xFE are KS C 5601

# JIS X 0208: (code, code point it is mapped from, code points left unmapped).
JIS_VARIANTS = [
    (0x2131, 0xFFE3, []),
    (0x213D, 0x2015, [0x2014]),
    (0x2140, 0x005C, [0xFF3C]),
    (0x2141, 0x301C, [0xFF5E]),
    (0x2142, 0x2016, [0x2225]),
    (0x215D, 0x2212, [0xFF0D]),
    (0x216F, 0xFFE5, []),
    (0x2171, 0x00A2, [0xFFE0]),
    (0x2172, 0x00A3, [0xFFE1]),
    (0x224C, 0x00AC, [0xFFE2]),
]

# GB2312: the same; None drops the code from the table.
GB_VARIANTS = [
    (0x2124, 0x30FB, [0x00B7]),
    (0x212A, 0x2015, [0x2014]),
    (0x212C, None, [0x2016]),
]

# KS C 5601-1987 lacks the euro sign and the registered sign of later
# editions.
KSC_LATER_ADDITIONS = [0x2266, 0x2267]
KSC_HANGUL_FILLER = (0x2454, 0x3164)
KSC_COMPATIBILITY_IDEOGRAPHS = range(0xF900, 0xFA0C)

# Each set's charmap against its Windows code page's, for the Windows forms.
# The Windows charmaps fill the same 94 x 94 codes, Shift_JIS or EUC coded.
WINDOWS_CODE_PAGES = [
    ("jis", 0x0208, JIS_CHARMAP, "euc", "WINDOWS-31J", "sjis"),
    ("gb2312", 0x2312, GB_CHARMAP, "euc", "GBK", "euc"),
    ("ksc5601", 0x5601, "EUC-KR", "euc", KSC_CHARMAP, "euc"),
]

EXPECTED_COUNTS = {"jis": 7037, "gb2312": 7444, "ksc5601": 8224}

CHARMAP_LINE = re.compile(r"<U([0-9A-Fa-f]{4,8})>\s+((?:/x[0-9A-Fa-f]{2})+)\s")


class GenerationError(Exception):
    pass


def require(condition, message):
    if not condition:
        raise GenerationError(message)


def charmap_path(charmaps_dir, name):
    for candidate in (name + ".gz", name):
        path = os.path.join(charmaps_dir, candidate)
        if os.path.isfile(path):
            return path
    raise GenerationError("charmap %s not found in %s" % (name, charmaps_dir))


def read_charmap(charmaps_dir, name):
    """The (code point, byte string) entries of a charmap's CHARMAP section."""
    path = charmap_path(charmaps_dir, name)
    opener = gzip.open if path.endswith(".gz") else open
    entries = []
    in_map = False
    with opener(path, "rt", encoding="ascii", errors="replace") as lines:
        for line in lines:
            if line.startswith("CHARMAP"):
                in_map = True
            elif line.startswith("END CHARMAP"):
                break
            elif in_map:
                match = CHARMAP_LINE.match(line + " ")
                if match:
                    code_point = int(match.group(1), 16)
                    encoded = bytes(int(h, 16) for h in match.group(2).split("/x")[1:])
                    entries.append((code_point, encoded))
    require(entries, "charmap %s has no entries" % name)
    return entries


def double_byte_codes(entries):
    """Code point -> 94 x 94 code (row and cell 0x21-0x7E) of the EUC pairs."""
    result = {}
    for code_point, encoded in entries:
        if len(encoded) == 2 and all(0xA1 <= b <= 0xFE for b in encoded):
            require(code_point not in result, "U+%04X mapped twice" % code_point)
            result[code_point] = (encoded[0] << 8 | encoded[1]) - 0x8080
    return result


def sjis_code(encoded):
    """The 94 x 94 code of a Shift_JIS pair in the JIS X 0208 rows, or None."""
    if len(encoded) != 2:
        return None
    lead, trail = encoded
    if not (0x81 <= lead <= 0x9F or 0xE0 <= lead <= 0xEF):
        return None
    if not (0x40 <= trail <= 0xFC) or trail == 0x7F:
        return None
    row = 0x21 + 2 * (lead - (0x81 if lead <= 0x9F else 0xC1))
    if trail >= 0x9F:
        return (row + 1) << 8 | (trail - 0x9F + 0x21)
    return row << 8 | (trail - 0x40 + 0x21 - (1 if trail > 0x7F else 0))


def code_points_by_code(entries, coding):
    """94 x 94 code -> code point of a charmap's double-byte entries."""
    result = {}
    for code_point, encoded in entries:
        if coding == "sjis":
            code = sjis_code(encoded)
        elif len(encoded) == 2 and all(0xA1 <= b <= 0xFE for b in encoded):
            code = (encoded[0] << 8 | encoded[1]) - 0x8080
        else:
            code = None
        if code is not None:
            require(code not in result, "code %04X listed twice" % code)
            result[code] = code_point
    return result


def windows_forms(charmaps_dir, mappings):
    """(set, code, standard code point, Windows code point) for each code
    that both charmaps of a set list under different code points. The
    standard form must be the one the set's table maps, and the Windows
    form one it leaves unmapped, so that filling the one from the other
    changes nothing else."""
    forms = []
    for name, code_set, standard, standard_coding, windows, windows_coding in WINDOWS_CODE_PAGES:
        by_standard = code_points_by_code(read_charmap(charmaps_dir, standard), standard_coding)
        by_windows = code_points_by_code(read_charmap(charmaps_dir, windows), windows_coding)
        mapping = mappings[name]
        for code in sorted(set(by_standard) & set(by_windows)):
            standard_cp, windows_cp = by_standard[code], by_windows[code]
            if standard_cp == windows_cp:
                continue
            require(mapping.get(standard_cp) == code,
                    "%s %04X: U+%04X is not the table's" % (name, code, standard_cp))
            require(windows_cp not in mapping, "%s %04X: U+%04X is in the table" % (name, code, windows_cp))
            forms.append((code_set, code, standard_cp, windows_cp))
    standards = [form[2] for form in forms]
    require(len(set(standards)) == len(standards), "a character has two Windows forms")
    return forms


def render_windows_forms(forms):
    text = ["{0x%04X, 0x%04X, 0x%04X, 0x%04X}," % form for form in forms]
    return (
        "// Windows forms: %d characters that a Windows code page maps under another\n"
        "// code point, from the charmaps %s.\n"
        "constexpr windows_form windows_form_table[] = {\n%s\n};\n"
        % (len(forms), ", ".join("%s against %s" % (p[2], p[4]) for p in WINDOWS_CODE_PAGES),
           format_list(text, 2)))


def apply_variants(mapping, variants):
    by_code = {code: cp for cp, code in mapping.items()}
    for code, mapped_from, unmapped in variants:
        for cp in unmapped:
            mapping.pop(cp, None)
        old = by_code.get(code)
        if old is not None:
            mapping.pop(old, None)
        if mapped_from is not None:
            require(mapping.get(mapped_from, code) == code,
                    "U+%04X already has code %04X" % (mapped_from, mapping.get(mapped_from, 0)))
            mapping[mapped_from] = code


def jis_mapping(charmaps_dir):
    mapping = {}
    for cp, encoded in read_charmap(charmaps_dir, JIS_ROMAN_CHARMAP):
        if len(encoded) == 1 and 0x20 <= encoded[0] <= 0x7E:
            mapping[cp] = encoded[0]
    euc = read_charmap(charmaps_dir, JIS_CHARMAP)
    for cp, encoded in euc:
        if len(encoded) == 2 and encoded[0] == 0x8E and 0xA1 <= encoded[1] <= 0xDF:
            mapping[cp] = encoded[1]
    single = dict(mapping)
    require(len(single) == 158, "JIS X 0201 has %d characters" % len(single))
    require(single.get(0x00A5) == 0x5C and single.get(0x203E) == 0x7E,
            "JIS X 0201 yen sign or overline misplaced")
    require(all(single.get(cp) == cp for cp in range(0x20, 0x7E) if cp != 0x5C),
            "JIS X 0201 Roman letters are not ASCII")
    require(all(single.get(cp) == cp - 0xFEC0 for cp in range(0xFF61, 0xFFA0)),
            "JIS X 0201 katakana are not U+FF61-U+FF9F")

    double = double_byte_codes(euc)
    apply_variants(double, JIS_VARIANTS)
    require(len(double) == 6879, "JIS X 0208 has %d characters" % len(double))
    clash = set(single) & set(double)
    require(not clash, "code points in both JIS sets: %s" % sorted(clash))
    mapping.update(double)
    require(0x007E not in mapping, "U+007E mapped")
    return mapping


def gb2312_mapping(charmaps_dir):
    mapping = double_byte_codes(read_charmap(charmaps_dir, GB_CHARMAP))
    apply_variants(mapping, GB_VARIANTS)
    return mapping


def ksc5601_mapping(charmaps_dir):
    mapping = double_byte_codes(read_charmap(charmaps_dir, KSC_CHARMAP))
    apply_variants(mapping, [(code, None, []) for code in KSC_LATER_ADDITIONS])
    require(0x20AC not in mapping and 0x00AE not in mapping, "euro or registered sign mapped")
    filler_code, filler_cp = KSC_HANGUL_FILLER
    require(mapping.get(filler_cp) == filler_code, "Hangul filler is not U+3164")
    codes = [mapping.get(cp) for cp in KSC_COMPATIBILITY_IDEOGRAPHS]
    require(None not in codes, "a compatibility ideograph U+F900-U+FA0B is unmapped")
    require(codes == sorted(codes), "compatibility ideographs out of code order")
    return mapping


def split_runs(mapping):
    """Runs (first code point, count, first code, step) of at least three
    consecutive code points, and the remaining (code point, code) pairs."""
    items = sorted(mapping.items())
    runs, pairs = [], []
    i = 0
    while i < len(items):
        length = 1
        if i + 1 < len(items) and items[i + 1][0] == items[i][0] + 1:
            step = items[i + 1][1] - items[i][1]
            length = 2
            while (i + length < len(items)
                   and items[i + length][0] == items[i + length - 1][0] + 1
                   and items[i + length][1] - items[i + length - 1][1] == step):
                length += 1
        if length >= 3:
            runs.append((items[i][0], length, items[i][1], step))
            i += length
        else:
            pairs.append(items[i])
            i += 1
    return runs, pairs


def format_list(entries, per_line):
    lines = []
    for start in range(0, len(entries), per_line):
        lines.append("    " + " ".join(entries[start:start + per_line]))
    return "\n".join(lines)


def render_table(name, description, mapping):
    runs, pairs = split_runs(mapping)
    run_text = ["{0x%04X, %d, 0x%04X, %d}," % run for run in runs]
    pair_text = ["{0x%04X, 0x%04X}," % pair for pair in pairs]
    return (
        "// %s: %d code points, %d in runs, %d in pairs.\n"
        "constexpr code_run %s_runs[] = {\n%s\n};\n"
        "constexpr code_pair %s_pairs[] = {\n%s\n};\n"
        % (description, len(mapping), sum(r[1] for r in runs), len(pairs),
           name, format_list(run_text, 3), name, format_list(pair_text, 6)))


def generate(charmaps_dir):
    tables = [
        ("jis", "JIS X 0201 bytes and JIS X 0208 codes", jis_mapping(charmaps_dir)),
        ("gb2312", "GB2312 codes (row and cell 0x21-0x7E), packed by unicode.cpp",
         gb2312_mapping(charmaps_dir)),
        ("ksc5601", "KS C 5601-1987 codes (row and cell 0x21-0x7E), packed by unicode.cpp",
         ksc5601_mapping(charmaps_dir)),
    ]
    forms = windows_forms(charmaps_dir, {name: mapping for name, _, mapping in tables})
    for name, _, mapping in tables:
        require(len(mapping) == EXPECTED_COUNTS[name],
                "%s: %d characters, expected %d" % (name, len(mapping), EXPECTED_COUNTS[name]))
        require(len(set(mapping.values())) == len(mapping), "%s is not one-to-one" % name)
        require(all(cp <= 0xFFFF for cp in mapping), "%s maps beyond U+FFFF" % name)
    header = (
        "// Generated by tools/gen_unicode_tables.py from glibc's charmaps %s,\n"
        "// %s, %s and %s (rows 0xA1-0xFE); do not edit.\n"
        "// Included by unicode.cpp, which defines code_run and code_pair;\n"
        "// windows_form is unicode.h's.\n"
        % (JIS_ROMAN_CHARMAP, JIS_CHARMAP, GB_CHARMAP, KSC_CHARMAP))
    return (header + "".join("\n" + render_table(*table) for table in tables)
            + "\n" + render_windows_forms(forms))


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--output", default=DEFAULT_OUTPUT, help="file to write")
    parser.add_argument("--charmaps", default=DEFAULT_CHARMAPS, help="charmap directory")
    parser.add_argument("--check", action="store_true",
                        help="compare with --output instead of writing it")
    args = parser.parse_args(argv)
    try:
        text = generate(args.charmaps)
    except GenerationError as error:
        print("gen_unicode_tables: %s" % error, file=sys.stderr)
        return 2
    data = text.encode("ascii")
    if args.check:
        try:
            with open(args.output, "rb") as existing:
                same = existing.read() == data
        except OSError:
            same = False
        if not same:
            print("gen_unicode_tables: %s is out of date" % args.output, file=sys.stderr)
            return 1
        return 0
    with open(args.output, "wb") as out:
        out.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
