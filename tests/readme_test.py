#!/usr/bin/env python3
"""The Japanese texts against the English ones they follow.

README.md and README.ja.md link to each other, and every document that
either links to under doc/ is there. Every example of a Japanese text (a
fenced block of README.ja.md or of a doc/*.ja.md, an indented block of the
zip's README-ja.txt) is, line for line, a whole example of the English
texts (README.md, the other doc/*.md, README.txt), so
that a command or a line a program prints cannot change in one language
only. A comment after two spaces and "# " may be translated and is left out;
cmd's prompt "C:\\fonts> " stands for the shell's "$ ".

Usage: readme_test.py SOURCE_DIR
"""
import re
import sys
from pathlib import Path

COMMENT = re.compile(r"\s{2,}# .*$")
CMD_PROMPT = re.compile(r"^C:\\fonts> ")


def strip_comment(line):
    return line if line.startswith("#") else COMMENT.sub("", line)


def example_line(line):
    """A line as compared: without its comment, cmd's prompt read as "$ "."""
    return CMD_PROMPT.sub("$ ", strip_comment(line)).rstrip()


def fenced_blocks(text):
    blocks, block = [], None
    for line in text.splitlines():
        if line.startswith("```"):
            if block is None:
                block = []
            else:
                blocks.append(block)
                block = None
        elif block is not None:
            block.append(line)
    return blocks


def indented_blocks(text):
    """Runs of lines indented by four spaces, without the indent."""
    blocks, block = [], []
    for line in text.splitlines() + [""]:
        if line.startswith("    "):
            block.append(line[4:])
        elif block:
            blocks.append(block)
            block = []
    return blocks


LINK = re.compile(r"\]\(([^)#\s]+)(#[^)\s]*)?\)")


def broken_links(source, documents):
    """Links to files of the tree that are not there; links out of the
    tree (a release page, an address) are left alone."""
    failures = []
    for document in documents:
        for target, _ in LINK.findall(document.read_text(encoding="utf-8")):
            if "://" in target or target.startswith("../../"):
                continue
            path = (document.parent / target).resolve()
            if not path.is_relative_to(source.resolve()) or not path.exists():
                failures.append(f"{document.relative_to(source)}: the link {target} leads to no file")
    return failures


def normalized(blocks):
    return [tuple(example_line(line) for line in block) for block in blocks]


def main(source):
    failures = []
    english_md = (source / "README.md").read_text(encoding="utf-8")
    japanese_md = (source / "README.ja.md").read_text(encoding="utf-8")
    if "](README.ja.md)" not in english_md:
        failures.append("README.md does not link to README.ja.md")
    if "](README.md)" not in japanese_md:
        failures.append("README.ja.md does not link to README.md")
    docs = sorted((source / "doc").glob("*.md"))
    english_docs = [doc for doc in docs if not doc.name.endswith(".ja.md")]
    japanese_docs = [doc for doc in docs if doc.name.endswith(".ja.md")]
    failures += broken_links(source, [source / "README.md", source / "README.ja.md"] + docs)

    windows = source / "packaging" / "windows"
    english_txt = (windows / "README.txt.in").read_text(encoding="utf-8")
    japanese_txt_bytes = (windows / "README-ja.txt.in").read_bytes()
    # scripts/package-windows adds the byte order mark and the CR LF ends.
    if japanese_txt_bytes.startswith(b"\xef\xbb\xbf") or b"\r" in japanese_txt_bytes:
        failures.append("README-ja.txt.in: the byte order mark or a CR is in the source")
    japanese_txt = japanese_txt_bytes.decode("utf-8")

    english_examples = set(normalized(fenced_blocks(english_md)))
    for doc in english_docs:
        english_examples |= set(normalized(fenced_blocks(doc.read_text(encoding="utf-8"))))
    cases = [
        ("README.ja.md", normalized(fenced_blocks(japanese_md)), english_examples),
    ] + [
        (f"doc/{doc.name}", normalized(fenced_blocks(doc.read_text(encoding="utf-8"))), english_examples)
        for doc in japanese_docs
    ] + [
        ("README-ja.txt.in", normalized(indented_blocks(japanese_txt)),
         english_examples | set(normalized(indented_blocks(english_txt)))),
    ]
    for name, examples, known in cases:
        if not examples:
            failures.append(f"{name}: no example found")
        for example in examples:
            if example not in known:
                shown = "\n    ".join(example)
                failures.append(f"{name}: an example that no English text has as it stands:\n    {shown}")
        print(f"{name}: {len(examples)} examples")

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip().splitlines()[-1])
    sys.exit(main(Path(sys.argv[1])))
