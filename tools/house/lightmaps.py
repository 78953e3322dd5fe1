"""Places every lightmapped face in the lightmap atlases and writes where into its renderer.

A face of w x h metres at d texels per metre takes a rectangle of ceil(w d) x ceil(h d) texels
with a one-texel border that the baker fills by bleeding the edge outward (so bilinear lookups
at a face's edge never reach a neighbour). Rectangles are packed on shelves, tallest first, in a
deterministic order. The renderer's lightmapScaleOffset maps the face's 0..1 texture coordinates
onto its rectangle: u = x0 / W + u' w / W, v measured from the bottom of the image (the renderer
flips v when it samples, so image rows run top down).
"""

import math


ATLAS_SIZE = 1024
DENSITY = {"room": 14.0, "truck": 14.0, "facade": 8.0, "yard": 3.0, "field": 0.6}


def pack(faces, size=ATLAS_SIZE):
    """Gives each face (its object dict, width m, height m, density class) an atlas rectangle and
    fills its MeshRenderer's lightmapIndex and lightmapScaleOffset. Returns the number of atlases
    and the fraction of texels used."""
    rects = []
    for i, (o, width, height, density) in enumerate(faces):
        d = DENSITY[density]
        w = max(2, math.ceil(width * d))
        h = max(2, math.ceil(height * d))
        if w + 2 > size or h + 2 > size:
            raise ValueError(f"{o['name']}: {w} x {h} texels do not fit a {size} atlas")
        rects.append((h + 2, w + 2, i, w, h))
    rects.sort(key=lambda t: (-t[0], -t[1], t[2]))
    atlas, x, y, shelf = 0, 0, 0, 0
    used = 0
    for (H, W, i, w, h) in rects:
        if x + W > size:
            x, y, shelf = 0, y + shelf, 0
        if y + H > size:
            atlas, x, y, shelf = atlas + 1, 0, 0, 0
        o = faces[i][0]
        renderer = next(c for c in o["components"] if c["class"] == "MeshRenderer")
        renderer["fields"]["lightmapIndex"] = atlas
        # The face's texels are the rectangle inside the border: columns x+1 .. x+w, rows y+1 .. y+h.
        renderer["fields"]["lightmapScaleOffset"] = [round(v, 7) for v in (w / size, h / size, (x + 1) / size, 1 - (y + 1 + h) / size)]
        used += w * h
        x += W
        shelf = max(shelf, H)
    return atlas + 1, used / ((atlas + 1) * size * size)
