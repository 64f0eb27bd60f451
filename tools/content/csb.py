"""Layout trees written in the layout text format (one node per line, children indented)."""


def _value(v):
    if isinstance(v, bool):
        return "1" if v else "0"
    if isinstance(v, (tuple, list)):
        return ",".join(_num(x) for x in v)
    if isinstance(v, (int, float)):
        return _num(v)
    s = str(v)
    if s == "" or any(c in s for c in ' "\\\n='):
        return '"' + s.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n") + '"'
    return s


def _num(x):
    if isinstance(x, float):
        if x == int(x):
            return str(int(x))
        return f"{x:.3f}".rstrip("0").rstrip(".")
    return str(x)


ORDER = ["name", "tag", "pos", "anchor", "size", "scale", "rotation", "visible", "opacity", "color", "z"]


class N:
    """One node: its type, its keys and its children."""

    def __init__(self, kind, name=None, children=(), **keys):
        self.kind = kind
        self.keys = dict(keys)
        if name is not None:
            self.keys = {"name": name, **self.keys}
        self.children = list(children)

    def add(self, *children):
        self.children.extend(children)
        return self

    def walk(self, depth=0):
        yield self, depth
        for c in self.children:
            yield from c.walk(depth + 1)

    def lines(self, depth=0):
        keys = sorted(self.keys, key=lambda k: (ORDER.index(k) if k in ORDER else len(ORDER), k))
        text = " ".join(f"{k}={_value(self.keys[k])}" for k in keys)
        out = ["  " * depth + self.kind + (" " + text if text else "")]
        for c in self.children:
            out.extend(c.lines(depth + 1))
        return out


def write(root, comment):
    return "# " + comment + "\n" + "\n".join(root.lines()) + "\n"


PICTURE_KEYS = ("image", "normal", "pressed", "disabled", "background", "backgroundSelected", "cross")


def references(root):
    """(key, value) of every picture and font named in the tree."""
    for node, _ in root.walk():
        for k in PICTURE_KEYS:
            if k in node.keys:
                yield k, node.keys[k]
        if "fnt" in node.keys:
            yield "fnt", node.keys["fnt"]
