#!/usr/bin/env python3
"""The catalog against the sources: every text marked tr("...") or
english("...") in src/ (and every English text of the page, web/messages.js)
has a Japanese text in po/ja.po, every text of po/ja.po is used, and
msgfmt --check passes.

usage: catalog_test.py SOURCE_DIR        prints what is wrong; exit 1 if anything
       catalog_test.py --missing SOURCE_DIR   prints the used texts po/ja.po lacks, as po entries
"""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools'))
import gen_catalog  # noqa: E402

MARK = re.compile(r'\b(?:tr|english)\(\s*((?:"(?:[^"\\\n]|\\.)*"\s*)+)\)')
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
COMMENT = re.compile(r'//[^\n]*|/\*.*?\*/', re.S)


def c_unescape(body):
    out = bytearray()
    i = 0
    simple = {'n': 10, 't': 9, 'r': 13, '"': 34, '\\': 92, "'": 39, '0': 0, 'a': 7, 'b': 8, 'f': 12, 'v': 11}
    while i < len(body):
        c = body[i]
        if c == '\\':
            nxt = body[i + 1]
            if nxt in simple:
                out.append(simple[nxt])
                i += 2
                continue
            raise ValueError('escape not read: \\' + nxt)
        out.extend(c.encode('utf-8'))
        i += 1
    return out.decode('utf-8')


def strip_comments(text):
    # Comments go, string literals stay (a "//" inside one is kept).
    out = []
    pos = 0
    token = re.compile(r'"(?:[^"\\\n]|\\.)*"|\'(?:[^\'\\\n]|\\.)*\'|//[^\n]*|/\*.*?\*/', re.S)
    for m in token.finditer(text):
        out.append(text[pos:m.start()])
        out.append(m.group(0) if m.group(0)[0] in '"\'' else ' ')
        pos = m.end()
    out.append(text[pos:])
    return ''.join(out)


def texts_of_sources(source_dir):
    """Each marked text of src/, with the first file that marks it."""
    found = {}
    for root, _, files in os.walk(os.path.join(source_dir, 'src')):
        for name in sorted(files):
            if not name.endswith(('.cpp', '.h')):
                continue
            path = os.path.join(root, name)
            with open(path, encoding='utf-8') as f:
                code = strip_comments(f.read())
            for m in MARK.finditer(code):
                text = ''.join(c_unescape(lit) for lit in LITERAL.findall(m.group(1)))
                found.setdefault(text, os.path.relpath(path, source_dir))
    return found


def texts_of_page(source_dir):
    """The page's English texts: the values of messages.js's English table."""
    path = os.path.join(source_dir, 'web', 'messages.js')
    with open(path, encoding='utf-8') as f:
        if 'export const english' not in f.read():
            return {}
    script = ("import {english} from " + repr('file://' + os.path.abspath(path)) + ";"
              "process.stdout.write(JSON.stringify(Object.values(english)));")
    out = subprocess.run(['node', '--input-type=module', '-e', script], check=True, capture_output=True,
                         text=True).stdout
    import json
    return {text: 'web/messages.js' for text in json.loads(out)}


def po_entry(text):
    lines = ['#, c-format'] if '%' in text else []
    body = text.replace('\\', '\\\\').replace('"', '\\"').replace('\n', '\\n').replace('\t', '\\t')
    lines += [f'msgid "{body}"', 'msgstr ""']
    return '\n'.join(lines)


def main(argv):
    missing_only = argv[1:2] == ['--missing']
    source_dir = argv[-1]
    po_path = os.path.join(source_dir, 'po', 'ja.po')
    used = texts_of_sources(source_dir)
    used.update(texts_of_page(source_dir))
    entries = gen_catalog.read_po(po_path)
    translated = {i for i, s, flags in entries if s and 'fuzzy' not in flags}
    missing = [t for t in used if t not in translated]
    if missing_only:
        print('\n\n'.join(po_entry(t) for t in missing))
        return 0
    problems = []
    for text in missing:
        problems.append(f'{used[text]}: no Japanese text for {text!r}')
    for msgid, _, _ in entries:
        if msgid not in used:
            problems.append(f'po/ja.po: {msgid!r} is used nowhere')
    # The page's copy of the catalog is committed: it must be today's.
    import tempfile
    with tempfile.TemporaryDirectory() as scratch:
        fresh = os.path.join(scratch, 'catalog_ja.js')
        gen_catalog.write_js(po_path, fresh)
        with open(fresh, 'rb') as a, open(os.path.join(source_dir, 'web', 'catalog_ja.js'), 'rb') as b:
            if a.read() != b.read():
                problems.append('web/catalog_ja.js is not what tools/gen_catalog.py writes from po/ja.po: '
                                'python3 tools/gen_catalog.py js po/ja.po web/catalog_ja.js')
    check = subprocess.run(['msgfmt', '--check', '-o', os.devnull, po_path], capture_output=True, text=True)
    if check.returncode != 0:
        problems.append('msgfmt --check:\n' + check.stderr)
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
