#!/usr/bin/python3
"""Writes drawings of every release and content kind with ezdxf, reads them back with ezdxf
and records what ezdxf finds, for the reader's comparison tests.

Usage: make_ezdxf_drawings.py OUTDIR

OUTDIR/expected.txt has one tab-separated record a line: "file NAME" starts a drawing, then
"KIND\tvalue..." lines. Names that ezdxf adds on load when a file lacks them (the "Defpoints"
layer, the "Standard" dimension style, the "Model" and "Layout1" layouts) are recorded only
when the file itself holds them.
"""
import os
import re
import sys

import ezdxf
from ezdxf.lldxf.tagger import ascii_tags_loader, binary_tags_loader
from ezdxf import colors
from ezdxf.tools.codepage import toencoding

VERSIONS = ["R12", "R2000", "R2004", "R2007", "R2010", "R2013", "R2018"]


def add_tables(doc, names):
    doc.linetypes.add("DASHDOT2", pattern=[1.0, 0.5, -0.2, 0.0, -0.2],
                      description="Dash dot __ . __ . __")
    doc.linetypes.add("Hidden Line", pattern=[0.375, 0.25, -0.125],
                      description="Hidden __ __ __")
    walls = doc.layers.add("Walls", color=1, linetype="DASHDOT2")
    if doc.dxfversion > "AC1009":
        walls.dxf.lineweight = 50
    off = doc.layers.add("Hidden Things", color=3)
    off.off()
    frozen = doc.layers.add("Frozen", color=4)
    frozen.freeze()
    locked = doc.layers.add("Locked", color=5)
    locked.lock()
    doc.layers.add(names["layer"], color=6)
    if doc.dxfversion > "AC1009":
        doc.layers.add("True Colour", true_color=ezdxf.rgb2int((10, 120, 200)))
    doc.styles.add("Notes", font="romans.shx")
    doc.styles.add(names["style"], font="arial.ttf")
    ds = doc.dimstyles.new("Arch")
    ds.dxf.dimscale = 2.0
    ds.dxf.dimasz = 0.25
    ds.dxf.dimtxt = 0.3
    if doc.dxfversion > "AC1009":
        ds.dxf.dimtxsty = "Notes"
    doc.dimstyles.new(names["dimstyle"])


def add_blocks(doc, names):
    seat = doc.blocks.new("Seat")
    seat.add_lwpolyline([(0, 0), (1, 0), (1, 1), (0, 1)], close=True) \
        if doc.dxfversion > "AC1009" else seat.add_polyline2d(
            [(0, 0), (1, 0), (1, 1), (0, 1)], close=True)
    chair = doc.blocks.new("Chair", base_point=(0.5, 0.5))
    chair.add_blockref("Seat", (0, 0))
    chair.add_line((0, 1.2), (1, 1.2), dxfattribs={"layer": "Walls"})
    door = doc.blocks.new(names["block"])
    door.add_line((0, 0), (0, 1))
    door.add_arc((0, 0), 1, 0, 90)
    door.add_circle((0.5, 0.5), 0.1, dxfattribs={"color": 0})
    door.block.dxf.description = "A door swing" if doc.dxfversion > "AC1009" else ""
    tag = doc.blocks.new("Tag")
    tag.add_attdef("NUMBER", (0, 0), dxfattribs={"height": 0.25})
    tag.add_circle((0, 0), 0.4)
    doc.add_xref_def("parts/other.dxf", "XREF_PARTS")


def add_entities(doc, layout):
    r12 = doc.dxfversion <= "AC1009"
    layout.add_line((0, 0), (10, 0), dxfattribs={"layer": "Walls"})
    layout.add_circle((5, 5), 2.5, dxfattribs={"color": 2})
    layout.add_arc((5, 5), 3, 30, 150)
    layout.add_point((1, 1))
    layout.add_solid([(0, 0), (1, 0), (0, 1), (1, 1)])
    layout.add_trace([(2, 0), (3, 0), (2, 1), (3, 1)])
    layout.add_3dface([(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)])
    layout.add_text("Plain text", dxfattribs={"height": 0.5, "style": "Notes"}).set_pos(
        (0, -2), align="MIDDLE_CENTER")
    layout.add_polyline2d([(0, 0, 0.2, 0.2, 0.5), (4, 0), (4, 4)],
                          format="xyseb", close=True)
    ins = layout.add_blockref("Tag", (20, 0))
    ins.add_attrib("NUMBER", "42", (20, 0))
    layout.add_blockref("Chair", (25, 0), dxfattribs={"xscale": 2, "yscale": 2, "rotation": 30})
    layout.add_blockref("Chair", (30, 0), dxfattribs={
        "column_count": 3, "row_count": 2, "column_spacing": 2, "row_spacing": 2})
    if r12:
        return
    layout.add_lwpolyline([(0, 0, 0, 0, 0.5), (5, 0, 0.1, 0.3, 0), (5, 5, 0, 0, 0)],
                          format="xyseb", close=True)
    layout.add_ellipse((0, 10), major_axis=(3, 0), ratio=0.5, start_param=0, end_param=3.0)
    layout.add_spline([(0, 0), (2, 3), (4, 1), (6, 4)])
    layout.add_spline_control_frame([(0, 20), (2, 23), (4, 21), (6, 24)])
    layout.add_mtext("First line\\PSecond {\\fArial|b1;bold} line",
                     dxfattribs={"char_height": 0.4, "width": 8, "style": "Notes"})
    hatch = layout.add_hatch(color=3)
    hatch.paths.add_polyline_path([(0, 0), (10, 0, 0.5), (10, 10)], is_closed=True)
    pattern = layout.add_hatch(color=4)
    pattern.set_pattern_fill("ANSI31", scale=0.5)
    edges = pattern.paths.add_edge_path()
    edges.add_line((0, 0), (10, 0))
    edges.add_arc((10, 5), 5, -90, 90)
    edges.add_ellipse((5, 10), (5, 0), 0.2, 0, 180)
    edges.add_spline(control_points=[(0, 10), (-2, 5), (0, 0)], knot_values=[0, 0, 0, 1, 1, 1],
                     degree=2)
    dim = layout.add_linear_dim(base=(0, 5), p1=(0, 0), p2=(10, 0), dimstyle="Arch")
    dim.render()


def make(outdir, name, version, names, fmt="asc", codepage=None):
    doc = ezdxf.new(version)
    if codepage:
        doc.header["$DWGCODEPAGE"] = codepage
        doc.encoding = toencoding(codepage)
    doc.header["$INSUNITS"] = 4
    doc.header["$INSBASE"] = (1, 2, 0)
    doc.header["$EXTMIN"] = (-1, -2, 0)
    doc.header["$EXTMAX"] = (40, 30, 0)
    add_tables(doc, names)
    add_blocks(doc, names)
    add_entities(doc, doc.modelspace())
    if version != "R12":
        sheet = doc.layouts.get("Layout1")
        doc.layouts.rename("Layout1", "Sheet 1")
        sheet.add_line((0, 0), (100, 100))
        second = doc.layouts.new("Sheet 2")
        second.add_circle((50, 50), 20)
        if version >= "R2004":
            doc.header.custom_vars.append("Project", "Contora tests")
    path = os.path.join(outdir, name)
    doc.saveas(path, fmt=fmt)
    return path


def tags_of(path):
    data = open(path, "rb").read()
    if data.startswith(b"AutoCAD Binary DXF"):
        return list(binary_tags_loader(data))
    return list(ascii_tags_loader(open(path, "rt", encoding="cp1252", errors="ignore")))


def in_file(path, kind, name):
    """Whether the file holds a table entry or layout of that name (ASCII names only)."""
    tags = tags_of(path)
    current = None
    for code, value in tags:
        if code == 0:
            current = value
        elif current == kind and code in (1, 2) and value == name:
            return True
    return False


def decode_escapes(text):
    return re.sub(r"\\U\+([0-9A-Fa-f]{4})", lambda m: chr(int(m.group(1), 16)), text)


def record(out, path, file_name):
    doc = ezdxf.readfile(path)
    # ezdxf keeps \U+XXXX escapes in names as they are; the records hold the characters.
    w = lambda *fields: out.write(
        "\t".join(decode_escapes(str(f)) for f in fields) + "\n")
    w("file", file_name)
    w("acadver", doc.dxfversion)
    w("insunits", doc.header.get("$INSUNITS", 0))
    for layer in doc.layers:
        n = layer.dxf.name
        if n == "Defpoints" and not in_file(path, "LAYER", n):
            continue
        w("layer", n, layer.dxf.color, int(layer.is_on()), int(layer.is_frozen()),
          int(layer.is_locked()), layer.dxf.linetype)
    for lt in doc.linetypes:
        w("linetype", lt.dxf.name)
    for st in doc.styles:
        w("style", st.dxf.name, st.dxf.font)
    for ds in doc.dimstyles:
        n = ds.dxf.name
        if n == "Standard" and not in_file(path, "DIMSTYLE", n):
            continue
        w("dimstyle", n)
    for block in doc.blocks:
        n = block.name
        if n.lower().startswith(("*model_space", "*paper_space", "$model_space", "$paper_space")):
            continue
        b = block.block
        w("block", n, b.dxf.get("description", ""), b.dxf.get("xref_path", ""),
          b.dxf.flags, "%g,%g" % (b.dxf.base_point[0], b.dxf.base_point[1]))
        counts = {}
        for e in block:
            counts[e.dxftype()] = counts.get(e.dxftype(), 0) + 1
        for t, c in sorted(counts.items()):
            w("count", n, t, c)
    if doc.dxfversion > "AC1009":
        for name in doc.layouts.names():
            if name in ("Model", "Layout1") and not in_file(path, "LAYOUT", name):
                continue
            w("layout", name)
        if "ACAD_TABLESTYLE" in doc.rootdict:
            for name in doc.rootdict["ACAD_TABLESTYLE"].keys():
                w("tablestyle", name)
    counts = {}
    for e in doc.modelspace():
        counts[e.dxftype()] = counts.get(e.dxftype(), 0) + 1
        if e.dxftype() in ("TEXT", "MTEXT"):
            w("text", e.dxf.text if e.dxftype() == "TEXT" else e.text)
        if e.dxftype() == "LWPOLYLINE":
            w("vertices", len(e))
        if e.dxftype() == "HATCH":
            w("hatch", len(e.paths), e.dxf.pattern_name,
              len(e.pattern.lines) if e.pattern else 0)
        if e.dxftype() == "INSERT":
            w("attribs", e.dxf.name, len(e.attribs))
    for t, c in sorted(counts.items()):
        w("count", "*Model_Space", t, c)
    for key, value in (doc.header.custom_vars if doc.dxfversion >= "AC1018" else []):
        w("custom", key, value)


def main():
    outdir = sys.argv[1]
    os.makedirs(outdir, exist_ok=True)
    latin = {"layer": "Möbel Überblick", "style": "Überschrift", "dimstyle": "Maße",
             "block": "Tür"}
    japanese = {"layer": "壁レイヤー", "style": "注記", "dimstyle": "寸法", "block": "ドア"}
    cyrillic = {"layer": "Стены", "style": "Надписи", "dimstyle": "Размеры", "block": "Дверь"}
    drawings = []
    for v in VERSIONS:
        drawings.append((f"{v}.dxf", v, latin, "asc", None))
    drawings += [
        ("R2000_binary.dxf", "R2000", latin, "bin", None),
        ("R2018_binary.dxf", "R2018", japanese, "bin", None),
        ("R12_binary.dxf", "R12", latin, "bin", None),
        ("R2000_cp1251.dxf", "R2000", cyrillic, "asc", "ANSI_1251"),
        ("R2004_cp932.dxf", "R2004", japanese, "asc", "ANSI_932"),
        ("R2000_escapes.dxf", "R2000", japanese, "asc", "ANSI_1252"),
        ("R2013_utf8.dxf", "R2013", japanese, "asc", None),
    ]
    with open(os.path.join(outdir, "expected.txt"), "w", encoding="utf-8") as out:
        for file_name, version, names, fmt, codepage in drawings:
            path = make(outdir, file_name, version, names, fmt, codepage)
            record(out, path, file_name)
        out.write("aci")
        for i in range(1, 256):
            out.write("\t%02X%02X%02X" % colors.aci2rgb(i))
        out.write("\n")


if __name__ == "__main__":
    main()
