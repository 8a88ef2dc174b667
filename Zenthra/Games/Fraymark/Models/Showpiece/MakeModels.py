#!/usr/bin/env python3
"""Writes the static models of the Showpiece world into this directory, one of each format that
the model pool loads besides the studio model of the player:

  Totem.md5 (with Totem.md5mesh and Totem_Sway.md5anim): a two-joint column whose head sways;
  Crate.ase: an ASCII scene export cube;
  Prism.lwo: a LightWave object, a three-sided prism.

Sizes are in model units (the world scales them by 25.4); the output is the same on every run.
"""
import math
import os
import sys
import struct

HERE = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))   # where to write
STONE, METAL = "Models/Showpiece/Stone", "Models/Showpiece/Metal"


def write(name, data, mode="w"):
    with open(os.path.join(HERE, name), mode, **({"newline": "\n"} if mode == "w" else {})) as f:
        f.write(data)


def num(v):
    s = "%.6f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def box_faces(x0, y0, z0, x1, y1, z1):
    """The six sides of a box as quads of corners, each with (u, v) per corner."""
    c = lambda i: (x1 if i & 1 else x0, y1 if i & 2 else y0, z1 if i & 4 else z0)
    quads = [(0, 2, 6, 4), (1, 5, 7, 3), (0, 4, 5, 1), (2, 3, 7, 6), (0, 1, 3, 2), (4, 6, 7, 5)]
    uv = [(0, 1), (1, 1), (1, 0), (0, 0)]
    return [[(c(i), uv[k]) for k, i in enumerate(q)] for q in quads]


# --- md5: the totem -------------------------------------------------------------------------
JOINTS = [("root", -1, (0, 0, 0)), ("head", 0, (0, 0, 28))]


def md5mesh():
    verts, tris, weights = [], [], []
    for joint, faces in ((0, box_faces(-8, -8, 0, 8, 8, 28)), (1, box_faces(-6, -6, 28, 6, 6, 44))):
        jx, jy, jz = JOINTS[joint][2]
        for quad in faces:
            first = len(verts)
            for (x, y, z), (u, v) in quad:
                weights.append((joint, (x - jx, y - jy, z - jz)))
                verts.append((u, v, len(weights) - 1))
            tris += [(first, first + 1, first + 2), (first, first + 2, first + 3)]
    t = ["MD5Version 10", 'commandline "MakeModels.py"', "", "numJoints %d" % len(JOINTS), "numMeshes 1", "", "joints {"]
    t += ['\t"%s"\t%d ( %s ) ( 0 0 0 )' % (n, p, " ".join(num(c) for c in pos)) for n, p, pos in JOINTS]
    t += ["}", "", "mesh {", '\tshader "%s"' % STONE, "", "\tnumverts %d" % len(verts)]
    t += ["\tvert %d ( %s %s ) %d 1" % (i, num(u), num(v), w) for i, (u, v, w) in enumerate(verts)]
    t += ["", "\tnumtris %d" % len(tris)] + ["\ttri %d %d %d %d" % (i, a, b, c) for i, (a, b, c) in enumerate(tris)]
    t += ["", "\tnumweights %d" % len(weights)]
    t += ["\tweight %d %d 1 ( %s )" % (i, j, " ".join(num(c) for c in p)) for i, (j, p) in enumerate(weights)]
    t += ["}", ""]
    return "\n".join(t)


def md5anim(frames=16):
    """The head turns about z by up to 30 degrees and back, once per second at 16 frames."""
    t = ["MD5Version 10", 'commandline "MakeModels.py"', "", "numFrames %d" % frames, "numJoints 2", "frameRate 16",
         "numAnimatedComponents 1", "", "hierarchy {", '\t"root"\t-1 0 0', '\t"head"\t0 32 0', "}", "", "bounds {"]
    t += ["\t( -8 -8 0 ) ( 8 8 44 )"] * frames
    t += ["}", "", "baseframe {", "\t( 0 0 0 ) ( 0 0 0 )", "\t( 0 0 28 ) ( 0 0 0 )", "}", ""]
    for f in range(frames):
        angle = math.radians(30) * math.sin(2 * math.pi * f / frames)
        t += ["frame %d {" % f, "\t%s" % num(math.sin(angle / 2)), "}", ""]
    return "\n".join(t)


# --- ase: the crate -------------------------------------------------------------------------
def ase():
    faces = box_faces(-14, -14, 0, 14, 14, 28)
    points, tverts, tris = [], [], []
    for quad in faces:
        first = len(points)
        for p, (u, v) in quad:
            points.append(p)
            tverts.append((u, 1 - v))
        tris += [(first, first + 1, first + 2), (first, first + 2, first + 3)]
    t = ["*3DSMAX_ASCIIEXPORT\t200", '*COMMENT "MakeModels.py"', "*SCENE {", '\t*SCENE_FILENAME ""', "}",
         "*MATERIAL_LIST {", "\t*MATERIAL_COUNT 1", "\t*MATERIAL 0 {", '\t\t*MATERIAL_NAME "%s"' % METAL,
         '\t\t*MATERIAL_CLASS "Standard"', "\t}", "}", "*GEOMOBJECT {", '\t*NODE_NAME "Crate"', "\t*MESH {",
         "\t\t*TIMEVALUE 0", "\t\t*MESH_NUMVERTEX %d" % len(points), "\t\t*MESH_NUMFACES %d" % len(tris), "\t\t*MESH_VERTEX_LIST {"]
    t += ["\t\t\t*MESH_VERTEX %d\t%s\t%s\t%s" % ((i,) + tuple(num(c) for c in p)) for i, p in enumerate(points)]
    t += ["\t\t}", "\t\t*MESH_FACE_LIST {"]
    t += ["\t\t\t*MESH_FACE %d:    A: %d B: %d C: %d AB: 1 BC: 1 CA: 0\t *MESH_SMOOTHING %d \t*MESH_MTLID 0" % (i, a, b, c, i // 2 + 1)
          for i, (a, b, c) in enumerate(tris)]
    t += ["\t\t}", "\t\t*MESH_NUMTVERTEX %d" % len(tverts), "\t\t*MESH_TVERTLIST {"]
    t += ["\t\t\t*MESH_TVERT %d\t%s\t%s\t0" % (i, num(u), num(v)) for i, (u, v) in enumerate(tverts)]
    t += ["\t\t}", "\t\t*MESH_NUMTVFACES %d" % len(tris), "\t\t*MESH_TFACELIST {"]
    t += ["\t\t\t*MESH_TFACE %d\t%d\t%d\t%d" % (i, a, b, c) for i, (a, b, c) in enumerate(tris)]
    t += ["\t\t}", "\t}", "\t*PROP_CASTSHADOW 1", "\t*MATERIAL_REF 0", "}", ""]
    return "\n".join(t)


# --- lwo: the prism -------------------------------------------------------------------------
def lwo():
    def s0(s):
        b = s.encode() + b"\0"
        return b + (b"\0" if len(b) % 2 else b"")

    def chunk(cid, body):
        return cid + struct.pack(">I", len(body)) + body + (b"\0" if len(body) % 2 else b"")

    # A triangle of side 30 around the vertical axis, 36 high (the model pool keeps the file's z up).
    ring = [(15 * math.cos(a), 15 * math.sin(a)) for a in (math.radians(90 + 120 * k) for k in range(3))]
    points = [(x, y, 0.0) for x, y in ring] + [(x, y, 36.0) for x, y in ring]
    polys = [(0, 1, 2), (5, 4, 3)] + [(k, (k + 1) % 3 + 3, k + 3) for k in range(3)] + [(k, (k + 1) % 3, (k + 1) % 3 + 3) for k in range(3)]
    pnts = b"".join(struct.pack(">3f", *p) for p in points)
    pols = b"FACE" + b"".join(struct.pack(">H", len(p)) + b"".join(struct.pack(">H", v) for v in p) for p in polys)
    ptag = b"SURF" + b"".join(struct.pack(">HH", i, 0) for i in range(len(polys)))
    uvs = b"TXUV" + struct.pack(">H", 2) + s0("uv") + b"".join(
        struct.pack(">Hff", i, (i % 3) / 2.0, 1.0 if i >= 3 else 0.0) for i in range(len(points)))
    body = (chunk(b"TAGS", s0(STONE)) + chunk(b"LAYR", struct.pack(">HH3f", 0, 0, 0, 0, 0) + s0("prism")) + chunk(b"PNTS", pnts) +
            chunk(b"VMAP", uvs) + chunk(b"POLS", pols) + chunk(b"PTAG", ptag) + chunk(b"SURF", s0(STONE) + s0("")))
    return b"FORM" + struct.pack(">I", len(body) + 4) + b"LWO2" + body


write("Totem.md5", "Totem.md5mesh\nTotem_Sway.md5anim\n")
write("Totem.md5mesh", md5mesh())
write("Totem_Sway.md5anim", md5anim())
write("Crate.ase", ase())
write("Prism.lwo", lwo(), "wb")
