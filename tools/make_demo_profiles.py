#!/usr/bin/env python3
"""Writes the built-in demo profiles, resources/demo/Demo<n><language>.

Each demo has one source, resources/demo/src/demo<n>.txt, in a compact line form
of the gateway's profile configuration; its visible texts are written {Like this}
and come from the translation table resources/demo/src/texts.tsv (English, then
nl, de, fr, it, ru, sv, es), or, when the table lacks them, from the program's
strings files resources/languages/LS<code>. Every text must have all eight
languages. Run from anywhere: tools/make_demo_profiles.py

Source lines (blank lines and lines starting with "#" are skipped):
  option NAME VALUE           md5, startpage, returnpage, returnpagetime, design_pref
  frame KEY=VALUE ...         type, pt, pv, pm, id, target, page, align, baseframeid;
                              a frame indented under another is its child
  alert SERVICE | {Name} | {Message} | sound | connect | gotopage | maxevery
  page N | {Caption} | statusgroup | sendgroup | extra | rawextra | iex
  - type | {Caption} | statusgroup | sendgroup | value | extra | rawextra | iex
Components belong to the page line above them. In extra and rawextra a text's
commas and equals signs are written as the option escapes "*k;" and "*i;", in
the free text of a "flextext" row as "*comma*" and "*eqsign*", as that row reads them.
"""
import os
import re
import sys
from xml.sax.saxutils import escape

LANGUAGES = ["en", "nl", "de", "fr", "it", "ru", "sv", "es"]
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
SOURCE = os.path.join(ROOT, "resources", "demo", "src")
PLACEHOLDER = re.compile(r"\{([^{}]+)\}")
ROW_KINDS = [
    "switch", "dimmer", "page", "subpage", "sendvalue", "tempc", "inten", "wind", "press",
    "humid", "tempcontrol", "rgb", "camera", "time", "freevalue", "freecontrol", "flextext",
    "iconrow", "text", "sonos", "rtc", "url", "graph", "groupheader", "albumcover",
    "staticimage", "weatherinfo", "ocppcharger", "semelement",
]


def read_table():
    table = {}
    with open(os.path.join(SOURCE, "texts.tsv"), encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            cells = line.split("\t")
            if len(cells) != len(LANGUAGES):
                sys.exit(f"texts.tsv:{number}: {len(cells)} columns, expected {len(LANGUAGES)}")
            table[cells[0]] = dict(zip(LANGUAGES, cells))
    return table


def read_strings_files():
    files = {}
    entry = re.compile(r'^"(.*)" = "(.*)";$')
    for code in LANGUAGES:
        path = os.path.join(ROOT, "resources", "languages", "LS" + code)
        with open(path, encoding="utf-8-sig") as f:
            files[code] = {m.group(1): m.group(2) for m in map(entry.match, f.read().splitlines()) if m}
    return files


class Texts:
    def __init__(self):
        self.table = read_table()
        self.strings = read_strings_files()
        self.used = set()

    def get(self, key, language):
        self.used.add(key)
        if key in self.table:
            return self.table[key][language]
        if all(key in self.strings[code] for code in LANGUAGES):
            return self.strings[language][key]
        sys.exit(f"no translation for {{{key}}}")


def option_escaped(text, kind):
    if kind == "flextext":
        return text.replace(",", "*comma*").replace("=", "*eqsign*")
    return text.replace(",", "*k;").replace("=", "*i;")


def fill(text, texts, language, option_kind=None):
    """The text with its {placeholders} translated; in the options of a component of
    option_kind with their commas and equals signs escaped."""
    def replace(match):
        value = texts.get(match.group(1), language)
        return value if option_kind is None else option_escaped(value, option_kind)
    return PLACEHOLDER.sub(replace, text)


def fields(line, count):
    parts = [p.strip() for p in line.split("|")]
    if len(parts) > count:
        sys.exit(f"too many fields: {line}")
    return parts + [""] * (count - len(parts))


def frame_tree(frames, path):
    """The root of the frames, each (indent, fields, children) under the nearest
    frame before it that is indented less."""
    if not frames:
        sys.exit(f"{path}: no frame")
    stack = [frames[0]]
    for frame in frames[1:]:
        while stack and stack[-1][0] >= frame[0]:
            stack.pop()
        if not stack:
            sys.exit(f"{path}: a second root frame")
        parent = stack[-1][2]
        # The configuration is read without end-of-element events: every frame
        # after a nested list joins that list, so only a last child may have children.
        if parent and parent[-1][2]:
            sys.exit(f"{path}: only the last frame of a list may hold frames")
        parent.append(frame)
        stack.append(frame)
    return frames[0]


def frame_xml(frame):
    _, pairs, children = frame
    xml = "<frame>" + "".join(element(k, v) for k, v in pairs.items())
    if children:
        xml += "<frames>" + "".join(frame_xml(c) for c in children) + "</frames>"
    return xml + "</frame>"


def element(name, value):
    return f"<{name}>{escape(str(value))}</{name}>"


class Profile:
    def __init__(self, number):
        self.number = number
        self.path = os.path.join(SOURCE, f"demo{number}.txt")
        with open(self.path, encoding="utf-8") as f:
            self.lines = [l.rstrip("\n") for l in f]

    def render(self, texts, language):
        options, frames, alerts, components = [], [], [], []
        page, order, kinds, pages = 0, 0, set(), set()
        for number, raw in enumerate(self.lines, 1):
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            word, _, rest = line.partition(" ")
            where = f"{self.path}:{number}"
            if word == "option":
                name, _, value = rest.partition(" ")
                options.append(element(name, value.strip()))
            elif word == "frame":
                pairs = dict(item.split("=", 1) for item in rest.split())
                frames.append((len(raw) - len(raw.lstrip()), pairs, []))
            elif word == "alert":
                service, name, message, sound, connect, goto, every = fields(rest, 7)
                alerts.append(
                    "<alert>" + element("alertservice", service)
                    + element("alertname", fill(name, texts, language))
                    + element("alertmessage", fill(message, texts, language))
                    + element("alertsound", sound) + element("alertconnect", connect)
                    + element("alertgotopage", goto) + element("alertmaxevery", every) + "</alert>")
            elif word == "page":
                num, caption, status, send, extra, rawextra, iex = fields(rest, 7)
                page, order = int(num), 1
                if page in pages:
                    sys.exit(f"{where}: page {page} twice")
                pages.add(page)
                components.append(self.component(texts, language, page, order, "page", caption,
                                                 status, send, str(page), extra, rawextra, iex))
            elif word == "-":
                kind, caption, status, send, value, extra, rawextra, iex = fields(rest, 8)
                if page == 0:
                    sys.exit(f"{where}: a component before the first page")
                order += 1
                kinds.add(kind)
                components.append(self.component(texts, language, page, order, kind, caption,
                                                 status, send, value, extra, rawextra, iex))
            else:
                sys.exit(f"{where}: unknown line")
        missing = [k for k in ROW_KINDS if k not in kinds and k != "page"]
        if missing:
            sys.exit(f"{self.path}: no component of the kinds {missing}")
        layout = frame_xml(frame_tree(frames, self.path))
        return ('<?xml version="1.0" encoding="UTF-8"?>\n<components>\n'
                + "<layout>" + layout + "</layout>\n"
                + "<alerts>" + "".join(alerts) + "</alerts>\n"
                + "\n".join(options) + "\n"
                + "\n".join(components) + "\n</components>\n")

    @staticmethod
    def component(texts, language, page, order, kind, caption, status, send, value, extra,
                  rawextra, iex):
        return ("<component>" + element("page", page) + element("order", order)
                + element("iex", iex or "0") + element("type", kind)
                + element("desc", fill(caption, texts, language))
                + element("value", fill(value, texts, language))
                + element("sendgroup", send) + element("statusgroup", status)
                + element("extra", fill(extra, texts, language, kind))
                + element("rawextra", fill(rawextra, texts, language, kind)) + "</component>")


def main():
    texts = Texts()
    for number in (1, 2, 3):
        profile = Profile(number)
        for language in LANGUAGES:
            path = os.path.join(ROOT, "resources", "demo", f"Demo{number}{language}")
            with open(path, "w", encoding="utf-8", newline="\n") as f:
                f.write(profile.render(texts, language))
    unused = sorted(set(texts.table) - texts.used)
    if unused:
        sys.exit(f"texts.tsv has texts no demo uses: {unused}")


if __name__ == "__main__":
    main()
