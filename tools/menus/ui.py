"""UI pieces in the game's look: dark translucent panels, thin off-white borders, DejaVu Sans, controls
at least 90 px on the 1920 x 1080 canvas, and a desktop key for the main ones."""

from common import BOLD, BUTTON, INK, LOOKS, PANEL


def rect(node, anchor_min, anchor_max, pivot, position, size):
    node.add("RectTransform", anchorMin=anchor_min, anchorMax=anchor_max, pivot=pivot,
             anchoredPosition=position, sizeDelta=size)
    return node


def fill(node):
    return rect(node, [0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0])


def ui(parent, name, anchor_min, anchor_max, pivot, position, size, **kw):
    return rect(parent.child(name, **kw), anchor_min, anchor_max, pivot, position, size)


def at(parent, name, anchor, pivot, position, size, **kw):
    return ui(parent, name, anchor, anchor, pivot, position, size, **kw)


def image(node, color, border=0, border_color=None, raycast=True, **more):
    fields = {"color": color}
    if border:
        fields["borderWidth"] = border
        fields["borderColor"] = border_color or [INK[0], INK[1], INK[2], 0.85]
    if not raycast:
        fields["raycastTarget"] = False
    fields.update(more)
    node.add("Image", **fields)
    return node


def label(node, text, size=36, align="MiddleLeft", color=None, bold=False, spacing=None, wrap=None, line=None):
    fields = {"text": text, "fontSize": size, "alignment": align, "color": color or INK, "raycastTarget": False}
    if bold:
        fields["font"] = BOLD
    if spacing:
        fields["characterSpacing"] = spacing
    if wrap is not None:
        fields["wrap"] = wrap
    if line:
        fields["lineSpacing"] = line
    node.add("Text", **fields)
    return node


def text(parent, name, anchor, pivot, position, extent, content, **kw):
    return label(at(parent, name, anchor, pivot, position, extent), content, **kw)


def panel(parent, name, size, position=(0, 0), color=None):
    node = at(parent, name, [0.5, 0.5], [0.5, 0.5], list(position), list(size))
    return image(node, color or PANEL, border=2, border_color=[INK[0], INK[1], INK[2], 0.9])


def shortcut(node, key, target=None, **more):
    node.add("KeyShortcut", key=key, target=target or node.ref(), **more)


def button(parent, name, anchor, pivot, position, size, caption, key=None, font=38, bold=False, **more):
    node = image(at(parent, name, anchor, pivot, position, size), BUTTON, border=2)
    node.add("Button", **LOOKS)
    caption_node = fill(node.child("Text"))
    label(caption_node, caption, size=font, align="MiddleCenter", bold=bold)
    if key:
        shortcut(node, key, node.ref("Button"), **more)
    return node


def divider(parent, name, y, width=-120):
    node = ui(parent, name, [0, 1], [1, 1], [0.5, 1], [0, y], [width, 2])
    return image(node, [INK[0], INK[1], INK[2], 0.45], raycast=False)


def title(parent, name, y, content, size=54, height=80):
    node = ui(parent, name, [0, 1], [1, 1], [0.5, 1], [0, y], [-120, height])
    return label(node, content, size=size, align="MiddleCenter", bold=True, spacing=6)


def toggle(parent, name, anchor, pivot, position, width, caption, on=True, key=None):
    node = image(at(parent, name, anchor, pivot, position, [width, 90]), [0, 0, 0, 0])
    box = image(at(node, "Box", [0, 0.5], [0, 0.5], [0, 0], [64, 64]), [0, 0, 0, 0.55], border=2, raycast=False)
    mark = image(at(box, "Checkmark", [0.5, 0.5], [0.5, 0.5], [0, 0], [34, 34]), [0.8, 0.74, 0.62, 1],
                 raycast=False)
    label(at(node, "Label", [0, 0.5], [0, 0.5], [90, 0], [width - 90, 90]), caption)
    node.add("Toggle", isOn=on, graphic=mark.ref("Image"), targetGraphic=box.ref("Image"), **LOOKS)
    if key:
        shortcut(node, key, node.ref("Toggle"))
    return node


def slider(parent, name, anchor, pivot, position, width, low, high, value):
    node = image(at(parent, name, anchor, pivot, position, [width, 90]), [0, 0, 0, 0])
    frac = (value - low) / float(high - low)
    track = image(ui(node, "Track", [0, 0.5], [1, 0.5], [0.5, 0.5], [0, 0], [0, 12]),
                  [INK[0], INK[1], INK[2], 0.22], raycast=False)
    fill_node = image(ui(track, "Fill", [0, 0], [frac, 1], [0.5, 0.5], [0, 0], [0, 0]), [0.8, 0.74, 0.62, 0.95],
                      raycast=False)
    handle = image(ui(node, "Handle", [frac, 0], [frac, 1], [0.5, 0.5], [0, 0], [34, -20]), [0.95, 0.93, 0.88, 1],
                   raycast=False)
    node.add("Slider", minValue=low, maxValue=high, wholeNumbers=False, value=value, fillRect=fill_node.ref(),
             handleRect=handle.ref(), targetGraphic=handle.ref("Image"), **LOOKS)
    return node


def input_field(parent, name, anchor, pivot, position, size, hint, limit=0, font=36, content="Standard"):
    node = image(at(parent, name, anchor, pivot, position, size), [0, 0, 0, 0.55], border=2,
                 border_color=[INK[0], INK[1], INK[2], 0.6])
    shown = label(ui(node, "Text", [0, 0], [1, 1], [0.5, 0.5], [0, 0], [-40, 0]), "", size=font, wrap=False)
    hint_node = label(ui(node, "Placeholder", [0, 0], [1, 1], [0.5, 0.5], [0, 0], [-40, 0]), hint, size=font,
                      color=[INK[0], INK[1], INK[2], 0.4], wrap=False)
    fields = {"textComponent": shown.ref("Text"), "placeholder": hint_node.ref("Text"), "contentType": content}
    if limit:
        fields["characterLimit"] = limit
    fields.update(LOOKS)
    node.add("InputField", **fields)
    return node
