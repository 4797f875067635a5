#!/usr/bin/env python3
"""Writes the small Windows executables the version-resource tests read.

Both files are built from scratch here (standard library only): DOS header, PE header, a tiny
code section and a resource section whose only interesting resource is a VERSIONINFO. They are
not meant to run; their headers are consistent so any PE reader accepts them.

  version_fixture.exe    PE32 (i386), file version 1.0.1.3, translations 0409/04E4 then
                         0407/04B0; the string table lacks "Comments" and "PrivateBuild";
                         a named resource type comes before RT_VERSION.
  version_fixture64.dll  PE32+ (x86-64), file version 65535.2.300.40000, translation
                         1C09/04B0 with all twelve standard keys; a manifest comes first.
  version_languages.exe  PE32, one VERSIONINFO in two resource languages: 0x0001 (Arabic,
                         file version 1.1.1.1, table 000104B0) first, 0x0009 (English,
                         2.2.2.2, table 000904B0) second.

Run it from anywhere: python3 tests/data/make_pe_fixture.py
"""
import os
import struct

FILE_ALIGN = 0x200
SECTION_ALIGN = 0x1000
RT_VERSION = 16
RT_MANIFEST = 24


def align(n, a):
    return (n + a - 1) // a * a


def pad4(b):
    return b + b"\0" * (align(len(b), 4) - len(b))


# --- VS_VERSIONINFO -------------------------------------------------------------------------

def vblock(key, value=b"", value_len=0, wtype=0, children=()):
    """One version block: length, value length, type, key, value, children (all 4-aligned)."""
    body = struct.pack("<HHH", 0, value_len, wtype) + (key + "\0").encode("utf-16-le")
    if value:
        body = pad4(body) + value
    for child in children:
        body = pad4(body) + child
    return struct.pack("<H", len(body)) + body[2:]


def vstring(key, text):
    return vblock(key, (text + "\0").encode("utf-16-le"), len(text) + 1, 1)


def pack_version(a, b, c, d):
    return (a << 16) | b, (c << 16) | d


def version_info(file_version, product_version, file_type, tables, translations):
    fv = pack_version(*file_version)
    pv = pack_version(*product_version)
    fixed = struct.pack("<13I", 0xFEEF04BD, 0x00010000, fv[0], fv[1], pv[0], pv[1],
                        0x3F, 0, 0x00040004, file_type, 0, 0, 0)
    string_tables = [vblock(code, wtype=1, children=[vstring(k, v) for k, v in strings])
                     for code, strings in tables]
    translation = b"".join(struct.pack("<HH", lang, cp) for lang, cp in translations)
    return vblock("VS_VERSION_INFO", fixed, len(fixed), 0, [
        vblock("StringFileInfo", wtype=1, children=string_tables),
        vblock("VarFileInfo", wtype=1, children=[
            vblock("Translation", translation, len(translation), 0)]),
    ])


# --- resource section -----------------------------------------------------------------------

def sort_entries(entries):
    """Named entries first (by name), then numeric ids ascending, as the format requires."""
    named = sorted((e for e in entries if isinstance(e[0], str)), key=lambda e: e[0])
    ids = sorted((e for e in entries if isinstance(e[0], int)), key=lambda e: e[0])
    return named + ids


def build_resources(tree, rva):
    """tree: [(type, [(name, [(language, data)])])] with ids as int and names as str."""
    dirs = []  # (offset placeholder, entries) in breadth-first order

    def collect(entries, depth):
        entries = sort_entries(entries)
        node = {"entries": entries, "depth": depth, "children": []}
        dirs.append(node)
        return node

    root = collect(tree, 0)
    queue = [root]
    while queue:
        node = queue.pop(0)
        if node["depth"] < 2:
            for _, sub in node["entries"]:
                child = collect(sub, node["depth"] + 1)
                node["children"].append(child)
                queue.append(child)

    offset = 0
    for node in dirs:
        node["offset"] = offset
        offset += 16 + 8 * len(node["entries"])
    leaves = [(node, i) for node in dirs if node["depth"] == 2 for i in range(len(node["entries"]))]
    data_entry_offsets = {}
    for leaf in leaves:
        data_entry_offsets[(id(leaf[0]), leaf[1])] = offset
        offset += 16
    names = {}
    for node in dirs:
        for key, _ in node["entries"]:
            if isinstance(key, str) and key not in names:
                names[key] = offset
                offset += 2 + 2 * len(key)
    offset = align(offset, 4)
    data_offsets = {}
    for node, i in leaves:
        data_offsets[(id(node), i)] = offset
        offset = align(offset + len(node["entries"][i][1]), 4)

    out = bytearray(offset)
    for node in dirs:
        named = sum(1 for k, _ in node["entries"] if isinstance(k, str))
        struct.pack_into("<IIHHHH", out, node["offset"], 0, 0, 4, 0, named,
                         len(node["entries"]) - named)
        for i, (key, _) in enumerate(node["entries"]):
            name_field = (0x80000000 | names[key]) if isinstance(key, str) else key
            if node["depth"] < 2:
                target = 0x80000000 | node["children"][i]["offset"]
            else:
                target = data_entry_offsets[(id(node), i)]
            struct.pack_into("<II", out, node["offset"] + 16 + 8 * i, name_field, target)
    for (node_id, i), at in data_entry_offsets.items():
        node = next(n for n in dirs if id(n) == node_id)
        data = node["entries"][i][1]
        struct.pack_into("<IIII", out, at, rva + data_offsets[(node_id, i)], len(data), 0, 0)
        out[data_offsets[(node_id, i)]:data_offsets[(node_id, i)] + len(data)] = data
    for key, at in names.items():
        struct.pack_into("<H", out, at, len(key))
        out[at + 2:at + 2 + 2 * len(key)] = key.encode("utf-16-le")
    return bytes(out)


# --- PE image -------------------------------------------------------------------------------

def section_header(name, vsize, va, raw_size, raw_ptr, flags):
    return struct.pack("<8sIIIIIIHHI", name, vsize, va, raw_size, raw_ptr, 0, 0, 0, 0, flags)


def build_pe(pe32_plus, resource_tree, is_dll):
    code = b"\xC3"  # ret
    text_va, rsrc_va = SECTION_ALIGN, 2 * SECTION_ALIGN
    rsrc = build_resources(resource_tree, rsrc_va)
    text_raw, rsrc_raw = FILE_ALIGN, 2 * FILE_ALIGN
    rsrc_raw_size = align(len(rsrc), FILE_ALIGN)
    size_of_image = rsrc_va + align(len(rsrc), SECTION_ALIGN)

    directories = [(0, 0)] * 16
    directories[2] = (rsrc_va, len(rsrc))
    dir_bytes = b"".join(struct.pack("<II", *d) for d in directories)
    characteristics = 0x0002 | (0x2000 if is_dll else 0)
    if pe32_plus:
        machine, characteristics = 0x8664, characteristics | 0x0020
        optional = struct.pack(
            "<HBBIIIIIQIIHHHHHHIIIIHHQQQQII", 0x20B, 14, 0, FILE_ALIGN, rsrc_raw_size, 0,
            text_va, text_va, 0x180000000, SECTION_ALIGN, FILE_ALIGN, 6, 0, 0, 0, 6, 0, 0,
            size_of_image, FILE_ALIGN, 0, 2, 0x8160, 0x100000, 0x1000, 0x100000, 0x1000, 0, 16)
    else:
        machine, characteristics = 0x014C, characteristics | 0x0100
        optional = struct.pack(
            "<HBBIIIIIIIIIHHHHHHIIIIHHIIIIII", 0x10B, 14, 0, FILE_ALIGN, rsrc_raw_size, 0,
            text_va, text_va, rsrc_va, 0x400000, SECTION_ALIGN, FILE_ALIGN, 5, 1, 0, 0, 5, 1,
            0, size_of_image, FILE_ALIGN, 0, 2, 0, 0x100000, 0x1000, 0x100000, 0x1000, 0, 16)
    optional += dir_bytes

    e_lfanew = 0x40
    dos = bytearray(e_lfanew)
    dos[0:2] = b"MZ"
    struct.pack_into("<I", dos, 0x3C, e_lfanew)
    coff = struct.pack("<4sHHIIIHH", b"PE\0\0", machine, 2, 0, 0, 0, len(optional),
                       characteristics)
    headers = bytes(dos) + coff + optional
    headers += section_header(b".text", len(code), text_va, FILE_ALIGN, text_raw, 0x60000020)
    headers += section_header(b".rsrc", len(rsrc), rsrc_va, rsrc_raw_size, rsrc_raw, 0x40000040)
    assert len(headers) <= FILE_ALIGN

    image = bytearray(rsrc_raw + rsrc_raw_size)
    image[:len(headers)] = headers
    image[text_raw:text_raw + len(code)] = code
    image[rsrc_raw:rsrc_raw + len(rsrc)] = rsrc
    return bytes(image)


def main():
    here = os.path.dirname(os.path.abspath(__file__))

    exe_version = version_info(
        (1, 0, 1, 3), (2, 5, 0, 0), 1,
        [("040904E4", [
            ("CompanyName", "Fixture Works"),
            ("FileDescription", "Version fixture"),
            ("FileVersion", "1.0.1.3"),
            ("InternalName", "fixture"),
            ("LegalCopyright", "\u00a9 Fixture Works \u2013 Z\u00fcrich"),
            ("LegalTrademarks", ""),
            ("OriginalFilename", "version_fixture.exe"),
            ("ProductName", "Fixture"),
            ("ProductVersion", "2.5"),
            ("SpecialBuild", "SB-7"),
        ]), ("040704B0", [
            ("Comments", "German table, never read"),
            ("CompanyName", "Fixture Werke"),
        ])],
        [(0x0409, 0x04E4), (0x0407, 0x04B0)])
    exe = build_pe(False, [
        ("TXT", [(1, [(0x0409, b"not a version resource")])]),
        (RT_VERSION, [(1, [(0x0409, exe_version)])]),
    ], is_dll=False)

    keys = ["Comments", "CompanyName", "FileDescription", "FileVersion", "InternalName",
            "LegalCopyright", "LegalTrademarks", "OriginalFilename", "ProductName",
            "ProductVersion", "PrivateBuild", "SpecialBuild"]
    dll_version = version_info(
        (65535, 2, 300, 40000), (65535, 2, 300, 40000), 2,
        [("1C0904B0", [(k, k + " value") for k in keys])],
        [(0x1C09, 0x04B0)])
    manifest = b'<?xml version="1.0"?><assembly manifestVersion="1.0"/>'
    dll = build_pe(True, [
        (RT_MANIFEST, [(2, [(0x0409, manifest)])]),
        (RT_VERSION, [(1, [(0x1C09, dll_version)])]),
    ], is_dll=True)

    def language_version(number, language, company):
        code = "%04X04B0" % language
        return version_info((number,) * 4, (number,) * 4, 1,
                            [(code, [("CompanyName", company),
                                     ("FileVersion", ".".join([str(number)] * 4))])],
                            [(language, 0x04B0)])
    languages = build_pe(False, [
        (RT_VERSION, [(1, [(0x0001, language_version(1, 0x0001, "\u0634\u0631\u0643\u0629")),
                           (0x0009, language_version(2, 0x0009, "Company"))])]),
    ], is_dll=False)

    for name, data in (("version_fixture.exe", exe), ("version_fixture64.dll", dll),
                       ("version_languages.exe", languages)):
        with open(os.path.join(here, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
