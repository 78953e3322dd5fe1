"""Scene and prefab files as the engine reads them (docs/asset-files.md), written deterministically.

Objects are plain dicts built with obj(), instance() and comp(); write_json() writes them with
numbers rounded to 0.1 mm and one line per component, so a regenerated file only changes where the
house did.
"""

import json
import math
import os


def r(value):
    """A float rounded for the files: 4 decimals, no negative zero, whole numbers as ints."""
    v = round(float(value), 4)
    if v == 0:
        return 0
    if v == int(v) and abs(v) < 1e9:
        return int(v)
    return v


def vec(*values):
    return [r(v) for v in values]


def comp(cls, fields=None, enabled=None):
    c = {"class": cls}
    if enabled is not None:
        c["enabled"] = enabled
    if fields:
        c["fields"] = fields
    return c


def transform(pos=None, rot=None, scale=None):
    t = {}
    if pos is not None and any(abs(p) > 1e-9 for p in pos):
        t["position"] = vec(*pos)
    if rot is not None and any(abs(a) > 1e-9 for a in rot):
        t["rotation"] = vec(*rot)
    if scale is not None and any(abs(s - 1) > 1e-9 for s in scale):
        t["scale"] = vec(*scale)
    return t


def obj(name, pos=None, rot=None, scale=None, components=None, children=None, active=True, tag=None,
        layer=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer:
        o["layer"] = layer
    if not active:
        o["active"] = False
    t = transform(pos, rot, scale)
    if t:
        o["transform"] = t
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def instance(prefab, name=None, pos=None, rot=None, scale=None, overrides=None, children=None, active=True):
    o = {"instance": prefab}
    if name:
        o["name"] = name
    if not active:
        o["active"] = False
    t = transform(pos, rot, scale)
    if t:
        o["transform"] = t
    if overrides:
        o["overrides"] = overrides
    if children:
        o["children"] = children
    return o


def override(target, fields):
    return {"target": target, "fields": fields}


def yaw_of(direction):
    """The Y rotation (degrees) that turns +Z (an object's forward) to the horizontal `direction`."""
    return r(math.degrees(math.atan2(direction[0], direction[2])) % 360)


# Writing ------------------------------------------------------------------------------------------

def _dump(value, indent, out):
    pad = " " * indent
    if isinstance(value, dict) and ("children" in value or "objects" in value or "root" in value
                                    or "overrides" in value and len(value["overrides"]) > 2):
        out.append("{\n")
        items = list(value.items())
        for i, (k, v) in enumerate(items):
            out.append(pad + "  " + json.dumps(k) + ": ")
            if k in ("children", "objects", "components", "overrides") and isinstance(v, list):
                out.append("[\n")
                for j, item in enumerate(v):
                    out.append(pad + "    ")
                    _dump(item, indent + 4, out)
                    out.append(",\n" if j + 1 < len(v) else "\n")
                out.append(pad + "  ]")
            else:
                _dump(v, indent + 2, out)
            out.append(",\n" if i + 1 < len(items) else "\n")
        out.append(pad + "}")
    elif isinstance(value, dict) and "components" in value:
        # A leaf object: its head on one line, a component per line.
        out.append("{")
        items = list(value.items())
        for i, (k, v) in enumerate(items):
            out.append(json.dumps(k) + ": ")
            if k == "components":
                out.append("[\n")
                for j, c in enumerate(v):
                    out.append(pad + "    " + json.dumps(c, separators=(", ", ": ")))
                    out.append(",\n" if j + 1 < len(v) else "\n")
                out.append(pad + "  ]")
            else:
                out.append(json.dumps(v, separators=(", ", ": ")))
            if i + 1 < len(items):
                out.append(", ")
        out.append("}")
    else:
        out.append(json.dumps(value, separators=(", ", ": ")))


def dumps(value):
    out = []
    _dump(value, 0, out)
    out.append("\n")
    return "".join(out)


def write_json(path, value, written):
    """Writes `value` to `path` (making folders) and remembers the path in `written`."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = dumps(value)
    json.loads(text)  # the writer's own check: what it writes is JSON
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    written.append(path)
