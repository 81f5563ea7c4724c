#!/usr/bin/env python3
"""Builds the help from its Markdown source (docs/help/help.md) in the forms the program uses:
TAVO2.rtf for the help window's rich-text view, TAVO2.htm for a browser, and help_sections.txt,
the section headings as the window lists them (Windows-1251, one a line).

The source uses a small part of Markdown: "# " the title, "## " the sections, "- " list items,
``` blocks shown as they stand, **bold** and `code` inside lines, blank lines between paragraphs.
Sections are numbered ("3. Поиск") in both forms, so that the window can find a heading in the
text without mistaking a mention of it in a paragraph."""
import html
import re
import sys


def parse(lines):
    """Blocks: ("title"|"section"|"para"|"item"|"code", text)."""
    blocks, para, code = [], [], None
    def flush():
        if para:
            blocks.append(("para", " ".join(para)))
            para.clear()
    for line in lines:
        if code is not None:
            if line.startswith("```"):
                blocks.append(("code", "\n".join(code)))
                code = None
            else:
                code.append(line)
            continue
        if line.startswith("```"):
            flush()
            code = []
        elif line.startswith("## "):
            flush()
            blocks.append(("section", line[3:].strip()))
        elif line.startswith("# "):
            flush()
            blocks.append(("title", line[2:].strip()))
        elif line.startswith("- "):
            flush()
            blocks.append(("item", line[2:].strip()))
        elif line.startswith("  ") and blocks and blocks[-1][0] == "item" and not para:
            blocks[-1] = ("item", blocks[-1][1] + " " + line.strip())
        elif not line.strip():
            flush()
        else:
            para.append(line.strip())
    if code is not None:
        sys.exit("help: a ``` block is not closed")
    flush()
    return blocks


def number_sections(blocks):
    out, n = [], 0
    for kind, text in blocks:
        if kind == "section":
            n += 1
            text = f"{n}. {text}"
        out.append((kind, text))
    return out


INLINE = re.compile(r"\*\*(.+?)\*\*|`(.+?)`")


def rtf_text(text):
    out = []
    for ch in text:
        if ch in "\\{}":
            out.append("\\" + ch)
        elif ord(ch) < 128:
            out.append(ch)
        else:
            try:
                out.append("\\'%02x" % ch.encode("cp1251")[0])
            except UnicodeEncodeError:
                code = ord(ch)
                out.append("\\u%d?" % (code - 65536 if code > 32767 else code))
    return "".join(out)


def rtf_inline(text):
    out, at = [], 0
    for m in INLINE.finditer(text):
        out.append(rtf_text(text[at:m.start()]))
        if m.group(1) is not None:
            out.append("{\\b " + rtf_text(m.group(1)) + "}")
        else:
            out.append("{\\f1 " + rtf_text(m.group(2)) + "}")
        at = m.end()
    out.append(rtf_text(text[at:]))
    return "".join(out)


def to_rtf(blocks):
    out = ["{\\rtf1\\ansi\\ansicpg1251\\deff0",
           "{\\fonttbl{\\f0\\fswiss\\fcharset204 Tahoma;}{\\f1\\fmodern\\fcharset204 Courier New;}}",
           "\\viewkind4\\uc1\\f0\\fs20"]
    for kind, text in blocks:
        if kind == "title":
            out.append("\\pard\\sa120\\b\\fs32 " + rtf_inline(text) + "\\b0\\fs20\\par")
        elif kind == "section":
            out.append("\\pard\\sb240\\sa80\\b\\fs26 " + rtf_inline(text) + "\\b0\\fs20\\par")
        elif kind == "para":
            out.append("\\pard\\sa80 " + rtf_inline(text) + "\\par")
        elif kind == "item":
            out.append("\\pard\\fi-180\\li360\\sa40 \\'95\\tab " + rtf_inline(text) + "\\par")
        elif kind == "code":
            lines = [rtf_text(line) for line in text.split("\n")]
            out.append("\\pard\\li360\\sa80{\\f1\\fs18 " + "\\line ".join(lines) + "}\\par")
    out.append("}")
    return "\r\n".join(out) + "\r\n"


def html_inline(text):
    out, at = [], 0
    for m in INLINE.finditer(text):
        out.append(html.escape(text[at:m.start()]))
        if m.group(1) is not None:
            out.append("<strong>" + html.escape(m.group(1)) + "</strong>")
        else:
            out.append("<code>" + html.escape(m.group(2)) + "</code>")
        at = m.end()
    out.append(html.escape(text[at:]))
    return "".join(out)


def to_html(blocks):
    title = next(text for kind, text in blocks if kind == "title")
    sections = [text for kind, text in blocks if kind == "section"]
    out = ['<!DOCTYPE html>', '<html lang="ru">', '<head>', '<meta charset="utf-8">',
           f'<title>{html.escape(title)}</title>',
           '<style>body { font-family: sans-serif; max-width: 46em; margin: 1em auto; line-height: 1.4; }'
           ' pre, code { font-family: monospace; } nav li { list-style: none; }</style>',
           '</head>', '<body>']
    in_list, n = False, 0
    for kind, text in blocks:
        if kind != "item" and in_list:
            out.append("</ul>")
            in_list = False
        if kind == "title":
            out.append(f"<h1>{html_inline(text)}</h1>")
            out.append("<nav><h2>Содержание</h2><ul>")
            out += [f'<li><a href="#s{i + 1}">{html.escape(s)}</a></li>' for i, s in enumerate(sections)]
            out.append("</ul></nav>")
        elif kind == "section":
            n += 1
            out.append(f'<h2 id="s{n}">{html_inline(text)}</h2>')
        elif kind == "para":
            out.append(f"<p>{html_inline(text)}</p>")
        elif kind == "item":
            if not in_list:
                out.append("<ul>")
                in_list = True
            out.append(f"<li>{html_inline(text)}</li>")
        elif kind == "code":
            out.append(f"<pre>{html.escape(text)}</pre>")
    if in_list:
        out.append("</ul>")
    out += ["</body>", "</html>"]
    return "\n".join(out) + "\n"


def main(source, out_dir):
    with open(source, encoding="utf-8") as f:
        blocks = number_sections(parse(f.read().splitlines()))
    sections = [text for kind, text in blocks if kind == "section"]
    if not sections:
        sys.exit("help: no section")
    with open(f"{out_dir}/TAVO2.rtf", "w", encoding="ascii", newline="") as f:
        f.write(to_rtf(blocks))
    with open(f"{out_dir}/TAVO2.htm", "w", encoding="utf-8") as f:
        f.write(to_html(blocks))
    # Without "**" marks: the window looks each heading up in the shown text.
    with open(f"{out_dir}/help_sections.txt", "wb") as f:
        f.write("".join(INLINE.sub(lambda m: m.group(1) or m.group(2), s) + "\r\n" for s in sections).encode("cp1251"))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: make-help.py help.md OUTPUT_FOLDER")
    main(sys.argv[1], sys.argv[2])
