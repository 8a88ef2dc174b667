#!/usr/bin/env python3
"""Writes Showpiece.zmap, the map source of the demo world, from the plan below.

Four rooms and a courtyard open to the sky, in map units (25.4 world units each):
room A (the start room), room B east of it, the courtyard north of B, room D west of the
courtyard (the second start) and room E north of it. From A the way to D and E bends twice, so
neither is in A's PVS. The courtyard holds a terrain from the height function below and two
trees; room B holds the patches (a vault and a pipe), the four models and the sound.
Every brush is an axis-aligned box. Run it (optionally with an output directory), then
BuildWorlds.sh; the output is the same on every run.
"""
import math
import os
import sys

WALL, FLOOR, SKY, METAL = "Textures/Showpiece/Wall", "Textures/Showpiece/Floor", "Textures/SkyDomes/Dusk", "Textures/Showpiece/Metal"
T = 16          # wall thickness
DOOR_TOP = 112
TOP = 352       # the walls reach up to the sky brush's top

out = []


def num(v):
    return ("%.3f" % v).rstrip("0").rstrip(".") if v != int(v) else str(int(v))


def box(x0, y0, z0, x1, y1, z1, mat=WALL):
    """A box brush by its six planes, each through three points, normal pointing out."""
    p = lambda *c: "( " + " ".join(num(v) for v in c) + " )"
    tex = " ( 2 0 0 0 ( 1 0 0 ) ( 0 1 0 ) )"
    planes = [
        (p(x0, y0, z0), p(x0, y0, z1), p(x0, y1, z0)),   # -x
        (p(x1, y0, z0), p(x1, y1, z0), p(x1, y0, z1)),   # +x
        (p(x0, y0, z0), p(x1, y0, z0), p(x0, y0, z1)),   # -y
        (p(x0, y1, z0), p(x0, y1, z1), p(x1, y1, z0)),   # +y
        (p(x0, y0, z0), p(x0, y1, z0), p(x1, y0, z0)),   # -z
        (p(x0, y0, z1), p(x1, y0, z1), p(x0, y1, z1)),   # +z
    ]
    out.append("  {\n" + "".join("    %s %s %s %s%s\n" % (a, c, b, mat, tex) for a, b, c in planes) + "  }\n")


def wall_x(x0, y0, y1, doors=()):
    """A wall of thickness T from x0 along y, with door openings (ya, yb) up to DOOR_TOP."""
    y = y0
    for ya, yb in doors:
        box(x0, y, 0, x0 + T, ya, TOP)
        box(x0, ya, DOOR_TOP, x0 + T, yb, TOP)
        y = yb
    box(x0, y, 0, x0 + T, y1, TOP)


def wall_y(y0, x0, x1, doors=()):
    x = x0
    for xa, xb in doors:
        box(x, y0, 0, xa, y0 + T, TOP)
        box(xa, y0, DOOR_TOP, xb, y0 + T, TOP)
        x = xb
    box(x, y0, 0, x1, y0 + T, TOP)


def height(u, v):
    """The courtyard's heightmap at (u, v) in 0 .. 1: two hills that fall to 0 at the border."""
    edge = math.sin(math.pi * u) * math.sin(math.pi * v)
    hills = 0.65 * math.exp(-((u - 0.35) ** 2 + (v - 0.6) ** 2) / 0.03) + 0.45 * math.exp(-((u - 0.7) ** 2 + (v - 0.3) ** 2) / 0.02)
    return min(1.0, edge * (0.15 + hills))


def terrain(x0, y0, x1, y1, z1, side):
    rows = []
    for j in range(side):
        rows.append(" ".join(str(int(round(65535 * height(i / (side - 1), j / (side - 1))))) for i in range(side)))
    out.append("  TerrainDef\n  {\n    Textures/Showpiece/Grass\n    ( %s %s 0 ) ( %s %s %s )\n    ( %d )\n" % (x0, y0, x1, y1, z1, side))
    out.append("".join("    " + r + "\n" for r in rows) + "  }\n")
    return lambda x, y: z1 * height((x - x0) / (x1 - x0), (y - y0) / (y1 - y0))


def patch(points, mat=METAL):
    """A Bezier patch from rows of (x, y, z, s, t) control points."""
    out.append("  PatchDef\n  {\n    %s\n    ( 0 0 0 0 0 )\n    ( %d %d 0 0 )\n" % (mat, len(points[0]), len(points)))
    for row in points:
        out.append("    " + " ".join("( %s )" % " ".join(num(c) for c in pt) for pt in row) + "\n")
    out.append("  }\n")


def arch(x0, x1, y0, y1, z_foot, rise):
    """A vault over y0 .. y1 that runs from x0 to x1, seen from both sides."""
    ym, zt = (y0 + y1) / 2, z_foot + 2 * rise
    rows = []
    for k, x in enumerate((x0, (x0 + x1) / 2, x1)):
        rows.append([(x, y0, z_foot, 0, k / 2), (x, ym, zt, 0.5, k / 2), (x, y1, z_foot, 1, k / 2)])
    patch(rows)


def pipe(x0, x1, y, z, r):
    """A round pipe along x, its outside facing out: nine points round, three along."""
    ring = [(0, -r), (r, -r), (r, 0), (r, r), (0, r), (-r, r), (-r, 0), (-r, -r), (0, -r)]
    rows = []
    for k, x in enumerate((x0, (x0 + x1) / 2, x1)):
        rows.append([(x, y + dy, z + dz, i / 8, k / 2) for i, (dy, dz) in enumerate(ring)])
    patch(rows)


def plant(descr, seed, x, y, z):
    out.append("  PlantDef\n  {\n    %s %d ( %s %s %s ) ( 0 0 0 )\n  }\n" % (descr, seed, num(x), num(y), num(z)))


def model(name, label, x, y, z, heading, scale=1, seq=0, animate=0):
    out.append("  ModelDef\n  {\n    %s %s \"\" ( %s %s %s ) ( 0 0 %s ) %s %d 0 1 %d\n  }\n" % (name, label, num(x), num(y), num(z), num(heading), num(scale), seq, animate))


def entity(**props):
    out.append("{" + "".join(' "%s" "%s"' % (k, v) for k, v in props.items()) + " }\n")


out.append("// The Showpiece world, written by MakeShowpiece.py (do not edit; change the script).\n")
out.append('{\n "classname" "worldspawn"\n "mapfile_version" "12"\n')

# The floor under everything, the ceilings of the four rooms, the sky over the courtyard.
box(-T, -T, -T, 1152, 1440 + T, 0, FLOOR)
for x0, y0, x1, y1 in ((0, 0, 480, 384), (496, 0, 880, 384), (0, 400, 480, 784), (496, 1056, 880, 1440)):
    box(x0 - T, y0 - T, 160, x1 + T, y1 + T, 176)
box(480, 384, 336, 1152, 1056, TOP, SKY)

wall_x(-T, -T, 800)                                  # west of A and D
wall_y(-T, -T, 896)                                  # south of A and B
wall_x(480, 0, 384, doors=[(160, 224)])              # A | B
wall_x(880, 0, 384)                                  # east of B
wall_y(384, -T, 496)                                 # A | D, closed
wall_y(384, 496, 880, doors=[(640, 704)])            # B | courtyard
wall_y(384, 880, 1152)                               # south of the courtyard
wall_x(480, 400, 784, doors=[(560, 624)])            # D | courtyard
wall_x(480, 784, 1456)                               # west of the courtyard and E
wall_y(784, -T, 480)                                 # north of D
wall_x(1136, 384, 1056)                              # east of the courtyard
wall_y(1040, 496, 1136, doors=[(520, 584)])          # courtyard | E
wall_x(880, 1056, 1456)                              # east of E
wall_y(1440, 496, 880)                               # north of E

# The courtyard: a terrain of 33 x 33 heights up to 72 units with two trees on its hills.
ground = terrain(496, 400, 1136, 1040, 72, 33)
for seed, (x, y) in ((11, (720, 790)), (23, (944, 600))):
    plant("Plants/Showpiece/Tree.zpl", seed, x, y, ground(x, y) - 2)

# Room B: a vault near its south wall, a pipe along its ceiling, the four models by its north wall.
arch(620, 760, 30, 150, 0, 50)
pipe(520, 860, 200, 130, 8)
for i, (name, label) in enumerate((("Games/Fraymark/Models/Showpiece/Totem.md5", "totem"),
                                   ("Games/Fraymark/Models/Players/Trooper.mdl", "trooper"),
                                   ("Games/Fraymark/Models/Showpiece/Crate.ase", "crate"),
                                   ("Games/Fraymark/Models/Showpiece/Prism.lwo", "prism"))):
    z = 59 if label == "trooper" else 0                # the trooper's origin is at its eyes
    model(name, label, 580 + i * 60, 330, z, 270, animate=1 if label == "totem" else 0)

out.append("}\n")

entity(classname="info_player_start", origin="240 100 40", angles="0 90 0")
entity(classname="info_player_start", origin="240 592 40", angles="0 90 0")
entity(classname="speaker", origin="840 40 80", soundshader="Showpiece/Speaker")   # in B, where A can see it

# Room A: a bright south-west corner and a dark south-east one (B's light is near it, but behind
# the wall); one light in each other space.
for origin, radius, colour in (("60 60 140", 300, "255 230 190"), ("400 330 140", 260, "255 240 220"), ("688 200 140", 400, "230 230 255"),
                               ("816 720 300", 700, "255 250 235"), ("240 592 140", 360, "200 255 200"),
                               ("688 1248 140", 360, "255 200 200")):
    entity(classname="light", origin=origin, light_radius=str(radius), light_color=colour)

OutDir = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))   # where to write
with open(os.path.join(OutDir, "Showpiece.zmap"), "w", newline="\n") as f:
    f.write("".join(out))
